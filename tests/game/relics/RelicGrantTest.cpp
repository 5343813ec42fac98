// Grants (new relic, level-up, maximum turning into gold), the summed
// bonuses of every stat and the owned levels across a save and reload.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "RelicTestScene.h"
#include "Core/GameManager.h"
#include "Core/RelicSave.h"
#include "Data/UpgradeDefinition.h"
#include "Relics/RelicManager.h"
#include "UI/UILinks.h"
#include "engine/core/Log.h"

using game::RelicManager;
using game::RelicQuality;
using game::RelicStat;
using test::MakeRelic;

namespace {

// The loops below cast 0 to 15 to RelicStat, and 16 is used as the first value past the end. A new
// stat has to raise this number, or it goes untested and the check on 16 fails to mean what it
// does now.
constexpr int kStats = 16;

// A catalogue with at least one relic per quality. "blue" and "purple" share FoodUpkeep so their
// bonuses can be added up, "red" has a maximum of 1 so its second find converts, and "value" is
// the one relic here that feeds the item value multiplier.
test::RelicSceneOptions OnePerQuality() {
    test::RelicSceneOptions o;
    o.relics = {
        MakeRelic("blue", RelicQuality::Blue, {{RelicStat::FoodUpkeep, 0.05f}}),
        MakeRelic("purple", RelicQuality::Purple, {{RelicStat::FoodUpkeep, 0.05f}}),
        MakeRelic("gold", RelicQuality::Gold),
        MakeRelic("red", RelicQuality::Red, {}, 1),
        MakeRelic("value", RelicQuality::Blue, {{RelicStat::ItemValue, 0.1f}}),
    };
    return o;
}

// Returns the first entry with the id, or null. The pointer leads into the save's vector, so a
// grant that appends an entry can invalidate it; the tests look the entry up again after each
// grant.
const game::RelicSave* Saved(game::GameManager& hub, const std::string& id) {
    for (const game::RelicSave& s : hub.Save().relics)
        if (s.id == id) return &s;
    return nullptr;
}

}  // namespace

TEST(RelicGrant, NewRelicThenLevelUpsUpdateLevelsSaveAndCounter) {
    test::RelicTestScene g(OnePerQuality());
    g.Begin();
    RelicManager& m = g.Relics();
    int changed = 0;
    m.Changed.Add([&] { ++changed; });

    const RelicManager::GrantResult first = m.Grant(g.Def("purple"));
    EXPECT_EQ(first.def, g.Def("purple"));
    EXPECT_TRUE(first.isNew);
    EXPECT_EQ(first.oldLevel, 0);
    EXPECT_EQ(first.newLevel, 1);
    EXPECT_EQ(first.convertedGold, 0);
    // Stops the test here if the entry is missing, since the next line reads through the pointer.
    ASSERT_NE(Saved(g.Hub(), "purple"), nullptr);
    EXPECT_EQ(Saved(g.Hub(), "purple")->level, 1);

    const RelicManager::GrantResult second = m.Grant(g.Def("purple"));
    EXPECT_FALSE(second.isNew);
    EXPECT_EQ(second.oldLevel, 1);
    EXPECT_EQ(second.newLevel, 2);
    // The saved entry is raised in place, not appended again.
    EXPECT_EQ(g.Hub().Save().relics.size(), 1u);
    EXPECT_EQ(Saved(g.Hub(), "purple")->level, 2);
    EXPECT_EQ(m.Level(g.Def("purple")), 2);
    EXPECT_EQ(m.OwnedCount(), 1);
    // Counts finds, not distinct relics: two grants of the same relic make 2 here, while
    // OwnedCount stays 1.
    EXPECT_EQ(g.Hub().Save().relicsFound, 2);
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(g.Hub().Bank().Get(game::ResourceType::Gold), 0);
}

TEST(RelicGrant, AtTheMaximumPaysGoldByQualityAndStillCounts) {
    struct Case {
        const char* id;
        double gold;
    };
    // The payment is 40 for Blue and 100 more for each quality above it.
    for (const Case& c : std::vector<Case>{{"blue", 40}, {"purple", 140}, {"gold", 240}, {"red", 340}}) {
        SCOPED_TRACE(c.id);
        // A new scene for each case, so no level, gold or find count carries over from the one
        // before.
        test::RelicTestScene g(OnePerQuality());
        g.Begin();
        RelicManager& m = g.Relics();
        const game::RelicDefinition* d = g.Def(c.id);
        g.Own(c.id, d->maxLevel);
        ASSERT_EQ(m.Level(d), d->maxLevel);
        // Read after the relic has been raised to its maximum, so the comparison below measures
        // the one extra grant alone.
        const double bank = g.Hub().Bank().Get(game::ResourceType::Gold);
        const int found = g.Hub().Save().relicsFound;
        int changed = 0;
        // Added after Own, whose own grants would otherwise be counted too.
        m.Changed.Add([&] { ++changed; });

        const RelicManager::GrantResult r = m.Grant(d);
        EXPECT_EQ(r.def, d);
        EXPECT_FALSE(r.isNew);
        EXPECT_EQ(r.oldLevel, d->maxLevel);
        EXPECT_EQ(r.newLevel, d->maxLevel);
        EXPECT_EQ(r.convertedGold, c.gold);
        EXPECT_EQ(g.Hub().Bank().Get(game::ResourceType::Gold), bank + c.gold);
        EXPECT_EQ(m.Level(d), d->maxLevel);
        EXPECT_EQ(Saved(g.Hub(), c.id)->level, d->maxLevel);
        EXPECT_EQ(g.Hub().Save().relicsFound, found + 1);
        // Listeners hear of a converted find even though no level changed.
        EXPECT_EQ(changed, 1);
    }
}

TEST(RelicGrant, ConvertedGoldScalesWithTheItemValueMultiplier) {
    // Quality amount times multiplier, rounded up. A small tolerance has to come off before the
    // rounding, or the float error in the next case would pay 197.
    EXPECT_EQ(RelicManager::ConvertedGold(RelicQuality::Purple, 1.0), 140);
    // 1.4 in single precision times 140 is 196.00000x: still 196.
    EXPECT_EQ(RelicManager::ConvertedGold(RelicQuality::Purple, static_cast<double>(1.4f)), 196);
    EXPECT_EQ(RelicManager::ConvertedGold(RelicQuality::Blue, 1.01), 41);  // 40.4 rounds up
    // A multiplier that is not a number gives 0, which keeps NaN out of the bank, where it would
    // spoil each later sum.
    EXPECT_EQ(RelicManager::ConvertedGold(RelicQuality::Gold, std::numeric_limits<double>::quiet_NaN()), 0);

    test::RelicSceneOptions o = OnePerQuality();
    o.configure = [](game::GameConfig& c) { c.levels[0].itemValueMul = 1.5f; };
    test::RelicTestScene g(o);
    g.Begin();
    g.Own("red", 1);
    // With the level's multiplier alone this is 340 times 1.5, or 510. The hub's own figure is
    // used because upgrades can also contribute to it. The 1e-6 mirrors the tolerance applied
    // before rounding up.
    EXPECT_EQ(g.Relics().Grant(g.Def("red")).convertedGold, std::ceil(340 * g.Hub().ItemValueMultiplier() - 1e-6));
}

TEST(RelicGrant, StrayOrMissingDefinitionsGrantNothing) {
    test::RelicTestScene g(OnePerQuality());
    g.Begin();
    RelicManager& m = g.Relics();
    int changed = 0;
    m.Changed.Add([&] { ++changed; });
    const auto stray = MakeRelic("not_in_catalogue", RelicQuality::Gold);
    // Covers a null pointer and a real definition whose id is unknown to the catalogue. Both must
    // give an empty result and leave levels, save, find counter and listeners alone.
    for (const game::RelicDefinition* d : std::vector<const game::RelicDefinition*>{nullptr, stray.get()}) {
        const RelicManager::GrantResult r = m.Grant(d);
        EXPECT_EQ(r.def, nullptr);
        EXPECT_EQ(r.newLevel, 0);
    }
    EXPECT_EQ(m.OwnedCount(), 0);
    EXPECT_TRUE(g.Hub().Save().relics.empty());
    EXPECT_EQ(g.Hub().Save().relicsFound, 0);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(m.Level(nullptr), 0);
    EXPECT_EQ(m.Level(stray.get()), 0);

    // A copy of a catalogue relic grants the catalogue's own entry.
    const game::RelicDefinition copy = *g.Def("gold");
    EXPECT_EQ(m.Grant(&copy).def, g.Def("gold"));
}

TEST(RelicGrant, MaximumBelowOneStillAllowsOneLevel) {
    test::RelicSceneOptions o;
    // The last argument sets the maximum level to 0. It is treated as 1: the first grant gives
    // level 1 and its full bonus of 3, and the second already converts at the Blue amount of 40.
    o.relics = {MakeRelic("odd", RelicQuality::Blue, {{RelicStat::DiveOxygen, 3}}, 0)};
    test::RelicTestScene g(o);
    g.Begin();
    const RelicManager::GrantResult r = g.Relics().Grant(g.Def("odd"));
    EXPECT_EQ(r.newLevel, 1);
    EXPECT_EQ(r.convertedGold, 0);
    EXPECT_FLOAT_EQ(g.Relics().Bonus(RelicStat::DiveOxygen), 3);
    EXPECT_EQ(g.Relics().Grant(g.Def("odd")).convertedGold, 40);
}

TEST(RelicBonus, SumsLevelTimesPerLevelForEveryStat) {
    // Each stat gets a different amount per level in "all", so two mixed-up stats would show.
    // "odd" adds 0.25 to every second stat, which gives those stats two sources to sum.
    std::vector<game::RelicEffect> all, odd;
    for (int i = 0; i < kStats; ++i) {
        all.push_back({static_cast<RelicStat>(i), 0.5f * (i + 1)});
        if (i % 2 == 1) odd.push_back({static_cast<RelicStat>(i), 0.25f});
    }
    odd.push_back({static_cast<RelicStat>(99), 100});  // not a stat: ignored
    // An infinite amount must be left out of the sum. The loop below expects an ordinary finite
    // value for AutoHook like for the others.
    odd.push_back({RelicStat::AutoHook, std::numeric_limits<float>::infinity()});
    test::RelicSceneOptions o;
    // "unowned" has the same effects as "all" but is never granted, so the sums come out too high
    // if relics the player lacks are counted.
    o.relics = {MakeRelic("all", RelicQuality::Gold, all), MakeRelic("odd", RelicQuality::Red, odd),
                MakeRelic("unowned", RelicQuality::Blue, all)};
    test::RelicTestScene g(o);
    g.Begin();
    RelicManager& m = g.Relics();
    for (int i = 0; i < kStats; ++i) EXPECT_EQ(m.Bonus(static_cast<RelicStat>(i)), 0) << i;

    g.Own("all", 2);
    g.Own("odd", 3);
    for (int i = 0; i < kStats; ++i) {
        // Level 2 of "all" plus level 3 of "odd". For stat 3 that is 2 * 0.5 * 4 + 0.75 = 4.75;
        // for stat 4 it is 2 * 0.5 * 5 = 5, with nothing from "odd".
        const float expected = 2 * 0.5f * (i + 1) + (i % 2 == 1 ? 0.75f : 0.0f);
        EXPECT_FLOAT_EQ(m.Bonus(static_cast<RelicStat>(i)), expected) << "stat " << i;
    }
    // Values just outside both ends of the stats give 0, so a bad cast cannot pick up a
    // neighbouring value.
    EXPECT_EQ(m.Bonus(static_cast<RelicStat>(16)), 0);
    EXPECT_EQ(m.Bonus(static_cast<RelicStat>(-1)), 0);
}

TEST(RelicBonus, TwoFoodUpkeepRelicsAtLevelsTwoAndThree) {
    test::RelicTestScene g(OnePerQuality());
    g.Begin();
    g.Own("blue", 2);
    // Two levels at 0.05 each. Reading before the second grant matters: a sum remembered from this
    // call and not renewed would still give 0.10 below, where 0.10 + 0.15 = 0.25 is expected.
    EXPECT_FLOAT_EQ(g.Relics().Bonus(RelicStat::FoodUpkeep), 0.10f);  // read before the next grant
    g.Own("purple", 3);
    EXPECT_FLOAT_EQ(g.Relics().Bonus(RelicStat::FoodUpkeep), 0.25f);
}

TEST(RelicBonus, TheHubsItemValueMultiplierReadsTheRealManager) {
    test::RelicSceneOptions o = OnePerQuality();
    // Upgrades can change the multiplier as well, so they are removed to make the starting value
    // exactly 1.
    o.configure = [](game::GameConfig& c) { c.upgrades.clear(); };
    test::RelicTestScene g(o);
    g.Begin();
    EXPECT_EQ(g.Hub().RelicLink(), &g.Relics());
    EXPECT_DOUBLE_EQ(g.Hub().ItemValueMultiplier(), 1.0);
    g.Own("value", 3);
    // Three levels of 0.1 are added to the base of 1. The tolerance is there because 0.1 is stored
    // in single precision.
    EXPECT_NEAR(g.Hub().ItemValueMultiplier(), 1.3, 1e-6);
}

TEST(RelicSave, OwnedLevelsSurviveASaveAndReload) {
    test::RelicTestScene g(OnePerQuality());
    g.Begin();
    g.Own("purple", 3);
    g.Own("red", 2);  // the second find turns into gold
    g.Hub().SaveNow();

    const std::optional<game::SaveData> file = g.Game().ReadSaveFile();
    ASSERT_TRUE(file);
    ASSERT_EQ(file->relics.size(), 2u);
    EXPECT_EQ(file->relics[0].id, "purple");
    EXPECT_EQ(file->relics[0].level, 3);
    EXPECT_EQ(file->relics[1].id, "red");
    // "red" was found twice but stops at its maximum of 1, and that is the level written to the
    // file.
    EXPECT_EQ(file->relics[1].level, 1);
    // Three finds of "purple" and two of "red", including the one that was converted.
    EXPECT_EQ(file->relicsFound, 5);

    g.Game().Reload();
    g.Game().Step();
    RelicManager& m = g.Relics();
    EXPECT_EQ(m.Level(g.Def("purple")), 3);
    EXPECT_EQ(m.Level(g.Def("red")), 1);
    EXPECT_EQ(m.OwnedCount(), 2);
    // Shows that the bonuses are available again after loading and not just the levels: 3 times
    // 0.05.
    EXPECT_FLOAT_EQ(m.Bonus(RelicStat::FoodUpkeep), 0.15f);
    EXPECT_EQ(g.Hub().Save().relicsFound, 5);
}

TEST(RelicSave, LoadingKeepsUnknownEntriesAndRepairsBadLevels) {
    test::RelicSceneOptions o = OnePerQuality();
    o.save = [](game::SaveData& s) {
        // One entry for each kind of trouble: an id the catalogue lacks, a level above the
        // maximum, a level of 0, and the same relic twice with different levels.
        s.relics = {{"retired_relic", 4}, {"blue", 9}, {"purple", 0}, {"gold", 2}, {"gold", 3}};
        s.relicsFound = 7;
    };
    test::RelicTestScene g(o);
    // Must exist before Begin, because the warnings about bad levels are logged while the save is
    // loaded.
    engine::LogCapture log;
    g.Begin();
    RelicManager& m = g.Relics();
    EXPECT_EQ(m.Level("retired_relic"), 0);
    EXPECT_EQ(m.Level(g.Def("blue")), 5);    // above the maximum: held at it
    EXPECT_EQ(m.Level(g.Def("purple")), 0);  // not owned
    EXPECT_EQ(m.Level(g.Def("gold")), 3);    // the higher of two entries
    // "blue" and "gold" count. The duplicate counts once, and neither level 0 nor the unknown id
    // makes a relic owned.
    EXPECT_EQ(m.OwnedCount(), 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"blue\""));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"purple\""));

    // The unknown entry stays in the save untouched; a grant raises the
    // existing entries of its relic.
    m.Grant(g.Def("purple"));
    m.Grant(g.Def("gold"));
    const std::vector<game::RelicSave>& saved = g.Hub().Save().relics;
    // Still the five entries loaded: "purple" goes from 0 to 1 in its old place, and both "gold"
    // entries are set to 4, so the duplicates agree from now on.
    ASSERT_EQ(saved.size(), 5u);
    EXPECT_EQ(saved[0].id, "retired_relic");
    EXPECT_EQ(saved[0].level, 4);
    EXPECT_EQ(saved[2].level, 1);
    EXPECT_EQ(saved[3].level, 4);
    EXPECT_EQ(saved[4].level, 4);
    // The 7 finds from the file plus the two grants.
    EXPECT_EQ(g.Hub().Save().relicsFound, 9);
}

TEST(RelicScene, TheHudsRelicButtonShowsOnceARelicIsOwned) {
    test::RelicTestScene g(OnePerQuality());
    g.Begin();
    const auto& visible = game::UILinks::I().relicsVisible;
    // The link must be filled in before it can be called, so the test stops here if the scene did
    // not set it.
    ASSERT_TRUE(visible);
    EXPECT_FALSE(visible());
    g.Own("blue", 1);
    EXPECT_TRUE(visible());
}
