// Loot grants: multiplier order and rounding, castaways, relics and the
// count of caught items.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "SeaTestScene.h"
#include "Core/GameEvents.h"
#include "Core/GameManager.h"
#include "Data/RelicDefinition.h"
#include "Floating/FloatingItem.h"
#include "Floating/FloatingSpawner.h"
#include "Floating/Loot.h"
#include "Floating/SeaLinks.h"

using game::FloatingItemDefinition;
using game::Loot;
using game::RelicQuality;
using game::ResourceType;
using game::SeaLinks;

namespace {

// Records the feedback the grant asks for.
struct Feedback {
    // Everything is kept in call order, so tests can look at the last text or compare whole lists
    // of rolls.
    std::vector<std::string> sounds, texts;
    std::vector<std::pair<bool, int>> qualityRolls;  // (dive table, minimum)
    std::vector<RelicQuality> relicRolls;
    int grants = 0, slowMotions = 0;

    // The callbacks capture `this`, so the recorder must not be moved or destroyed while grants
    // still use the links.
    void Install(const game::RelicDefinition* relic) {
        SeaLinks& l = SeaLinks::I();
        l.playSound = [this](const std::string& s, float, float) { sounds.push_back(s); };
        l.floatingText = [this](const std::string& t, const glm::vec3&, const glm::vec4&, float) { texts.push_back(t); };
        l.rollQuality = [this](bool dive, int minimum) -> std::optional<RelicQuality> {
            qualityRolls.push_back({dive, minimum});
            // Never below 2, which is Gold, and never without a result. A minimum of 0 or 1
            // therefore gives Gold, and a minimum of 3 gives Red.
            return static_cast<RelicQuality>(std::max(minimum, 2));
        };
        l.rollRelic = [this, relic](RelicQuality q) {
            relicRolls.push_back(q);
            // Gives the same relic whatever the quality, so tests read the requested quality from
            // relicRolls and not from the relic.
            return relic;
        };
        l.grantRelic = [this](const game::RelicDefinition*) { ++grants; };
        l.slowMotion = [this](float, float) { ++slowMotions; };
    }
    bool Heard(const std::string& s) const { return std::find(sounds.begin(), sounds.end(), s) != sounds.end(); }
};

class LootTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::SeaOptions o;
        // A multiplier of 1.4 makes level scaling visible and leaves fractions, so that rounding
        // is tested too.
        o.configure = [](game::GameConfig& c) { c.levels[0].itemValueMul = 1.4f; };
        scene_ = std::make_unique<test::SeaTestScene>(o);
        scene_->Begin();
        // Installed after Begin, so the recorder replaces whatever callbacks these links received
        // during setup.
        fb_.Install(&relic_);
    }
    game::GameManager& Hub() { return scene_->Hub(); }
    double Bank(ResourceType t) { return Hub().Bank().Get(t); }

    std::unique_ptr<test::SeaTestScene> scene_;
    game::RelicDefinition relic_;
    Feedback fb_;
};

TEST_F(LootTest, MultipliersApplyInOrderAndRoundUpPerResource) {
    // The expected amounts below are worked out for 1.4, so a different multiplier stops the test
    // here.
    ASSERT_NEAR(Hub().ItemValueMultiplier(), 1.4, 1e-6);
    struct Case {
        const char* name;
        game::Cost reward;
        bool scales;
        float randomBonus;
        bool stormy;
        float stormBonus;
        double valueMul;
        game::Cost expected;
    };
    // Factors are multiplied first and each resource is rounded up once at the end. The plank in a
    // haul gives 3 * 1.4 * 1.2 = 5.04, so 6; with the storm relic it is 3 * 1.4 * 1.5 * 1.2 =
    // 7.56, so 8. In "every part", 0.1 becomes 0.14 and pays 1, while 10 gives exactly 14.
    const std::vector<Case> cases = {
        {"plank in a haul of three", {3, 0, 0, 0}, true, 1, false, 0, Loot::HaulBonus(3), {6, 0, 0, 0}},
        {"single plank", {3, 0, 0, 0}, true, 1, false, 0, 1, {5, 0, 0, 0}},
        {"does not scale with level", {3, 0, 0, 0}, false, 1, false, 0, Loot::HaulBonus(3), {4, 0, 0, 0}},
        {"storm loot relic", {3, 0, 0, 0}, true, 1, true, 0.5f, Loot::HaulBonus(3), {8, 0, 0, 0}},
        {"storm without relic", {3, 0, 0, 0}, true, 1, true, 0, 1, {5, 0, 0, 0}},
        {"every part", {1, 2, 0.1, 10}, true, 1, false, 0, 1, {2, 3, 1, 14}},
        {"dive value", {4, 0, 0, 0}, false, 1, false, 0, 2.5, {10, 0, 0, 0}},
        {"haul of eleven is exactly two", {3, 0, 0, 0}, false, 1, false, 0, Loot::HaulBonus(11), {6, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        FloatingItemDefinition d;
        d.id = "test";
        d.reward = c.reward;
        d.scalesWithLevel = c.scales;
        d.randomBonus = c.randomBonus;
        // Captures the case by reference and is replaced on each pass, so every grant sees the
        // weather of its own row.
        SeaLinks::I().stormy = [&c] { return c.stormy; };
        // Written for every row, zeros included, so the 0.5 of the storm row does not carry over.
        scene_->Relics()->bonus[game::RelicStat::StormLoot] = c.stormBonus;
        const game::Cost before = Hub().Bank().ToCost();
        Loot::Grant(&d, {0, 0, 0}, c.valueMul);
        // Adds the old balance times -1, which leaves the gain of this grant alone. The bank keeps
        // growing across the rows.
        const game::Cost gained = Hub().Bank().ToCost() + before * -1.0;
        EXPECT_EQ(gained, c.expected) << c.name;
    }
}

TEST_F(LootTest, RandomBonusStaysWithinItsRange) {
    FloatingItemDefinition d;
    d.id = "barrel";
    d.reward = {0, 0, 10, 0};
    d.scalesWithLevel = false;
    // The bonus is a factor between 1 and 2, so a reward of 10 pays from 10 to 20.
    d.randomBonus = 2;
    // Both start outside the possible range, so the first grant replaces them.
    double low = 1e9, high = 0;
    for (int i = 0; i < 300; ++i) {
        const double before = Bank(ResourceType::Food);
        Loot::Grant(&d, {0, 0, 0}, 1);
        const double got = Bank(ResourceType::Food) - before;
        low = std::min(low, got);
        high = std::max(high, got);
    }
    EXPECT_GE(low, 10);
    EXPECT_LE(high, 20);
    // The two range checks would also pass for a constant amount, so the spread has to be checked
    // as well.
    EXPECT_GT(high - low, 5);  // it does vary
}

TEST_F(LootTest, AZeroPartPaysNothingAndFliesNoIcon) {
    FloatingItemDefinition d;
    d.id = "coin_bottle";
    d.reward = {0, 0, 0, 4};
    auto& calls = scene_->UI()->calls;
    // The recorder may already hold calls from the scene's start, so the test compares counts
    // before and after.
    const auto fliesBefore = std::count(calls.begin(), calls.end(), "Fly");
    Loot::Grant(&d, {0, 0, 0}, 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Fly") - fliesBefore, 1);
    EXPECT_TRUE(fb_.Heard("collectPop"));
}

TEST_F(LootTest, ACastawayOnAFullRaftPaysGoldAndStillCounts) {
    const double caught = Hub().Save().itemsCaught;
    int events = 0, rescues = 0;
    game::GameEvents::ItemCaught.Add([&](const FloatingItemDefinition*) { ++events; });
    game::GameEvents::SurvivorRescued.Add([&] { ++rescues; });
    const FloatingItemDefinition* survivor = scene_->Def("survivor");
    const double gold = Bank(ResourceType::Gold);
    // No roster in the scene: the raft counts as full.
    Loot::Grant(survivor, {0, 0, 0}, 1.9);
    // The gold scales with the level only: 1.4 * 8 = 11.2, rounded up to 12. Had the 1.9 counted,
    // it would be 22. The small subtraction keeps float noise from pushing a whole number up by
    // one.
    EXPECT_EQ(Bank(ResourceType::Gold) - gold, std::ceil(1.4 * 8 - 1e-6));  // 12: neither valueMul nor bonuses
    ASSERT_FALSE(fb_.texts.empty());
    EXPECT_EQ(fb_.texts.back(), Loot::kRaftFull);
    EXPECT_TRUE(fb_.Heard("coin"));
    EXPECT_EQ(rescues, 0);
    EXPECT_EQ(events, 1);
    // The catch counts even though nobody came aboard.
    EXPECT_EQ(Hub().Save().itemsCaught, caught + 1);
}

TEST_F(LootTest, ACastawayWithRoomIsRescuedInsteadOfPaid) {
    int rescues = 0;
    game::GameEvents::SurvivorRescued.Add([&] { ++rescues; });
    // A link that reports success stands for a raft with room. The grant then skips the gold and
    // raises the rescue event.
    SeaLinks::I().tryRescue = [](const glm::vec3&) { return true; };
    const double gold = Bank(ResourceType::Gold);
    Loot::Grant(scene_->Def("survivor"), {0, 0, 0}, 1);
    EXPECT_EQ(Bank(ResourceType::Gold), gold);
    EXPECT_EQ(rescues, 1);
    EXPECT_EQ(fb_.texts.back(), Loot::kRescued);
    EXPECT_TRUE(fb_.Heard("rescue"));
}

TEST_F(LootTest, ARareItemShowsItsNameButARelicItemNeverDoes) {
    FloatingItemDefinition chest;
    chest.id = "rare_chest";
    chest.displayName = "稀有宝箱";
    chest.reward = {1, 0, 0, 0};
    chest.isRare = true;
    Loot::Grant(&chest, {0, 0, 0}, 1);
    ASSERT_EQ(fb_.texts.size(), 1u);
    // The shown text is the display name followed by a full-width exclamation mark.
    EXPECT_EQ(fb_.texts[0], "稀有宝箱！");
    EXPECT_TRUE(fb_.Heard("chestOpen"));

    fb_.sounds.clear();
    fb_.texts.clear();
    // The copy keeps isRare, its name and its reward, so the test shows that isRelic takes
    // precedence over the rare item's text and sounds.
    FloatingItemDefinition relicItem = chest;
    relicItem.isRelic = true;
    Loot::Grant(&relicItem, {0, 0, 0}, 1);
    EXPECT_TRUE(fb_.texts.empty());
    EXPECT_FALSE(fb_.Heard("collectPop"));
    EXPECT_FALSE(fb_.Heard("chestOpen"));
}

TEST_F(LootTest, ARelicItemRevealsItsCrateQualityOrRollsByItsTable) {
    int found = 0;
    game::GameEvents::RelicFound.Add([&](const game::RelicDefinition* r) {
        EXPECT_EQ(r, &relic_);
        ++found;
    });
    const FloatingItemDefinition* surfaceCrate = scene_->Def("relic_crate");
    const FloatingItemDefinition* seabed = scene_->Def("deep_relic");
    ASSERT_FALSE(surfaceCrate->underwater);
    ASSERT_TRUE(seabed->underwater);

    // A quality passed in is used as it stands, and no quality roll takes place.
    Loot::Grant(surfaceCrate, {0, 0, 0}, 1, RelicQuality::Purple);
    ASSERT_EQ(fb_.relicRolls.size(), 1u);
    EXPECT_EQ(fb_.relicRolls[0], RelicQuality::Purple);
    EXPECT_TRUE(fb_.qualityRolls.empty());

    Loot::Grant(surfaceCrate, {0, 0, 0}, 1);
    Loot::Grant(seabed, {0, 0, 0}, 1);
    // Without a given quality, the item's `underwater` flag picks the table: false for the crate
    // and true for the seabed relic. Neither sets a minimum above 0.
    EXPECT_EQ(fb_.qualityRolls, (std::vector<std::pair<bool, int>>{{false, 0}, {true, 0}}));
    EXPECT_EQ(fb_.grants, 3);
    EXPECT_EQ(found, 3);
    // The Purple reveal from the first grant causes no slow motion.
    EXPECT_EQ(fb_.slowMotions, 2);  // the rolled ones came out Gold
}

TEST_F(LootTest, TreasureRevealsARelicInAboutHalfTheCatchesNeverBlue) {
    const FloatingItemDefinition* treasure = scene_->Def("treasure");
    const int n = 2000;
    for (int i = 0; i < n; ++i) Loot::Grant(treasure, {0, 0, 0}, 1);
    // Each reveal makes one quality roll, so the number of rolls measures how often treasure held
    // a relic. Over 2000 grants the standard error is about 0.011, well inside the tolerance of
    // 0.04.
    const double share = static_cast<double>(fb_.qualityRolls.size()) / n;
    EXPECT_NEAR(share, 0.45, 0.04);
    // Treasure uses the dive table with a minimum of 1, which is Purple.
    for (const auto& roll : fb_.qualityRolls) EXPECT_EQ(roll, (std::pair<bool, int>{true, 1}));
}

TEST_F(LootTest, ARollWithoutARelicGrantsAndShowsNothing) {
    SeaLinks::I().rollRelic = [](RelicQuality) { return static_cast<const game::RelicDefinition*>(nullptr); };
    int found = 0;
    game::GameEvents::RelicFound.Add([&](const game::RelicDefinition*) { ++found; });
    const double caught = Hub().Save().itemsCaught;
    Loot::Grant(scene_->Def("relic_crate"), {0, 0, 0}, 1, RelicQuality::Red);
    EXPECT_EQ(fb_.grants, 0);
    EXPECT_EQ(found, 0);
    // The item was still caught, so the counter rises although no relic came of it.
    EXPECT_EQ(Hub().Save().itemsCaught, caught + 1);
}

TEST_F(LootTest, CollectReadsTheCrateQualityAndDespawnsTheItem) {
    game::FloatingSpawner* sp = scene_->Spawner();
    // Nothing else may enter the spawner's list, since the test ends by expecting it to be empty.
    sp->SetPaused(true);
    game::FloatingItem* item = sp->Spawn(scene_->Def("relic_crate"), {5, 0, 5});
    SeaLinks::I().crateQuality = [item](const game::FloatingItem& it) -> std::optional<RelicQuality> {
        // Answers Red for this one item only, so a Red roll proves that Collect asked about the
        // very item it was given.
        if (&it == item) return RelicQuality::Red;
        return std::nullopt;
    };
    Loot::Collect(item, {0, 0, 0}, true, 1);
    ASSERT_EQ(fb_.relicRolls.size(), 1u);
    EXPECT_EQ(fb_.relicRolls[0], RelicQuality::Red);
    EXPECT_EQ(item->Current(), game::FloatingItem::State::Gone);
    EXPECT_TRUE(sp->Items().empty());
}

TEST(LootRounding, RoundsUpButForgivesFloatNoise) {
    // Any real fraction goes up, even 0.01 to 1, while an exact 0 stays 0 and so pays nothing.
    EXPECT_EQ(Loot::RoundUp(5.04), 6);
    EXPECT_EQ(Loot::RoundUp(0.01), 1);
    EXPECT_EQ(Loot::RoundUp(3.0 * static_cast<double>(2.0f + 1e-7f)), 6);
    EXPECT_EQ(Loot::RoundUp(0), 0);
    // The bonus grows by 0.1 for each item after the first: 1 for one item and 1.2 for three. A
    // count of 0 is held at 1, so it never lowers a reward.
    EXPECT_EQ(Loot::HaulBonus(1), 1);
    EXPECT_EQ(Loot::HaulBonus(0), 1);
    EXPECT_DOUBLE_EQ(Loot::HaulBonus(3), 1.2);
}

}  // namespace
