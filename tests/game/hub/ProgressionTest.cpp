// Progression rules on the hub: level-ups, multipliers, upgrades, boost
// and packs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>

#include "Core/GameEvents.h"
#include "Core/GameManager.h"
#include "Core/IHubRelics.h"
#include "Data/BuildingDefinition.h"
#include "Data/TechDefinition.h"
#include "Data/UpgradeDefinition.h"
#include "HubTestScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace {

using game::GameManager;
using test::HubSceneOptions;
using test::HubTestScene;

// Level-ups, multipliers, upgrades, boosts and packs are exercised on the hub with a stub raft and
// a recording interface, using small configurations that the helpers here build before the hub
// starts. For a level-up, a test sets the stub's tile count and calls OnTilesChanged; the hub then
// raises the level, changes the skin, shows banner and gift, raises the event and saves. The
// multiplier, boost and pack tests mostly write the save directly and read the computed value. The
// configured levels are stored from index 0 but numbered from 1, which the expected values rely
// on.
game::RaftLevel Level(const char* name, int threshold, bool pirates, bool storms, int skin) {
    game::RaftLevel l;
    l.name = name;
    l.tileThreshold = threshold;
    l.pirates = pirates;
    l.storms = storms;
    l.tileSkin = skin;
    return l;
}

// The tech is held as a plain pointer, so its owner must outlive the building; null means no
// research is needed.
std::shared_ptr<game::BuildingDefinition> Building(const char* name, int unlockLevel,
                                                   const game::TechDefinition* tech = nullptr) {
    auto b = std::make_shared<game::BuildingDefinition>();
    b->id = name;
    b->displayName = name;
    b->unlockLevel = unlockLevel;
    b->requiredTech = tech;
    return b;
}

// Five levels: colony at 2, research at 3, expeditions at 4, nothing new at 5.
void FiveLevels(game::GameConfig& cfg) {
    cfg.levels = {Level("小筏", 0, false, false, 0), Level("营地", 12, true, false, 1), Level("村落", 20, true, true, 2),
                  Level("港口", 30, true, true, 3), Level("城市", 40, true, true, 4)};
    auto tech = std::make_shared<game::TechDefinition>();
    tech->id = "navigation";
    // The configuration's shared pointer keeps the tech alive after this function returns; the
    // building below holds only its raw address.
    cfg.techs = {tech};
    // Three buildings unlock at level 2, but the one tied to the tech must be missing from that
    // level's banner.
    cfg.buildings = {Building("苗圃", 2), Building("船坞", 2, tech.get()), Building("锯木厂", 2), Building("灯塔", 3)};
    // These three levels decide which banner carries the line about new ways to play, separately
    // from the buildings.
    cfg.colonyUnlockLevel = 2;
    cfg.researchUnlockLevel = 3;
    cfg.expeditionUnlockLevel = 4;
}

HubSceneOptions FiveLevelScene() { return HubSceneOptions{.configure = FiveLevels}; }

struct DetailsCase {
    int level;
    const char* expected;
};

std::ostream& operator<<(std::ostream& os, const DetailsCase& c) { return os << "level " << c.level; }

class HubLevelUpDetails : public ::testing::TestWithParam<DetailsCase> {};

TEST_P(HubLevelUpDetails, SecondLineOfTheBanner) {
    HubTestScene g(FiveLevelScene());
    g.Start();
    // The text is asked for by level number while the raft itself stays at its starting level, so
    // it must depend on the argument and the configuration alone.
    EXPECT_EQ(g.Hub().LevelUpDetails(GetParam().level), GetParam().expected);
}

// A hazard is announced only at the level where its flag first turns on: pirates are set from
// level 2 upwards, yet only level 2 mentions them. Level 4 has no new building or hazard, and
// level 5 has nothing at all, which gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    Levels, HubLevelUpDetails,
    ::testing::Values(
        // Buildings behind research are left out; pirates begin here.
        DetailsCase{2, "解锁：苗圃、锯木厂\n新玩法：幸存者名册 · 特长分工 · 宜居度\n小心！海盗开始出没"},
        // Pirates went on from the level before, storms are new.
        DetailsCase{3, "解锁：灯塔\n新玩法：科研 · 仓库 · 钓鱼 · 老莫商店\n风暴会带来大量物资"},
        DetailsCase{4, "新玩法：远航（研究「航海术」后建造码头）"}, DetailsCase{5, ""}));

TEST(HubLevelUp, BannerGiftEventAndSaveForTheLevelReached) {
    HubTestScene g(FiveLevelScene());
    g.Step();
    std::vector<int> events;
    game::GameEvents::LevelUp.Add([&events](int l) { events.push_back(l); });

    // The stub only stores the count; the hub looks at it when OnTilesChanged is called.
    g.Raft()->tileCount = 12;
    g.Hub().OnTilesChanged();

    EXPECT_EQ(g.Hub().Save().raftLevel, 2);
    ASSERT_EQ(g.UI()->banners.size(), 1u);
    const auto& banner = g.UI()->banners[0];
    EXPECT_EQ(banner.title, "木筏升级！");
    // The subtitle is the level's name on the first line, then the details in smaller type.
    EXPECT_EQ(banner.subtitle,
              "营地\n<size=70%>解锁：苗圃、锯木厂\n新玩法：幸存者名册 · 特长分工 · 宜居度\n小心！海盗开始出没</size>");
    EXPECT_EQ(banner.style, game::BannerStyle::LevelUp);
    EXPECT_EQ(g.UI()->gifts, std::vector<int>{2});
    EXPECT_EQ(events, std::vector<int>{2});
    // Skin 1 belongs to level 2; the skin comes from the level's data and is not the level number.
    EXPECT_EQ(g.Raft()->lastSkin, 1);
    auto saved = g.ReadSaveFile();
    ASSERT_TRUE(saved) << "a level-up saves even before gameplay began";
    EXPECT_EQ(saved->raftLevel, 2);
}

TEST(HubLevelUp, BelowTheThresholdNothingHappens) {
    HubTestScene g(FiveLevelScene());
    g.Step();
    // One tile short of the threshold of 12, to pin down that the level needs the full count.
    g.Raft()->tileCount = 11;
    g.Hub().OnTilesChanged();
    EXPECT_EQ(g.Hub().Save().raftLevel, 1);
    EXPECT_TRUE(g.UI()->banners.empty());
    EXPECT_FALSE(g.SaveFileExists());
}

TEST(HubLevelUp, TwoThresholdsInOneCallGiveTwoFullLevelUpsInOrder) {
    HubTestScene g(FiveLevelScene());
    g.Step();
    std::vector<int> events;
    game::GameEvents::LevelUp.Add([&events](int l) { events.push_back(l); });

    // 25 tiles pass the thresholds 12 and 20 but not 30, so the hub has to climb two levels in one
    // call.
    g.Raft()->tileCount = 25;
    g.Hub().OnTilesChanged();

    EXPECT_EQ(g.Hub().Save().raftLevel, 3);
    // Banner and gift alternate, so the first level is finished completely before the second
    // begins.
    EXPECT_EQ(g.UI()->calls, (std::vector<std::string>{"Title", "Banner", "Gift", "Banner", "Gift"}));
    ASSERT_EQ(g.UI()->banners.size(), 2u);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(g.UI()->banners[0].subtitle.rfind("营地\n", 0), 0u);
    EXPECT_EQ(g.UI()->banners[1].subtitle.rfind("村落\n", 0), 0u);
    EXPECT_EQ(g.UI()->gifts, (std::vector<int>{2, 3}));
    EXPECT_EQ(events, (std::vector<int>{2, 3}));
    EXPECT_EQ(g.Raft()->savedLevels, (std::vector<int>{2, 3})) << "one save per level, each with its level";
    EXPECT_EQ(g.Raft()->skinChanges, 2);
    EXPECT_EQ(g.Raft()->lastSkin, 2);
}

TEST(HubLevelUp, LastLevelShowsTheVictoryToastOnceAndThenNothingMore) {
    HubTestScene g(FiveLevelScene());
    g.Step();
    // Starting at level 4 leaves a single step to the top, so exactly one banner is expected.
    g.Hub().Save().raftLevel = 4;
    g.Raft()->tileCount = 40;
    g.Hub().OnTilesChanged();

    EXPECT_EQ(g.Hub().RaftLevelIndex(), 5);
    EXPECT_EQ(g.Hub().NextLevelData(), nullptr);
    EXPECT_TRUE(g.Hub().Save().victoryShown);
    ASSERT_EQ(g.UI()->toasts.size(), 1u);
    EXPECT_EQ(g.UI()->toasts[0].message, GameManager::kVictoryToast);
    EXPECT_FLOAT_EQ(g.UI()->toasts[0].duration, 5);
    // The top level brings no details, but the size tags around them are still written.
    EXPECT_EQ(g.UI()->banners[0].subtitle, "城市\n<size=70%></size>");
    // The level-up saves before the victory flag is set, so the file just written lacks it.
    EXPECT_FALSE(g.ReadSaveFile()->victoryShown) << "the flag reaches the file with the next save";

    // Far more tiles than any threshold must neither repeat the banner nor push the level past the
    // last one.
    g.Raft()->tileCount = 1000;
    g.Hub().OnTilesChanged();
    EXPECT_EQ(g.UI()->banners.size(), 1u);
    EXPECT_EQ(g.Hub().Save().raftLevel, 5);
}

TEST(HubLevel, IndexIsClampedToTheConfiguredLevels) {
    HubTestScene g(FiveLevelScene());
    g.Start();
    GameManager& hub = g.Hub();
    // Covers values below, within and beyond the five levels; a damaged or older save may hold any
    // of them, and the index is used to look up level data.
    for (auto [saved, index] : {std::pair{-3, 1}, {0, 1}, {1, 1}, {4, 4}, {5, 5}, {99, 5}}) {
        hub.Save().raftLevel = saved;
        EXPECT_EQ(hub.RaftLevelIndex(), index) << saved;
        EXPECT_EQ(&hub.LevelData(), &hub.Config().levels[index - 1]);
    }
    hub.Save().raftLevel = 2;
    // Level 2 sits at index 1, so the next level is the entry at index 2.
    EXPECT_EQ(hub.NextLevelData(), &hub.Config().levels[2]);
}

TEST(HubLevel, NoConfiguredLevelsIsLevelOneWithNothingNext) {
    HubTestScene g(HubSceneOptions{.configure = [](game::GameConfig& cfg) { cfg.levels.clear(); }});
    g.Step();
    EXPECT_EQ(g.Hub().RaftLevelIndex(), 1);
    EXPECT_EQ(g.Hub().NextLevelData(), nullptr);
    // With no level to look up, the hub still has to return usable data with a neutral multiplier.
    EXPECT_FLOAT_EQ(g.Hub().LevelData().itemValueMul, 1);
    g.Hub().OnTilesChanged();
    EXPECT_EQ(g.Hub().Save().raftLevel, 1);
}

struct MultiplierCase {
    int level;
    bool boosted;
    float expected;
};

std::ostream& operator<<(std::ostream& os, const MultiplierCase& c) {
    return os << "level " << c.level << (c.boosted ? " boosted" : "");
}

class HubProductionMultiplier : public ::testing::TestWithParam<MultiplierCase> {};

TEST_P(HubProductionMultiplier, LevelAndBoost) {
    HubTestScene g(FiveLevelScene());
    g.Start();
    g.Hub().Save().raftLevel = GetParam().level;
    if (GetParam().boosted) g.Hub().StartBoost(300);
    // Every level above the first adds 0.6, so level 3 gives 1 + 2 × 0.6 = 2.2, and a boost
    // doubles that to 4.4. Level 99 is clamped to 5 and gives 1 + 4 × 0.6 = 3.4.
    EXPECT_FLOAT_EQ(g.Hub().ProductionMultiplier(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, HubProductionMultiplier,
                         ::testing::Values(MultiplierCase{1, false, 1.0f}, MultiplierCase{2, false, 1.6f},
                                           MultiplierCase{3, false, 2.2f}, MultiplierCase{1, true, 2.0f},
                                           MultiplierCase{3, true, 4.4f}, MultiplierCase{99, false, 3.4f}));

// A single upgrade definition: item value 1 + 0.5 per level, two levels,
// prices 20 and 40 gold.
void ItemValueUpgrade(game::GameConfig& cfg) {
    auto u = std::make_shared<game::UpgradeDefinition>();
    u->type = game::UpgradeType::ItemValue;
    u->maxLevel = 2;
    u->baseCost = 20;
    u->costMul = 2;
    u->baseValue = 1;
    u->valuePerLevel = 0.5f;
    cfg.upgrades = {u};
}

TEST(HubUpgrades, BuyingSpendsGoldAndRaisesTheLevelUntilTheTop) {
    HubTestScene g(HubSceneOptions{.configure = ItemValueUpgrade});
    g.Step();
    GameManager& hub = g.Hub();
    int bought = 0;
    game::GameEvents::UpgradeBought.Add([&bought] { ++bought; });
    // 100 gold pays for both levels, 20 and then 40, and leaves 40; the later refusal is therefore
    // due to the top level and not to a lack of gold.
    hub.Bank().Add(game::ResourceType::Gold, 100);
    const auto t = game::UpgradeType::ItemValue;

    EXPECT_FLOAT_EQ(hub.UpgradeValue(t), 1);
    EXPECT_TRUE(hub.TryBuyUpgrade(t));
    EXPECT_EQ(hub.UpgradeLevel(t), 1);
    EXPECT_FLOAT_EQ(hub.UpgradeValue(t), 1.5f);
    EXPECT_DOUBLE_EQ(hub.Bank().Get(game::ResourceType::Gold), 80);
    EXPECT_TRUE(hub.TryBuyUpgrade(t));
    EXPECT_DOUBLE_EQ(hub.Bank().Get(game::ResourceType::Gold), 40);
    EXPECT_EQ(bought, 2);

    // At the top level: refused, nothing spent, nothing raised.
    EXPECT_FALSE(hub.TryBuyUpgrade(t));
    EXPECT_EQ(hub.UpgradeLevel(t), 2);
    EXPECT_DOUBLE_EQ(hub.Bank().Get(game::ResourceType::Gold), 40);
    EXPECT_EQ(bought, 2);
    EXPECT_FALSE(g.SaveFileExists()) << "buying writes no save";
}

TEST(HubUpgrades, ShortOfGoldOrWithoutDefinitionIsRefused) {
    HubTestScene g(HubSceneOptions{.configure = ItemValueUpgrade});
    g.Step();
    GameManager& hub = g.Hub();
    // One gold below the price of 20, the closest amount that must still be refused.
    hub.Bank().Add(game::ResourceType::Gold, 19);
    EXPECT_FALSE(hub.TryBuyUpgrade(game::UpgradeType::ItemValue));
    EXPECT_EQ(hub.UpgradeLevel(game::UpgradeType::ItemValue), 0);
    EXPECT_DOUBLE_EQ(hub.Bank().Get(game::ResourceType::Gold), 19);

    // The configuration defines only ItemValue, so HookPower stands for an upgrade type without a
    // definition.
    EXPECT_FALSE(hub.TryBuyUpgrade(game::UpgradeType::HookPower));
    EXPECT_FLOAT_EQ(hub.UpgradeValue(game::UpgradeType::HookPower), 1) << "no definition is neutral";
}

TEST(HubBoost, StartingTwiceAddsToTheEnd) {
    HubTestScene g;
    g.Start();
    GameManager& hub = g.Hub();
    EXPECT_FALSE(hub.BoostActive());
    EXPECT_FLOAT_EQ(hub.BoostRemaining(), 0);

    hub.StartBoost(300);
    hub.StartBoost(300);
    EXPECT_TRUE(hub.BoostActive());
    EXPECT_FLOAT_EQ(hub.BoostRemaining(), 600);

    // One second before the end the boost still runs; at the end itself it is over, so the end
    // time is exclusive.
    g.AdvanceWallClock(599);
    EXPECT_TRUE(hub.BoostActive());
    g.AdvanceWallClock(1);
    EXPECT_FALSE(hub.BoostActive());
    EXPECT_FLOAT_EQ(hub.BoostRemaining(), 0);

    // Moves well past the end, so that a new boost added to the old end time would give a
    // different result from one added to now.
    g.AdvanceWallClock(1000);
    hub.StartBoost(180.9f);
    EXPECT_EQ(hub.Save().boostEndUnix, g.WallClock() + 180) << "an expired boost starts from now, whole seconds";
}

TEST(HubBoost, BadDurationsAreIgnored) {
    HubTestScene g;
    g.Start();
    GameManager& hub = g.Hub();
    hub.StartBoost(100);
    // Taken while a boost is running, so even a small change by one of the calls below would show.
    const int64_t end = hub.Save().boostEndUnix;
    // Half a second is positive but comes to zero whole seconds, so it is ignored like zero. NaN
    // and infinity have no meaningful whole-second value and must be turned away before
    // conversion.
    for (float s : {0.0f, -50.0f, 0.5f, std::numeric_limits<float>::quiet_NaN(),
                    std::numeric_limits<float>::infinity()})
        hub.StartBoost(s);
    EXPECT_EQ(hub.Save().boostEndUnix, end);
}

// Being a component lets it sit in the scene where the hub can find it through the interface. Any
// stat other than ItemValue returns a large 9, so asking for the wrong one spoils the result
// visibly.
class StubRelics : public engine::Component, public game::IHubRelics {
public:
    float Bonus(game::RelicStat stat) const override { return stat == game::RelicStat::ItemValue ? 0.25f : 9.0f; }
};

TEST(HubItemValue, LevelTimesUpgradeTimesRelicBonus) {
    HubTestScene g(HubSceneOptions{.configure = [](game::GameConfig& cfg) {
        // Must come first, because it replaces the level list that the last line of this hook
        // indexes.
        FiveLevels(cfg);
        ItemValueUpgrade(cfg);
        cfg.levels[1].itemValueMul = 1.6f;
    }});
    g.Start();
    GameManager& hub = g.Hub();
    hub.Save().raftLevel = 2;
    hub.Save().SetUpgradeLevel(static_cast<int>(game::UpgradeType::ItemValue), 1);
    // The expected product is formed in single precision and only then widened, matching the hub
    // to the last digit; 1.6 × 1.5 computed in double would differ. No relics are in this scene,
    // so their factor is 1.
    EXPECT_DOUBLE_EQ(hub.ItemValueMultiplier(), static_cast<double>(1.6f * 1.5f));
}

TEST(HubItemValue, RelicBonusComesFromTheRelicManager) {
    test::HeadlessGame::Options options;
    options.hubOnly = true;
    options.afterBuild = [](engine::Scene& s) { s.CreateObject("Relics")->AddComponent<StubRelics>(); };
    test::HeadlessGame g(options);
    g.Start();
    const double level = g.Hub().LevelData().itemValueMul;
    const float upgrade = g.Hub().UpgradeValue(game::UpgradeType::ItemValue);
    // The bonus is a fraction on top of one, so 0.25 means × 1.25. The tolerance allows for
    // single-precision rounding.
    EXPECT_NEAR(g.Hub().ItemValueMultiplier(), level * upgrade * 1.25, 1e-5);
}

// 1.7f is slightly more than 1.7, so a plain round-up of 10 × 1.7f would give 18. A real fraction
// still counts: 3 × 1.7 is 5.1 and becomes 6, 1 × 1.7 becomes 2, and zero stays zero.
TEST(HubPacks, SupplyPackRoundsEachPartUp) {
    HubTestScene g(HubSceneOptions{.configure = [](game::GameConfig& cfg) {
        FiveLevels(cfg);
        cfg.upgrades.clear();
        cfg.levels[0].itemValueMul = 1.7f;
    }});
    g.Start();
    // 10 × 1.7 is 17 even though 1.7 is held in single precision.
    EXPECT_EQ(g.Hub().SupplyPack({10, 0, 3, 1}), game::Cost(17, 0, 6, 2));
}

// The error grows with the amount: 8000 × 1.2f is about 9600.0004 and must still give 9600,
// whereas 0.5 × 1.2 is 0.6 and must be rounded up to 1.
TEST(HubPacks, SupplyPackNoiseOnLargeAmountsAddsNoUnit) {
    HubTestScene g(HubSceneOptions{.configure = [](game::GameConfig& cfg) {
        FiveLevels(cfg);
        cfg.upgrades.clear();
        cfg.levels[0].itemValueMul = 1.2f;
    }});
    g.Start();
    // 80 × 1.2f is 96.0000038 in double; 0.5 of a unit is still a unit.
    EXPECT_EQ(g.Hub().SupplyPack({80, 8000, 0.5, 0}), game::Cost(96, 9600, 1, 0));
}

TEST(HubPacks, GrantPackPaysThePositivePartsWithFlyingIcons) {
    HubTestScene g;
    g.Step();
    GameManager& hub = g.Hub();
    const game::Cost before = hub.Bank().ToCost();
    // The zero and negative parts are skipped: food is not reduced by 2, and only wood and gold
    // send icons, hence two Fly calls.
    hub.GrantPack({5, 0, -2, 3}, {1, 2, 3});
    EXPECT_EQ(hub.Bank().ToCost(), before + game::Cost(5, 0, 0, 3));
    EXPECT_EQ(g.UI()->calls, (std::vector<std::string>{"Title", "Fly", "Fly"}));
}

}  // namespace
