// Configuration: code defaults, formulas, lookups and loading content.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Data/DataCheck.h"
#include "Data/GameConfig.h"

namespace game {
namespace {

// Checks GameConfig in three ways: defaults and formulas of an object built in code, lookups over
// hand-made definitions, and Load over one sound and one faulty content folder. Load returns a
// config even when content is wrong and appends a line to the problem list for what it could not
// use. Definitions refer to each other by pointer, so comparing a field with the result of
// GetAnyItem or GetTech shows that its id was resolved within the same config. DataCheck::Run is
// then tried on the same two folders for its exit code and output.
const std::string kFixture = std::string(BRINEVALE_FIXTURE_DIR) + "/data";
const std::string kBroken = std::string(BRINEVALE_FIXTURE_DIR) + "/data_broken";

TEST(GameConfigDefaults, WithoutContentTheCodeDefaultsHold) {
    GameConfig c;
    EXPECT_EQ(c.startResources, Cost(40, 0, 20, 0));
    EXPECT_EQ(c.startRadius, 1);
    EXPECT_EQ(c.surfaceQualityWeights, (std::vector<float>{70, 22, 7, 1}));
    EXPECT_EQ(c.fishQualityWeights, (std::vector<float>{52, 27, 13, 6, 2}));
    EXPECT_FLOAT_EQ(c.layerHeight, 2.6f);
    EXPECT_EQ(c.relicCrateInterval.x, 110);
    EXPECT_EQ(c.relicCrateInterval.y, 170);
    EXPECT_TRUE(c.buildings.empty());
    // Lookups on empty lists answer null instead of failing, so callers must check the result
    // before using it.
    EXPECT_EQ(c.GetBuilding("planter"), nullptr);
    EXPECT_EQ(c.GetAnyItem(""), nullptr);
}

TEST(GameConfigFormulas, TileCostInSinglePrecisionCurve) {
    GameConfig c;
    struct Case {
        int bought, level;
        Cost cost;
    };
    // The first amount follows the number bought alone: ten bought cost 73 at level 1 and at level
    // 7. The second is switched on by level, 0 up to level 2 and 26 from level 3, and does not
    // grow with it afterwards.
    const Case cases[] = {
        {0, 1, {12, 0, 0, 0}},  {1, 1, {17, 0, 0, 0}},   {2, 1, {21, 0, 0, 0}},
        {10, 1, {73, 0, 0, 0}}, {10, 2, {73, 0, 0, 0}},  // below the scrap level
        {10, 3, {73, 26, 0, 0}}, {10, 7, {73, 26, 0, 0}},
    };
    for (const auto& k : cases) EXPECT_EQ(c.TileCost(k.bought, k.level), k.cost) << k.bought << " @" << k.level;
}

TEST(GameConfigFormulas, UpgradeCostAtUsesSinglePrecisionMultiplier) {
    UpgradeDefinition u;
    // These fit 20 * 1.7^level rounded up, for example 98.26 to 99 at level 3. Level 1 shows why
    // precision matters: the exact product is 34, but 1.7 stored as a float is slightly more than
    // 1.7, so rounding up gives 35. With a double multiplier, or with the product rounded back to
    // float, it would be 34.
    const double expected[] = {20, 35, 58, 99, 168, 284, 483, 821, 1396, 2372, 4032};
    for (int level = 0; level <= 10; ++level) EXPECT_EQ(u.CostAt(level), expected[level]) << level;
    u.baseValue = 2;
    u.valuePerLevel = 0.25f;
    EXPECT_FLOAT_EQ(u.ValueAt(0), 2.0f);
    // Linear from the base value: 2 + 4 * 0.25 = 3, and level 0 gives the base itself.
    EXPECT_FLOAT_EQ(u.ValueAt(4), 3.0f);
}

TEST(GameConfigLookups, FirstMatchAndAnyItemOrder) {
    GameConfig c;
    auto plain = std::make_shared<ItemDefinition>();
    plain->id = "tuna";
    auto fish = std::make_shared<FishDefinition>();
    fish->id = "tuna";
    auto onlyFish = std::make_shared<FishDefinition>();
    onlyFish->id = "cod";
    auto rod = std::make_shared<RodDefinition>();
    rod->id = "cod";  // a fish of that id is found first
    auto bait = std::make_shared<BaitDefinition>();
    bait->id = "worm";
    c.items.push_back(plain);
    c.fish = {fish, onlyFish};
    c.rods.push_back(rod);
    c.baits.push_back(bait);
    // "tuna" is both an item and a fish, and the item wins; "cod" is both a fish and a rod, and
    // the fish wins. "worm" exists once, so it shows only that baits are searched, not where they
    // come in the order. GetFish looks past the plain item of the same id.
    EXPECT_EQ(c.GetAnyItem("tuna"), plain.get());
    EXPECT_EQ(c.GetAnyItem("cod"), onlyFish.get());
    EXPECT_EQ(c.GetAnyItem("worm"), bait.get());
    EXPECT_EQ(c.GetFish("tuna"), fish.get());
    EXPECT_EQ(c.GetAnyItem("nothing"), nullptr);

    auto first = std::make_shared<UpgradeDefinition>();
    first->type = UpgradeType::ReelSpeed;
    auto second = std::make_shared<UpgradeDefinition>();
    second->type = UpgradeType::ReelSpeed;
    c.upgrades = {first, second};
    // Two entries share a type and the earlier one in the list is returned, so list order matters
    // when types repeat.
    EXPECT_EQ(c.GetUpgrade(UpgradeType::ReelSpeed), first.get());
    EXPECT_EQ(c.GetUpgrade(UpgradeType::HookCount), nullptr);

    c.achievements.list.push_back({});
    c.achievements.list.back().id = "a1";
    EXPECT_NE(c.achievements.Get("a1"), nullptr);
    EXPECT_EQ(c.achievements.Get("a2"), nullptr);
}

// Each effect's value is multiplied by the level, with 0 counted as 1. FoodProduction is a
// fraction shown as a percentage, so 0.1 at level 3 reads 30%; DiveOxygen is a plain amount of
// seconds, so 5 reads 15. A line break stands between effects but not after the last, and a relic
// without effects gives an empty text.
TEST(GameConfigLookups, RelicEffectTextReadsLevelZeroAsOne) {
    RelicDefinition r;
    r.effects = {{RelicStat::FoodProduction, 0.1f}, {RelicStat::DiveOxygen, 5}};
    EXPECT_EQ(r.EffectText(0), "食物产量 +10%\n潜水氧气 +5 秒");
    EXPECT_EQ(r.EffectText(1), r.EffectText(0));
    EXPECT_EQ(r.EffectText(3), "食物产量 +30%\n潜水氧气 +15 秒");
    EXPECT_EQ(RelicDefinition().EffectText(2), "");
}

class ContentLoad : public ::testing::Test {
protected:
    // One problem per line, used both as the message of a failed check and as a single text to
    // search in.
    static std::string Joined(const std::vector<std::string>& v) {
        std::string s;
        for (const auto& p : v) s += p + "\n";
        return s;
    }
};

TEST_F(ContentLoad, FixtureLoadsCleanlyWithReferencesResolved) {
    std::vector<std::string> problems;
    GameConfig c = GameConfig::Load(kFixture, &problems);
    // Fatal on purpose: many checks below use a lookup result without testing it for null, which
    // would crash on content that failed to load.
    ASSERT_TRUE(problems.empty()) << Joined(problems);

    // Balance: authored overrides, untouched defaults, both pair spellings.
    EXPECT_EQ(c.startResources, Cost(50, 0, 25, 0));
    EXPECT_EQ(c.startRadius, 2);
    EXPECT_EQ(c.basePopulation, 2);
    EXPECT_EQ(c.surfaceQualityWeights, (std::vector<float>{60, 30, 9, 1}));
    EXPECT_EQ(c.relicCrateInterval.x, 100);
    EXPECT_EQ(c.biteWait.y, 6);
    EXPECT_FLOAT_EQ(c.offlineMaxSeconds, 3600);

    ASSERT_EQ(c.levels.size(), 3u);
    EXPECT_EQ(c.levels[1].name, "漂流营地");
    EXPECT_EQ(c.levels[1].sharkInterval.x, 50);
    EXPECT_EQ(c.levels[0].sharkInterval.y, 90);  // default kept
    EXPECT_TRUE(c.levels[2].pirates);

    const BuildingDefinition* sawmill = c.GetBuilding("sawmill");
    ASSERT_NE(sawmill, nullptr);
    EXPECT_EQ(sawmill->kind, BuildingKind::Converter);
    EXPECT_EQ(sawmill->cost, Cost(30, 5, 0, 0));
    ASSERT_EQ(sawmill->itemCost.size(), 1u);
    // Equal pointers, not just equal ids: the cost refers to the very object that the item lookup
    // returns.
    EXPECT_EQ(sawmill->itemCost[0].item, c.GetAnyItem("plank"));
    EXPECT_EQ(sawmill->itemCost[0].amount, 2);
    EXPECT_EQ(sawmill->outputItem, c.GetAnyItem("plank"));
    EXPECT_EQ(sawmill->workerSpecialty, Specialty::None);
    EXPECT_FLOAT_EQ(sawmill->costGrowth, 1.25f);

    const BuildingDefinition* harbor = c.GetBuilding("harbor");
    ASSERT_NE(harbor, nullptr);
    EXPECT_EQ(harbor->requiredTech, c.GetTech("navigation"));
    EXPECT_EQ(harbor->vehicle, VehicleType::Submarine);
    EXPECT_EQ(c.GetBuilding("planter")->workerSpecialty, Specialty::Farmer);

    const TechDefinition* nav = c.GetTech("navigation");
    ASSERT_NE(nav, nullptr);
    ASSERT_EQ(nav->prerequisites.size(), 1u);
    EXPECT_EQ(nav->prerequisites[0], c.GetTech("carpentry"));
    EXPECT_EQ(nav->features, TechFeature::Navigation | TechFeature::AtlantisRoute);

    // Several authored times end up combined into one value with bitwise or.
    EXPECT_EQ(c.GetFish("sardine")->activeTime, DayTime::Dawn | DayTime::Day);
    EXPECT_EQ(c.GetFish("tuna")->activeTime, DayTime::Any);
    EXPECT_EQ(c.GetAnyItem("tuna"), c.items[3].get());  // the plain item wins
    EXPECT_EQ(c.GetBait("glow_lure")->packSize, 5);
    EXPECT_EQ(c.GetRod("carbon_rod")->tradeQuality, ItemQuality::Rare);
    EXPECT_EQ(c.GetRod("bamboo_rod")->tradeQuality2, ItemQuality::Legendary);

    const ExpeditionRegion* trench = c.GetRegion("trench");
    ASSERT_NE(trench, nullptr);
    EXPECT_EQ(trench->requiredFeature, TechFeature::Navigation);
    EXPECT_EQ(trench->loot[0].item, c.GetAnyItem("steel_plate"));
    EXPECT_EQ(trench->survivors.x, 1);  // default (1, 2)
    EXPECT_EQ(c.GetRegion("reef")->survivors.y, 1);
    EXPECT_EQ(c.GetRegion("reef")->logLines.size(), 2u);

    EXPECT_EQ(c.GetUpgrade(UpgradeType::HookCount)->CostAt(1), 300);
    EXPECT_EQ(c.GetRelic("coral_crown")->effects.size(), 2u);
    ASSERT_NE(c.achievements.Get("pearl_diver"), nullptr);
    // The reward keeps its item as an id string, not as a pointer, so whoever pays it has to look
    // the item up.
    EXPECT_EQ(c.achievements.Get("pearl_diver")->reward.itemId, "pearl");
    EXPECT_EQ(c.achievements.Get("pearl_diver")->stat, AchStat::Dives);
    EXPECT_EQ(c.GetItem("castaway")->minLevel, 2);
    EXPECT_FALSE(c.GetItem("castaway")->scalesWithLevel);

    // A copy keeps every reference valid after the original is gone.
    auto heap = std::make_unique<GameConfig>(GameConfig::Load(kFixture, &problems));
    // The lists hold shared pointers, so the copy shares ownership of the same items and "plank"
    // survives heap.reset(). If items were stored by value, outputItem would still point into the
    // destroyed config.
    GameConfig copy = *heap;
    heap.reset();
    EXPECT_EQ(copy.GetBuilding("sawmill")->outputItem->id, "plank");
}

TEST_F(ContentLoad, BrokenContentReportsEachProblemWithFileAndKeyAndSkipsIt) {
    std::vector<std::string> problems;
    GameConfig c = GameConfig::Load(kBroken, &problems);
    const std::string all = Joined(problems);
    // Indices count positions in the file, not in the loaded list. Since buildings[2] is left out,
    // the entry reported as buildings[3] ends up at index 2 of c.buildings.
    const char* expected[] = {
        "config/balance.json: startRadius: expected a whole number, found 1.5",
        "config/balance.json: layerHeight: expected a number, found a string",
        "config/levels.json: missing file",
        "config/buildings.json: buildings[1].kind: unknown name \"Producerr\"",
        "config/buildings.json: buildings[1].cost.wood: expected a number, found a string",
        "config/buildings.json: buildings[1].costt: unknown key",
        "config/buildings.json: buildings[2]: expected an object, found a number; entry left out",
        "config/buildings.json: buildings[3].requiredTech: unknown tech \"no_tech\"",
        "config/buildings.json: buildings[3].itemCost[1].item: unknown item \"stel_plate\"",
        "config/buildings.json: buildings[4].id: duplicate id \"planter\" (first at buildings[0])",
        "config/fish.json: fish[0].activeTime[1]: unknown name \"Noon\"",
        "config/techs.json: techs[0].prerequisites[0]: unknown tech \"ghost\"",
        "config/upgrades.json: bad JSON",
        "config/achievements.json: achievements[1].id: duplicate id \"first_catch\" (first at achievements[0])",
        "config/achievements.json: achievements[0].reward.itemId: unknown item \"nothing\"",
    };
    // Each text is searched for anywhere in the joined problems, so neither their order nor an
    // additional problem fails the test.
    for (const char* e : expected) EXPECT_NE(all.find(e), std::string::npos) << "missing: " << e << "\nin:\n" << all;

    // What was wrong keeps its default; what was right is kept.
    EXPECT_EQ(c.startRadius, 1);
    EXPECT_FLOAT_EQ(c.layerHeight, 2.6f);
    EXPECT_EQ(c.maxLayers, 3);
    EXPECT_TRUE(c.levels.empty());
    // A missing file and one that cannot be parsed both leave their own list empty, while the
    // other files are still loaded.
    EXPECT_TRUE(c.upgrades.empty());
    // Only buildings[2] is reported as left out. The duplicate planter still counts among the
    // four, which is why the lookup below has to prefer the earlier one.
    ASSERT_EQ(c.buildings.size(), 4u);  // the number entry is left out
    const BuildingDefinition* sawmill = c.GetBuilding("sawmill");
    EXPECT_EQ(sawmill->kind, BuildingKind::Producer);
    // Only the faulty amount falls back: wood stays 0, while the 5 next to it is kept.
    EXPECT_EQ(sawmill->cost, Cost(0, 5, 0, 0));
    const BuildingDefinition* harbor = c.GetBuilding("harbor");
    EXPECT_EQ(harbor->requiredTech, nullptr);
    ASSERT_EQ(harbor->itemCost.size(), 2u);
    EXPECT_EQ(harbor->itemCost[0].item, c.GetAnyItem("plank"));
    EXPECT_EQ(harbor->itemCost[1].item, nullptr);  // dangling: none, ignored by readers
    EXPECT_EQ(c.GetBuilding("planter")->displayName, "种植箱");  // the first of a duplicate id
    // One unknown name makes the whole field fall back to Any; the other names in the list are not
    // kept.
    EXPECT_EQ(c.GetFish("sardine")->activeTime, DayTime::Any);
    // An unresolved prerequisite keeps its place in the list as null, so code walking the list
    // must check each pointer.
    ASSERT_EQ(c.GetTech("carpentry")->prerequisites.size(), 1u);
    EXPECT_EQ(c.GetTech("carpentry")->prerequisites[0], nullptr);
}

TEST_F(ContentLoad, MissingFolderReportsEveryFile) {
    std::vector<std::string> problems;
    GameConfig c = GameConfig::Load("/nonexistent/brinevale-content", &problems);
    // One problem for each content file, so a file added to Load raises this number. The defaults
    // remain usable even then.
    EXPECT_EQ(problems.size(), 13u) << Joined(problems);
    EXPECT_EQ(c.startRadius, 1);
}

TEST(DataCheckRun, ExitCodeFollowsTheContent) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(DataCheck::Run(kFixture), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    std::string ok = testing::internal::GetCapturedStdout();
    EXPECT_NE(ok.find("content OK"), std::string::npos) << ok;
    // A single newline means the success report is exactly one line.
    EXPECT_EQ(std::count(ok.begin(), ok.end(), '\n'), 1);

    // Reading the captured text ended the first capture, so the second run needs a new one.
    // GoogleTest allows only one capture per stream at a time.
    testing::internal::CaptureStderr();
    EXPECT_NE(DataCheck::Run(kBroken), 0);
    std::string bad = testing::internal::GetCapturedStderr();
    EXPECT_NE(bad.find("unknown item \"stel_plate\""), std::string::npos) << bad;
}

}  // namespace
}  // namespace game
