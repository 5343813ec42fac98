// Quality rolls (weights, luck, minimum, fallbacks) and the relic choice
// within a quality (maxed relics, new relics twice as likely).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "RelicTestScene.h"
#include "Relics/RelicManager.h"

using game::RelicManager;
using game::RelicQuality;
using game::RelicStat;
using test::MakeRelic;

namespace {

// Short names for the four qualities in ascending order, which is also the slot order of the
// weight arrays below: slot 0 is Blue and slot 3 is Red.
constexpr RelicQuality kBlue = RelicQuality::Blue, kPurple = RelicQuality::Purple, kGold = RelicQuality::Gold,
                       kRed = RelicQuality::Red;

// A catalogue with a luck relic (0.25 per level) and two relics per quality.
test::RelicSceneOptions Catalogue() {
    // Only b1 carries an effect, so granting any other relic leaves the luck bonus at 0. The Gold
    // relics stop at level 2, which lets a test max them with two grants.
    test::RelicSceneOptions o;
    o.relics = {
        MakeRelic("b1", kBlue, {{RelicStat::RelicLuck, 0.25f}}),
        MakeRelic("b2", kBlue),
        MakeRelic("p1", kPurple),
        MakeRelic("p2", kPurple),
        MakeRelic("g1", kGold, {}, 2),
        MakeRelic("g2", kGold, {}, 2),
        MakeRelic("r1", kRed),
    };
    return o;
}

}  // namespace

TEST(RelicQualityWeights, LuckRaisesTheBetterQualitiesAndMinimumRemovesLowerOnes) {
    test::RelicTestScene g(Catalogue());
    g.Begin();
    RelicManager& m = g.Relics();
    using W = std::array<float, 4>;
    // With no luck the configured weights come back unchanged. A minimum zeroes the slots below it
    // and leaves the rest as they are, without rescaling them to the old total.
    EXPECT_EQ(m.QualityWeights(false, kBlue), (W{70, 22, 7, 1}));
    EXPECT_EQ(m.QualityWeights(true, kBlue), (W{36, 35, 22, 7}));
    EXPECT_EQ(m.QualityWeights(true, kGold), (W{0, 0, 22, 7}));
    EXPECT_EQ(m.QualityWeights(false, kRed), (W{0, 0, 0, 1}));

    // Each quality above Blue gains a different share of the luck: Purple 22 * (1 + 0.5) = 33,
    // Gold 7 * (1 + 1.5 * 0.5) = 12.25, Red 1 * (1 + 2 * 0.5) = 2. Blue stays at 70, so its chance
    // falls only because the total grows.
    g.Own("b1", 2);  // luck 0.5
    ASSERT_FLOAT_EQ(m.Bonus(RelicStat::RelicLuck), 0.5f);
    const W w = m.QualityWeights(false, kBlue);
    EXPECT_FLOAT_EQ(w[0], 70);
    EXPECT_FLOAT_EQ(w[1], 33);
    EXPECT_FLOAT_EQ(w[2], 12.25f);
    EXPECT_FLOAT_EQ(w[3], 2);
}

TEST(RelicQualityWeights, BrokenConfiguredWeightsCountAsZero) {
    test::RelicSceneOptions o = Catalogue();
    o.configure = [](game::GameConfig& c) {
        // One entry for each kind of bad input: a negative number, a NaN and a list too short to
        // reach Red. The good 5 in front must survive them.
        c.surfaceQualityWeights = {5, -3, std::numeric_limits<float>::quiet_NaN()};  // Red missing
        c.diveQualityWeights = {};
    };
    test::RelicTestScene g(o);
    g.Begin();
    using W = std::array<float, 4>;
    EXPECT_EQ(g.Relics().QualityWeights(false, kBlue), (W{5, 0, 0, 0}));
    EXPECT_EQ(g.Relics().QualityWeights(true, kBlue), (W{0, 0, 0, 0}));
    // Nothing to win: the lowest allowed quality, never one below it.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(g.Relics().RollQuality(true, kPurple), kPurple);
    // The surface table still has 5 for Blue and 0 elsewhere, so every draw has to end on Blue.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(g.Relics().RollQuality(false, kBlue), kBlue);
}

// PickQuality takes the draw u as an argument, so the edges of each range can be checked without
// the random generator.
TEST(RelicQualityPick, WalksTheWeightsAndZeroWeightsNeverWin) {
    struct Case {
        std::array<float, 4> w;
        RelicQuality minimum;
        float u;
        RelicQuality expected;
    };
    // The weights sum to 100, so u = 0.91 means r = 91. The running ends are 70, 92, 99 and 100,
    // and an end belongs to the quality it closes: 91 is Purple, 95 is Gold and 99.5 is Red.
    const std::array<float, 4> surface{70, 22, 7, 1};
    // The total is 29, so u = 0.75 gives r = 21.75, just inside Gold's 22.
    const std::array<float, 4> goldUp{0, 0, 22, 7};
    const std::vector<Case> cases = {
        {surface, kBlue, 0.0f, kBlue},
        {surface, kBlue, 0.70f, kBlue},     // r = 70 lands exactly on Blue's end
        {surface, kBlue, 0.7001f, kPurple},
        {surface, kBlue, 0.91f, kPurple},
        {surface, kBlue, 0.95f, kGold},
        {surface, kBlue, 0.995f, kRed},
        {surface, kBlue, 1.0f, kRed},       // the top of the range is the last weight
        {goldUp, kGold, 0.0f, kGold},       // an exact 0 draw skips the zero weights
        {goldUp, kGold, 0.75f, kGold},
        {goldUp, kGold, 1.0f, kRed},
        {{0, 5, 0, 0}, kBlue, 0.0f, kPurple},
        {{0, 5, 0, 0}, kBlue, 1.0f, kPurple},
        {{0, 0, 0, 0}, kBlue, 0.5f, kBlue},  // nothing wins: the minimum
        {{0, 0, 0, 0}, kGold, 0.5f, kGold},
        {{3, 1, 0, 0}, kBlue, std::numeric_limits<float>::quiet_NaN(), kBlue},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RelicManager::PickQuality(c.w, c.minimum, c.u), c.expected) << "u = " << c.u;
}

TEST(RelicQualityRoll, DiveRollAboveGoldGivesOnlyGoldOrRedInTheirRatio) {
    test::RelicTestScene g(Catalogue());
    g.Begin();
    std::map<RelicQuality, int> seen;
    // Reading a missing key from the map inserts a 0, so a quality that never came up can still be
    // summed and compared.
    const int n = 4000;
    for (int i = 0; i < n; ++i) ++seen[g.Relics().RollQuality(true, kGold)];
    EXPECT_EQ(seen[kBlue] + seen[kPurple], 0);
    // 22 : 7 → Red about 24%.
    EXPECT_NEAR(seen[kRed] / double(n), 7.0 / 29.0, 0.03);
}

TEST(RelicQualityRoll, SurfaceRollFollowsItsWeights) {
    test::RelicTestScene g(Catalogue());
    g.Begin();
    std::map<RelicQuality, int> seen;
    // At 6000 rolls the standard error for Blue is about 0.006, so a tolerance of 0.03 leaves
    // about five of them. Red, at 1%, is not checked here.
    const int n = 6000;
    for (int i = 0; i < n; ++i) ++seen[g.Relics().RollQuality(false, kBlue)];
    EXPECT_NEAR(seen[kBlue] / double(n), 0.70, 0.03);
    EXPECT_NEAR(seen[kPurple] / double(n), 0.22, 0.03);
    EXPECT_NEAR(seen[kGold] / double(n), 0.07, 0.02);
}

TEST(RelicChoice, CandidatesAreTheQualitysRelicsBelowTheirMaximum) {
    test::RelicTestScene g(Catalogue());
    g.Begin();
    RelicManager& m = g.Relics();
    using V = std::vector<const game::RelicDefinition*>;
    EXPECT_EQ(m.Candidates(kGold), (V{g.Def("g1"), g.Def("g2")}));
    g.Own("g1", 2);  // at its maximum
    EXPECT_EQ(m.Candidates(kGold), (V{g.Def("g2")}));
    // With one candidate left, every roll must give it. Thirty rolls would almost surely expose a
    // maxed g1 that was still in the draw.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(m.RollRelic(kGold), g.Def("g2"));

    // Every Gold relic maxed: all of them again, each of weight 1, so the
    // find turns into gold.
    g.Own("g2", 2);
    EXPECT_EQ(m.Candidates(kGold), (V{g.Def("g1"), g.Def("g2")}));
    EXPECT_EQ(m.CandidateWeight(*g.Def("g1")), 1.0f);
    const game::RelicDefinition* picked = m.RollRelic(kGold);
    // A fatal check, because the next line dereferences the pointer.
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->quality, kGold);
    EXPECT_GT(m.Grant(picked).convertedGold, 0);
}

TEST(RelicChoice, NoRelicOfTheQualityGivesNone) {
    test::RelicSceneOptions o;
    o.relics = {MakeRelic("b1", kBlue)};
    test::RelicTestScene g(o);
    g.Begin();
    // The roll does not move to another quality when the wanted one has no relics. The Blue roll
    // below shows that the same catalogue otherwise works.
    EXPECT_EQ(g.Relics().RollRelic(kRed), nullptr);
    EXPECT_EQ(g.Relics().RollRelic(kBlue), g.Def("b1"));
}

TEST(RelicChoice, NewRelicsWeighTwiceAsMuchAsOwnedOnes) {
    test::RelicTestScene g(Catalogue());
    g.Begin();
    RelicManager& m = g.Relics();
    g.Own("p1", 1);  // p1 weight 1, p2 weight 2, total 3
    const std::vector<const game::RelicDefinition*> c = m.Candidates(kPurple);
    struct Case {
        float u;
        const char* expected;
    };
    // The draw is scaled by the total of 3: 0.33 gives 0.99, inside p1's weight of 1, while 0.34
    // gives 1.02 and passes to p2. A draw of 1.0 stays on the last candidate.
    for (const Case& k : std::vector<Case>{{0.0f, "p1"}, {0.33f, "p1"}, {0.34f, "p2"}, {1.0f, "p2"}})
        EXPECT_EQ(m.PickRelic(c, k.u), g.Def(k.expected)) << "u = " << k.u;

    int p2 = 0;
    const int n = 3000;
    // The comparison adds 1 for each p2. Rolling does not grant the relic, so the 1 : 2 weights
    // hold for all 3000 rolls.
    for (int i = 0; i < n; ++i) p2 += m.RollRelic(kPurple) == g.Def("p2");
    EXPECT_NEAR(p2 / double(n), 2.0 / 3.0, 0.03);
    EXPECT_EQ(m.PickRelic({}, 0.5f), nullptr);
}
