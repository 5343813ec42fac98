// Achievements: counting from events and the bank, the live statistics,
// reaching (with the first check's summary and spaced toasts), claiming
// with rewards, and the counters across an app restart.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Core/AchievementManager.h"
#include "Core/GameEvents.h"
#include "Core/GameManager.h"
#include "Core/IHubRaft.h"
#include "Core/Inventory.h"
#include "Core/NumberFormat.h"
#include "Core/ResearchManager.h"
#include "Data/BuildingDefinition.h"
#include "Data/FishDefinition.h"
#include "ProgressScene.h"
#include "Survivors/SurvivorManager.h"
#include "engine/core/Time.h"

using game::AchievementDef;
using game::AchievementManager;
using game::AchStat;
using game::Cost;
using game::GameConfig;
using game::ItemQuality;
using game::ResourceType;
using game::SaveData;

namespace {

// Runs the achievement manager inside a whole game scene and checks counting, reaching, claiming
// and reloading. Tests build definitions here, pass them with an optional edit of the save to a
// ProgressScene, start it, and then raise events or step frames. StartPlaying alone does not run
// the first check, so tests that need reached achievements take one Step before they look or
// claim. Tests about counting alone use an empty catalogue, so that no toast or reward mixes in.
AchievementDef Ach(const std::string& id, AchStat stat, double target, Cost resources = {}, double tech = 0,
                   const std::string& itemId = "", int itemCount = 0) {
    AchievementDef a;
    a.id = id;
    a.name = "成就" + id;
    a.stat = stat;
    a.target = target;
    a.reward.resources = resources;
    a.reward.tech = tech;
    a.reward.itemId = itemId;
    a.reward.itemCount = itemCount;
    return a;
}

// The catalogue used unless a test gives its own.
std::vector<AchievementDef> Catalogue() {
    // Three targets on one statistic let a save with 3 caught items meet several at once. The two
    // rescue entries share a target, so a single event reaches both in the same check, which the
    // toast spacing tests rely on.
    return {
        Ach("caught_1", AchStat::ItemsCaught, 1, Cost(10, 0, 0, 0)),
        Ach("caught_2", AchStat::ItemsCaught, 2, Cost(0, 0, 0, 5), 3),
        Ach("caught_3", AchStat::ItemsCaught, 3, {}, 0, "message_bottle", 3),
        Ach("rescued_1", AchStat::SurvivorsRescued, 1, Cost(0, 0, 7, 0)),
        Ach("rescued_1b", AchStat::SurvivorsRescued, 1, Cost(0, 0, 8, 0)),
        Ach("sold_100", AchStat::FishSold, 100, Cost(1, 1, 1, 1)),
    };
}

test::ProgressOptions WithCatalogue(std::vector<AchievementDef> list,
                                    std::function<void(SaveData&)> prepare = nullptr) {
    test::ProgressOptions o;
    // The list is captured by copy, because the scene runs this callback after the function has
    // returned and its parameter is gone.
    o.configure = [list](GameConfig& c) { c.achievements.list = list; };
    o.prepareSave = std::move(prepare);
    return o;
}

// Looks the definition up by id among those the manager holds. An unknown id records a failure
// without stopping the test and returns null, so the calls that follow must cope with a null
// definition.
const AchievementDef* Find(AchievementManager& m, const std::string& id) {
    for (const AchievementDef& a : m.All())
        if (a.id == id) return &a;
    ADD_FAILURE() << "no achievement " << id;
    return nullptr;
}

// Reads every statistic, not just the expected ones, so that a comparison also catches an event
// that feeds a counter it should not. The index is the number of the AchStat value.
std::array<double, game::kAchStatCount> Snapshot(const AchievementManager& m) {
    std::array<double, game::kAchStatCount> v{};
    for (int i = 0; i < game::kAchStatCount; ++i) v[i] = m.Value(static_cast<AchStat>(i));
    return v;
}

std::string Reached(const std::string& name) {
    return std::string(AchievementManager::kReachedToastOpen) + name + AchievementManager::kReachedToastClose;
}

// --- Counting ------------------------------------------------------------------------------

TEST(AchievementCountingTest, EventsFeedTheirStatistics) {
    test::ProgressScene g(WithCatalogue({}));
    g.StartPlaying();
    AchievementManager& m = g.Achievements();

    game::BuildingDefinition wall;
    wall.id = "wall_wood";
    wall.kind = game::BuildingKind::Wall;
    // The planter keeps its default kind, so it stands for a building that is not a wall and must
    // leave WallsBuilt alone.
    game::BuildingDefinition planter;
    planter.id = "planter";
    auto fish = [](ItemQuality q) {
        game::FishDefinition f;
        f.id = "fish";
        f.quality = q;
        return f;
    };
    // Quality counts cumulatively: a legendary fish adds to rare, epic and legend, an epic one to
    // rare and epic, and a common one to none of them.
    const game::FishDefinition common = fish(ItemQuality::Common), rare = fish(ItemQuality::Rare),
                               epic = fish(ItemQuality::Epic), legend = fish(ItemQuality::Legendary);

    struct Case {
        const char* what;
        // Decides whether a catch counts as dawn or night. Dawn includes 0.2 but no longer 0.3;
        // night begins at 0.8 and, as the row at 0.1 shows, carries on after midnight. The rows at
        // 0.5 count as neither.
        float timeOfDay;
        std::function<void()> raise;
        // The change each statistic should show; one that is not listed must not move at all.
        std::map<AchStat, double> gains;
    };
    // The rows share one scene and build on each other, so their order matters. The second wall
    // adds no distinct building because the first did, and the 5.0 fish raises the record by only
    // 1.5 because 3.5 was caught earlier.
    const Case cases[] = {
        {"rescue", 0.5f, [] { game::GameEvents::RaiseSurvivorRescued(); }, {{AchStat::SurvivorsRescued, 1}}},
        {"upgrade", 0.5f, [] { game::GameEvents::RaiseUpgradeBought(); }, {{AchStat::UpgradesBought, 1}}},
        {"first wall", 0.5f, [&] { game::GameEvents::RaiseBuildingPlaced(&wall); },
         {{AchStat::BuildingsPlaced, 1}, {AchStat::WallsBuilt, 1}, {AchStat::DistinctBuildings, 1}}},
        {"second wall", 0.5f, [&] { game::GameEvents::RaiseBuildingPlaced(&wall); },
         {{AchStat::BuildingsPlaced, 1}, {AchStat::WallsBuilt, 1}}},
        {"planter", 0.5f, [&] { game::GameEvents::RaiseBuildingPlaced(&planter); },
         {{AchStat::BuildingsPlaced, 1}, {AchStat::DistinctBuildings, 1}}},
        {"no building", 0.5f, [] { game::GameEvents::RaiseBuildingPlaced(nullptr); }, {}},
        {"legendary at noon", 0.5f, [&] { game::GameEvents::RaiseFishCaught(&legend, 3.5f); },
         {{AchStat::FishRare, 1}, {AchStat::FishEpic, 1}, {AchStat::FishLegend, 1}, {AchStat::HeaviestFish, 3.5}}},
        {"rare at dawn", 0.25f, [&] { game::GameEvents::RaiseFishCaught(&rare, 1.0f); },
         {{AchStat::FishRare, 1}, {AchStat::DawnFish, 1}}},
        {"common at night", 0.85f, [&] { game::GameEvents::RaiseFishCaught(&common, 0.4f); },
         {{AchStat::NightFish, 1}}},
        {"epic before dawn", 0.1f, [&] { game::GameEvents::RaiseFishCaught(&epic, 5.0f); },
         {{AchStat::FishRare, 1}, {AchStat::FishEpic, 1}, {AchStat::NightFish, 1}, {AchStat::HeaviestFish, 1.5}}},
        {"dawn starts at 0.2", 0.2f, [&] { game::GameEvents::RaiseFishCaught(&common, 1.0f); },
         {{AchStat::DawnFish, 1}}},
        {"night starts at 0.8", 0.8f, [&] { game::GameEvents::RaiseFishCaught(&common, 1.0f); },
         {{AchStat::NightFish, 1}}},
        {"day from 0.3", 0.3f, [&] { game::GameEvents::RaiseFishCaught(&common, 1.0f); }, {}},
        {"no fish", 0.1f, [] { game::GameEvents::RaiseFishCaught(nullptr, 9.0f); }, {}},
        {"direct add", 0.5f, [&] { m.Add(AchStat::FishSold, 4); }, {{AchStat::FishSold, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set straight in the save just before the event, with no frame in between that could move
        // the clock on.
        g.Hub().Save().timeOfDay = c.timeOfDay;
        const auto before = Snapshot(m);
        // No frame is stepped between the two snapshots, so counting has to happen inside the
        // event itself and not in a later update.
        c.raise();
        const auto after = Snapshot(m);
        for (int i = 0; i < game::kAchStatCount; ++i) {
            const auto it = c.gains.find(static_cast<AchStat>(i));
            EXPECT_DOUBLE_EQ(after[i] - before[i], it == c.gains.end() ? 0.0 : it->second) << "statistic " << i;
        }
    }
    // The save keeps each building id once, in the order of first placement. The repeated wall and
    // the null building add nothing.
    EXPECT_EQ(g.Hub().Save().achBuilt, (std::vector<std::string>{"wall_wood", "planter"}));
}

TEST(AchievementCountingTest, BankGainsCountFromTheTitleScreenOn) {
    test::ProgressScene g(WithCatalogue({}));
    g.StartToTitle();
    AchievementManager& m = g.Achievements();
    ASSERT_FALSE(g.Hub().Started());
    g.Hub().Bank().Add(ResourceType::Wood, 30);
    // Spending is not taken off: after +30 and -10 the statistic stays at 30, since it counts what
    // came in and not what is left.
    g.Hub().Bank().Add(ResourceType::Wood, -10);
    g.Hub().Bank().Add(ResourceType::Scrap, 4);
    g.Hub().Bank().Add(ResourceType::Food, 2.5);
    g.Hub().Bank().Add(ResourceType::Gold, 7);
    EXPECT_EQ(m.Value(AchStat::WoodCollected), 30);
    EXPECT_EQ(m.Value(AchStat::ScrapCollected), 4);
    EXPECT_EQ(m.Value(AchStat::FoodCollected), 2.5);
    EXPECT_EQ(m.Value(AchStat::GoldEarned), 7);
}

TEST(AchievementCountingTest, AddIgnoresBadCallsAndCountsOnlyAfterInit) {
    test::ProgressScene g(WithCatalogue({}));
    g.Start();  // Awake only: the hub has not initialised the manager yet
    AchievementManager& m = g.Achievements();
    // This gain is lost, not kept for later: the value is still 0 after the manager has been
    // initialised.
    m.Add(AchStat::FishSold, 5);
    EXPECT_EQ(m.Value(AchStat::FishSold), 0);
    g.Step();
    ASSERT_TRUE(m.Initialized());
    // Not-a-number and infinity are refused along with zero and negatives, since either would
    // spoil a running sum for good.
    for (double bad : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        m.Add(AchStat::FishSold, bad);
    // Numbers outside the enum on both sides must neither be counted nor reach past the counter
    // list; reading one gives 0.
    m.Add(static_cast<AchStat>(99), 1);
    m.Add(static_cast<AchStat>(-1), 1);
    EXPECT_EQ(m.Value(AchStat::FishSold), 0);
    EXPECT_EQ(m.Value(static_cast<AchStat>(99)), 0);
    m.Add(AchStat::FishSold, 1.5);
    EXPECT_EQ(m.Value(AchStat::FishSold), 1.5);
}

TEST(AchievementCountingTest, LiveStatisticsReadTheGame) {
    // These statistics are read from the save or the scene when asked for, so filling the save is
    // enough and no event is raised.
    test::ProgressScene g(WithCatalogue({}, [](SaveData& s) {
        s.itemsCaught = 12;
        s.raftLevel = 3;
        s.storySeen = {"a", "b"};
        // The levels are added up, 1 + 2 + 3 = 6, and not counted as three entries.
        s.upgradeLevels = {1, 2, 3};
        s.adsWatched = 4;
        s.sharksKilled = 5;
        s.piratesKilled = 6;
        s.dives = 7;
        s.relicsFound = 8;
        // Owned relics are counted by entry, giving 2, while relics found has its own counter of
        // 8. Fish work the same way below: 10 caught, but 3 records for the codex.
        s.relics = {{"r1", 1}, {"r2", 1}};
        s.expeditionsDone = 9;
        s.regionsVisited = {"x"};
        s.fishCaught = 10;
        s.fishRecords = {{"f1", 1, 1}, {"f2", 2, 1}, {"f3", 1, 1}};
        s.rods = {{"rod_bamboo", 1}, {"rod_carbon", 1}};
        s.techs = {"t1", "t2", "t3", "t4"};
    }));
    g.StartPlaying();
    const AchievementManager& m = g.Achievements();
    ASSERT_NE(g.Hub().RaftLink(), nullptr);
    ASSERT_NE(g.Hub().Survivors(), nullptr);
    // Tiles and population are compared with the running scene, because their numbers come from
    // the raft and the survivors and not from the values set above.
    const std::map<AchStat, double> expected = {
        {AchStat::ItemsCaught, 12}, {AchStat::Tiles, static_cast<double>(g.Hub().RaftLink()->TileCount())},         {AchStat::RaftLevel, 3},
        {AchStat::StoryChapters, 2}, {AchStat::UpgradeLevels, 6},  {AchStat::AdsWatched, 4},
        {AchStat::SharksKilled, 5},  {AchStat::PiratesKilled, 6},  {AchStat::Dives, 7},
        {AchStat::RelicsFound, 8},   {AchStat::RelicsOwned, 2},    {AchStat::Expeditions, 9},
        {AchStat::RegionsVisited, 1}, {AchStat::FishCaught, 10},   {AchStat::Codex, 3},
        {AchStat::RodsOwned, 2},     {AchStat::Techs, 4},
        {AchStat::Population, static_cast<double>(g.Hub().Survivors()->Count())},
    };
    for (const auto& [stat, value] : expected)
        EXPECT_EQ(m.Value(stat), value) << "statistic " << static_cast<int>(stat);
    // Habitability counts only once the colony is open.
    const game::SurvivorManager* survivors = g.Hub().Survivors();
    EXPECT_EQ(m.Value(AchStat::Habitability), survivors->ColonyUnlocked() ? survivors->Habitability() : 0);
}

TEST(AchievementCountingTest, PlayTimeRunsOnlyDuringGameplay) {
    test::ProgressScene g(WithCatalogue({}));
    g.StartToTitle();
    g.StepSeconds(30);
    EXPECT_EQ(g.Achievements().Value(AchStat::PlayMinutes), 0);
    g.Hub().BeginGame();
    g.StepSeconds(90);
    // 90 s of play are 1.5 minutes. The tolerance is one second, written in minutes, and the 30 s
    // on the title screen must not be part of the result.
    EXPECT_NEAR(g.Achievements().Value(AchStat::PlayMinutes), 1.5, 1.0 / 60.0);
}

// --- Reaching ------------------------------------------------------------------------------

TEST(AchievementReachTest, TheFirstCheckSummarisesThenEachGetsASpacedToast) {
    // Three caught items meet caught_1, caught_2 and caught_3 before play starts, which is the
    // case the summary toast is for.
    test::ProgressScene g(WithCatalogue(Catalogue(), [](SaveData& s) { s.itemsCaught = 3; }));
    g.StartPlaying();
    AchievementManager& m = g.Achievements();
    int changed = 0;
    // Subscribed before the first check so that its event is counted: three achievements reached
    // together raise a single change.
    m.Changed.Add([&] { ++changed; });
    g.Step();  // the first gameplay frame runs the first check

    ASSERT_EQ(g.TrophyToasts().size(), 1u);
    EXPECT_EQ(g.TrophyToasts()[0].message, "<sprite name=\"trophy\"> 你已经达成了 3 个成就，快去领取奖励！");
    EXPECT_FLOAT_EQ(g.TrophyToasts()[0].duration, 3);
    EXPECT_EQ(m.DoneCount(), 3);
    EXPECT_EQ(m.ClaimableCount(), 3);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(g.Hub().Save().achDone, (std::vector<std::string>{"caught_1", "caught_2", "caught_3"}));
    g.StepSeconds(5);
    EXPECT_EQ(g.TrophyToasts().size(), 1u) << "no per-achievement toast for what the save already met";

    // Two reached at once: each its own toast, spaced out.
    game::GameEvents::RaiseSurvivorRescued();
    EXPECT_FALSE(m.IsDone(Find(m, "rescued_1"))) << "checks are batched";
    std::vector<double> shownAt;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        // The test steps frame by frame to note when each toast appears. Two toasts in the same
        // frame would leave only one entry here and fail the size check below.
        const size_t before = g.TrophyToasts().size();
        g.Step();
        if (g.TrophyToasts().size() > before) shownAt.push_back(engine::Time::UnscaledTime());
    }
    ASSERT_EQ(shownAt.size(), 2u);
    // The toasts must be at least 2.2 s apart; the millisecond taken off allows for rounding in
    // the clock.
    EXPECT_GE(shownAt[1] - shownAt[0], 2.2 - 1e-3);
    EXPECT_EQ(g.TrophyToasts()[1].message, Reached("成就rescued_1"));
    EXPECT_EQ(g.TrophyToasts()[2].message, Reached("成就rescued_1b"));
    EXPECT_FLOAT_EQ(g.TrophyToasts()[1].duration, 2.0f);
    // Three from the first check plus the two rescues; nothing has been claimed yet.
    EXPECT_EQ(m.ClaimableCount(), 5);
}

TEST(AchievementReachTest, AHurriedCheckRunsWithinAFewFrames) {
    test::ProgressScene g(WithCatalogue(Catalogue()));
    g.StartPlaying();
    AchievementManager& m = g.Achievements();
    g.Step();  // first check; the next is 1.5 s away
    m.Add(AchStat::FishSold, 100);
    // A gain pulls the next check forward but does not run it at once: 0.1 s after the gain it has
    // not happened, by 0.2 s it has, long before the regular 1.5 s.
    g.StepSeconds(0.1f);
    EXPECT_FALSE(m.IsDone(Find(m, "sold_100")));
    g.StepSeconds(0.1f);
    EXPECT_TRUE(m.IsDone(Find(m, "sold_100")));
}

TEST(AchievementReachTest, ToastsWaitWhileHeldButReachingDoesNot) {
    test::ProgressScene g(WithCatalogue(Catalogue()));
    g.StartPlaying();
    AchievementManager& m = g.Achievements();
    bool cutscene = true;
    // The hold is a condition that is asked again as time passes, so changing the variable is
    // enough to release the toasts.
    m.AddToastHold([&] { return cutscene; });
    g.Step();
    game::GameEvents::RaiseSurvivorRescued();
    g.StepSeconds(5);
    EXPECT_TRUE(m.IsDone(Find(m, "rescued_1")));
    // Both rescue achievements were reached during the hold and wait in the queue; none is
    // dropped.
    EXPECT_EQ(m.QueuedToasts(), 2u);
    EXPECT_TRUE(g.TrophyToasts().empty());
    cutscene = false;
    // A single frame after the release shows only the first toast. The second still has to keep
    // its distance.
    g.Step();
    ASSERT_EQ(g.TrophyToasts().size(), 1u);
    EXPECT_EQ(g.TrophyToasts()[0].message, Reached("成就rescued_1"));
}

TEST(AchievementReachTest, ATargetIsReachedWithinRoundingNoise) {
    struct Case {
        double value;
        bool reached;
    };
    // 99.9999995 is short by 0.0000005 and counts as reached, while 99.9999 is short by 0.0001 and
    // does not, so the tolerance lies between the two.
    for (const Case c : {Case{99.9999995, true}, Case{100, true}, Case{99.9999, false}}) {
        SCOPED_TRACE(c.value);
        test::ProgressScene g(WithCatalogue({Ach("hundred", AchStat::ItemsCaught, 100)},
                                            [c](SaveData& s) { s.itemsCaught = c.value; }));
        g.StartPlaying();
        g.Step();
        AchievementManager& m = g.Achievements();
        EXPECT_EQ(m.IsDone(Find(m, "hundred")), c.reached);
        // 99.9999 / 100 = 0.999999; progress is not rounded up to full for a target that has been
        // missed.
        const float expected = c.reached ? 1.0f : 0.999999f;
        EXPECT_NEAR(m.Progress01(Find(m, "hundred")), expected, 1e-6);
    }
}

TEST(AchievementReachTest, WithoutACatalogueOnlyCounting) {
    test::ProgressScene g(WithCatalogue({}));
    g.StartPlaying();
    // Time runs before and after the gain, so both the first check and the one the gain hurries
    // along meet an empty catalogue.
    g.StepSeconds(3);
    AchievementManager& m = g.Achievements();
    m.Add(AchStat::FishSold, 3);
    g.StepSeconds(3);
    EXPECT_EQ(m.Total(), 0);
    EXPECT_EQ(m.DoneCount(), 0);
    EXPECT_EQ(m.ClaimAll(), 0);
    EXPECT_EQ(m.Value(AchStat::FishSold), 3);
    EXPECT_TRUE(g.TrophyToasts().empty());
}

// --- Claiming --------------------------------------------------------------------------------

class AchievementClaimTest : public ::testing::Test {
protected:
    // One caught item reaches five of the six, each with a different kind of reward. The sixth
    // needs 50 fish sold and stays open for the refusals. The entry with the unknown item also
    // carries gold, to show that the rest of its reward is still paid.
    AchievementClaimTest()
        : g_(WithCatalogue(
              {
                  Ach("wood", AchStat::ItemsCaught, 1, Cost(10, 0, 0, 0)),
                  Ach("tech", AchStat::ItemsCaught, 1, {}, 5),
                  Ach("bottle", AchStat::ItemsCaught, 1, {}, 0, "message_bottle", 3),
                  Ach("rod", AchStat::ItemsCaught, 1, {}, 0, "rod_lucky", 2),
                  Ach("ghost_item", AchStat::ItemsCaught, 1, Cost(0, 0, 0, 4), 0, "no_such_item", 2),
                  Ach("open", AchStat::FishSold, 50, Cost(0, 0, 0, 99)),
              },
              [](SaveData& s) { s.itemsCaught = 1; })) {}

    // The step runs the first check, without which nothing could be claimed. A failed assertion
    // here keeps the test body from running on a wrong start.
    void SetUp() override {
        g_.StartPlaying();
        g_.Step();
        ASSERT_EQ(M().ClaimableCount(), 5);
    }
    AchievementManager& M() { return g_.Achievements(); }
    const AchievementDef* A(const std::string& id) { return Find(M(), id); }
    double Wood() { return g_.Hub().Bank().Get(ResourceType::Wood); }

    test::ProgressScene g_;
};

TEST_F(AchievementClaimTest, ClaimPaysTimesTheMultiplierAndSaves) {
    int changed = 0;
    M().Changed.Add([&] { ++changed; });
    const double wood = Wood();
    const double collected = M().Value(AchStat::WoodCollected);
    // Clears the way so that a file found afterwards can only come from the claim.
    g_.ForgetSaveFile();

    EXPECT_TRUE(M().Claim(A("wood"), 2));
    // 10 wood times the multiplier of 2.
    EXPECT_EQ(Wood(), wood + 20);
    EXPECT_EQ(M().Value(AchStat::WoodCollected), collected) << "rewards are not collected resources";
    EXPECT_TRUE(M().IsClaimed(A("wood")));
    EXPECT_EQ(M().ClaimableCount(), 4);
    EXPECT_EQ(changed, 1);
    auto file = g_.ReadSaveFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->achClaimed, std::vector<std::string>{"wood"});
    // Removed again so that the refused claims below can be shown to write no file.
    g_.ForgetSaveFile();

    // Twice, unreached or with a broken multiplier: refused, nothing paid.
    EXPECT_FALSE(M().Claim(A("wood"), 1));
    EXPECT_FALSE(M().Claim(A("open"), 1));
    EXPECT_FALSE(M().Claim(nullptr, 1));
    // Tried on an achievement that is reached and unclaimed, so the multiplier is the only reason
    // left to refuse. Not-a-number has to be caught too, although it compares false with
    // everything.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_FALSE(M().Claim(A("tech"), bad));
    EXPECT_EQ(Wood(), wood + 20);
    EXPECT_FALSE(M().IsClaimed(A("tech")));
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(g_.SaveFileExists());
}

TEST_F(AchievementClaimTest, RewardsOfPointsItemsAndRods) {
    const double points = g_.Hub().Save().tech;
    const double earned = M().Value(AchStat::TechEarned);
    ASSERT_TRUE(M().Claim(A("tech"), 2));
    // 5 points times 2. They go to the balance in the save, but not to the statistic of earned
    // points.
    EXPECT_EQ(g_.Hub().Save().tech, points + 10);
    EXPECT_EQ(M().Value(AchStat::TechEarned), earned) << "reward points are not earned points";

    const int bottles = g_.Hub().Inventory().Count("message_bottle");
    ASSERT_TRUE(M().Claim(A("bottle"), 0.5f));  // 1.5 rounds to 2
    EXPECT_EQ(g_.Hub().Inventory().Count("message_bottle"), bottles + 2);

    // The reward names two rods, yet a rod is owned or not, so the inventory must list it once.
    ASSERT_TRUE(M().Claim(A("rod"), 1));
    EXPECT_TRUE(g_.Hub().Inventory().HasRod("rod_lucky"));
    const auto& rods = g_.Hub().Inventory().Rods();
    EXPECT_EQ(std::count_if(rods.begin(), rods.end(), [](const auto& r) { return r.id == "rod_lucky"; }), 1);

    // An item no catalogue holds pays nothing and is not shown.
    EXPECT_EQ(M().Item(A("ghost_item")), nullptr);
    // An unknown item would show up as a new stack, so the number of stacks is compared.
    const size_t stacks = g_.Hub().Save().items.size();
    const double gold = g_.Hub().Bank().Get(ResourceType::Gold);
    // The claim still succeeds and pays its 4 gold; a missing item does not block the rest of the
    // reward.
    ASSERT_TRUE(M().Claim(A("ghost_item"), 1));
    EXPECT_EQ(g_.Hub().Save().items.size(), stacks);
    EXPECT_EQ(g_.Hub().Bank().Get(ResourceType::Gold), gold + 4);
}

TEST_F(AchievementClaimTest, ClaimAllTakesEveryClaimableAndSavesOnce) {
    int changed = 0;
    M().Changed.Add([&] { ++changed; });
    // Claimed beforehand so that ClaimAll has something to skip: four of the five reached ones
    // remain.
    ASSERT_TRUE(M().Claim(A("wood"), 1));
    g_.ForgetSaveFile();
    const double wood = Wood();
    // Reset after the single claim, so the count below covers ClaimAll alone, which raises one
    // event for four claims.
    changed = 0;

    EXPECT_EQ(M().ClaimAll(), 4);
    EXPECT_EQ(M().ClaimableCount(), 0);
    EXPECT_EQ(Wood(), wood) << "an already claimed reward is not paid again";
    EXPECT_FALSE(M().IsClaimed(A("open")));
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(g_.SaveFileExists());

    // Nothing left: no claim, no event, no save.
    g_.ForgetSaveFile();
    EXPECT_EQ(M().ClaimAll(), 0);
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(g_.SaveFileExists());
}

TEST_F(AchievementClaimTest, RewardTextListsWhatAClaimWouldPay) {
    struct Case {
        const char* id;
        float mul;
        std::string text;
    };
    // The text has to show the amounts after multiplying and rounding: 3 bottles at 2 give 6, at
    // 0.5 they give 1.5 and so 2. The unknown item is left out and only its gold is listed.
    const Case cases[] = {
        {"wood", 2, game::NumberFormat::CostText(Cost(20, 0, 0, 0))},
        {"tech", 3, "<sprite name=\"tech\">" + game::NumberFormat::Short(15)},
        {"bottle", 2, "<color=#DBE0E5>漂流瓶</color>×6"},
        {"bottle", 0.5f, "<color=#DBE0E5>漂流瓶</color>×2"},
        {"ghost_item", 1, game::NumberFormat::CostText(Cost(0, 0, 0, 4))},
    };
    for (const Case& c : cases) EXPECT_EQ(M().RewardText(A(c.id), c.mul), c.text) << c.id << " × " << c.mul;

    // Every part at once, two spaces apart.
    AchievementDef all = Ach("all", AchStat::ItemsCaught, 1, Cost(3, 0, 0, 1), 2, "message_bottle", 1);
    // Halves round differently by kind. Resources go up, 3 × 2.5 = 7.5 to 8 and 1 × 2.5 = 2.5 to
    // 3, while the item count of 2.5 becomes 2. Together with 1.5 becoming 2 above, this fits
    // rounding halves to the even number. The definition is not in the catalogue, so the text
    // depends only on what is passed in.
    EXPECT_EQ(M().RewardText(&all, 2.5f), game::NumberFormat::CostText(Cost(8, 0, 0, 3)) +
                                              "  <sprite name=\"tech\">5  <color=#DBE0E5>漂流瓶</color>×2");
    EXPECT_EQ(M().RewardText(nullptr, 1), "");
}

// --- Across an app restart -------------------------------------------------------------------

TEST(AchievementPersistenceTest, CountersAndSetsSurviveARestart) {
    // Kept outside the block because the first scene must be gone before the second starts; only
    // the file and its closing time pass between them.
    std::optional<SaveData> file;
    int64_t closedAt = 0;
    {
        test::ProgressScene a(WithCatalogue(Catalogue(), [](SaveData& s) { s.itemsCaught = 1; }));
        a.StartPlaying();
        a.Step();
        AchievementManager& m = a.Achievements();
        ASSERT_TRUE(m.Claim(Find(m, "caught_1"), 1));
        a.Hub().Bank().Add(ResourceType::Gold, 40);
        // 60 stays below the target of 100, so sold_100 is still open at the restart and can be
        // reached in the second scene.
        m.Add(AchStat::FishSold, 60);
        // Quit at once: counters since the last check still reach the file.
        a.Quit();
        closedAt = a.WallClock();
        file = a.ReadSaveFile();
    }
    ASSERT_TRUE(file);
    // The file holds a slot for every statistic, including those that never counted anything.
    ASSERT_EQ(file->achStats.size(), static_cast<size_t>(game::kAchStatCount));
    EXPECT_EQ(file->achStats[static_cast<int>(AchStat::FishSold)], 60);
    EXPECT_EQ(file->achStats[static_cast<int>(AchStat::GoldEarned)], 40);
    EXPECT_EQ(file->achDone, std::vector<std::string>{"caught_1"});
    EXPECT_EQ(file->achClaimed, std::vector<std::string>{"caught_1"});

    test::ProgressScene b(WithCatalogue(Catalogue()));
    // Written before the start, since the scene loads its save while starting. The closing time
    // goes along with it.
    b.WriteSaveFile(*file, closedAt);
    b.StartPlaying();
    b.Step();
    AchievementManager& m = b.Achievements();
    EXPECT_EQ(m.Value(AchStat::FishSold), 60);
    EXPECT_EQ(m.Value(AchStat::GoldEarned), 40);
    EXPECT_TRUE(m.IsDone(Find(m, "caught_1")));
    EXPECT_TRUE(m.IsClaimed(Find(m, "caught_1")));
    EXPECT_EQ(m.ClaimableCount(), 0);
    EXPECT_TRUE(b.TrophyToasts().empty()) << "nothing new was reached";
    // 60 from the first run plus 40 now make exactly 100, which shows that the loaded counter
    // carries on and does not start over. Half a second is enough for the hurried check.
    m.Add(AchStat::FishSold, 40);
    b.StepSeconds(0.5f);
    EXPECT_TRUE(m.IsDone(Find(m, "sold_100")));
}

TEST(AchievementPersistenceTest, AShortListWithABrokenCounterLoads) {
    // Only three entries, one of them negative. The broken one is set to 0, its neighbour keeps
    // its 3, and the list is filled up to full length.
    test::ProgressScene g(WithCatalogue({}, [](SaveData& s) { s.achStats = {1, -5, 3}; }));
    g.StartPlaying();
    g.Step();
    AchievementManager& m = g.Achievements();
    EXPECT_EQ(m.Value(AchStat::WoodCollected), 0) << "a negative counter starts again from 0";
    EXPECT_EQ(m.Value(AchStat::ScrapCollected), 3);
    EXPECT_EQ(g.Hub().Save().achStats.size(), static_cast<size_t>(game::kAchStatCount));
    EXPECT_EQ(g.Hub().Save().achStats[1], 0);
}

TEST(AchievementPersistenceTest, EntriesOfANewerBuildAreKept) {
    test::ProgressScene g(WithCatalogue({}, [](SaveData& s) {
        // Relies on kAchStatCount being below 45, so that the last slot lies beyond the statistics
        // this build knows. Such slots must be carried along unchanged and not cut off.
        s.achStats.assign(45, 0);
        s.achStats[static_cast<int>(AchStat::FishSold)] = 2;
        s.achStats[44] = 77;
    }));
    g.StartPlaying();
    g.Achievements().Add(AchStat::FishSold, 1);
    // Gives the manager time for its checks, after which the save must hold 2 + 1 = 3 and still
    // have all 45 entries.
    g.StepSeconds(2);
    ASSERT_EQ(g.Hub().Save().achStats.size(), 45u);
    EXPECT_EQ(g.Hub().Save().achStats[static_cast<int>(AchStat::FishSold)], 3);
    EXPECT_EQ(g.Hub().Save().achStats[44], 77);
}

}  // namespace
