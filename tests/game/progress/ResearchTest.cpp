// Research: starting (payment, duration, refusals), completion on the wall
// clock (also across an app restart), the feature flags and grants.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "Core/AchievementManager.h"
#include "Core/GameEvents.h"
#include "Core/GameManager.h"
#include "Core/Inventory.h"
#include "Core/ResearchManager.h"
#include "Data/BuildingDefinition.h"
#include "Data/TechDefinition.h"
#include "ProgressScene.h"

using game::AchStat;
using game::Cost;
using game::GameConfig;
using game::ResearchManager;
using game::SaveData;
using game::TechDefinition;
using game::TechFeature;

namespace {

// A small tree added next to the authored one:
//   alpha (level 1, 5 points, 10 wood, 60 s, Layer2)
//   beta  (after alpha, level 2, 10 points, 5 scrap, 2 message bottles, Layer3)
//   gamma (after beta, level 3)
//   slow  (level 1, free, 30 minutes, Sonar)
void AddTestTechs(GameConfig& c) {
    // Adds a tech with the common defaults and returns a raw pointer for further edits. The
    // config's list shares ownership, so the pointer stays valid while the entry is in it, and
    // later techs can name it as a prerequisite.
    auto make = [&c](const std::string& id, const std::string& name) {
        auto t = std::make_shared<TechDefinition>();
        t->id = id;
        t->displayName = name;
        t->unlockText = name + "已解锁";
        t->requiredRaftLevel = 1;
        c.techs.push_back(t);
        return t.get();
    };
    TechDefinition* alpha = make("t_alpha", "甲术");
    alpha->techCost = 5;
    // Wood is the first argument and scrap the second, which is why beta's 5 scrap reads Cost(0,
    // 5, 0, 0).
    alpha->resources = Cost(10, 0, 0, 0);
    alpha->researchSeconds = 60;
    alpha->features = TechFeature::Layer2;

    TechDefinition* beta = make("t_beta", "乙术");
    beta->prerequisites = {nullptr, alpha};  // a none entry is ignored
    beta->requiredRaftLevel = 2;
    beta->techCost = 10;
    beta->resources = Cost(0, 5, 0, 0);
    beta->items = {{c.GetAnyItem("message_bottle"), 2}};
    beta->researchSeconds = 120;
    beta->features = TechFeature::Layer3;

    TechDefinition* gamma = make("t_gamma", "丙术");
    gamma->prerequisites = {beta};
    gamma->requiredRaftLevel = 3;

    TechDefinition* slow = make("t_slow", "慢术");
    slow->researchSeconds = 1800;
    slow->features = TechFeature::Sonar;
}

// Level 2, plenty of points, resources and bottles.
void RichSave(SaveData& s) {
    s.raftLevel = 2;
    // Covers alpha and beta together, with 100 - 5 - 10 = 85 points left over.
    s.tech = 100;
}

class ResearchTest : public ::testing::Test {
protected:
    explicit ResearchTest(float workerSpeed = 0)
        : g_({.configure = AddTestTechs, .workerSpeed = workerSpeed, .prepareSave = RichSave}) {}

    // The save edit only sets level and points; stock is added once the game runs. Tests compare
    // bank amounts with earlier readings, but they expect exact bottle counts, so the five bottles
    // matter: beta takes 2 and leaves 3.
    void SetUp() override {
        g_.StartPlaying();
        g_.Hub().Bank().Add(Cost(500, 500, 500, 500));
        g_.Hub().Inventory().Add(Bottle(), 5);
    }

    const TechDefinition* Tech(const std::string& id) { return g_.Hub().Config().GetTech(id); }
    const game::ItemDefinition* Bottle() { return g_.Hub().Config().GetAnyItem("message_bottle"); }
    ResearchManager& R() { return g_.Research(); }
    SaveData& Save() { return g_.Hub().Save(); }
    // Researches a tech through the clock (start, wait, one frame).
    void Research(const std::string& id) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the message
        // carries the tech and its block reason.
        ASSERT_TRUE(R().TryStart(Tech(id))) << id << ": " << R().BlockReason(Tech(id)).value_or("");
        R().FinishNow();
        g_.Step();
        ASSERT_TRUE(R().IsResearched(id));
    }

    test::ProgressScene g_;
};

TEST_F(ResearchTest, StartPaysEverythingAndSavesTheEndTime) {
    int techChanged = 0;
    game::GameEvents::TechChanged.Add([&] { ++techChanged; });
    Research("t_alpha");
    // Beta needs alpha, so alpha runs first and the baselines are read after its payment. The
    // differences below are then beta's cost alone.
    const double wood = g_.Hub().Bank().Get(game::ResourceType::Wood);
    const double scrap = g_.Hub().Bank().Get(game::ResourceType::Scrap);
    const double points = R().Points();
    g_.ForgetSaveFile();
    // Alpha's run has also raised the event; from here on only beta's start is counted.
    techChanged = 0;

    ASSERT_TRUE(R().TryStart(Tech("t_beta")));
    EXPECT_EQ(R().Points(), points - 10);
    EXPECT_EQ(g_.Hub().Bank().Get(game::ResourceType::Scrap), scrap - 5);
    EXPECT_EQ(g_.Hub().Bank().Get(game::ResourceType::Wood), wood);
    EXPECT_EQ(g_.Hub().Inventory().Count("message_bottle"), 3);
    EXPECT_EQ(Save().researching, "t_beta");
    EXPECT_EQ(Save().researchEndUnix, g_.WallClock() + 120);
    EXPECT_EQ(R().Current(), Tech("t_beta"));
    EXPECT_FLOAT_EQ(R().Remaining(), 120);
    EXPECT_FLOAT_EQ(R().Progress01(), 0);
    EXPECT_EQ(techChanged, 1);
    // A save point: the running research is in the file at once.
    auto file = g_.ReadSaveFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->researching, "t_beta");
    EXPECT_EQ(file->researchEndUnix, g_.WallClock() + 120);

    // No frame is stepped here: remaining time and progress come from the clock when asked. After
    // 30 of 120 seconds, 90 are left and the bar is at 30 / 120 = 0.25.
    g_.AdvanceWallClock(30);
    EXPECT_FLOAT_EQ(R().Remaining(), 90);
    EXPECT_FLOAT_EQ(R().Progress01(), 0.25f);
}

TEST_F(ResearchTest, RefusalsGiveTheFirstReasonAndSpendNothing) {
    struct Case {
        const char* what;
        std::function<void(test::ProgressScene&)> arrange;
        const char* tech;
        std::optional<std::string> reason;
    };
    // The cases also fix the order of the checks. At level 2 gamma lacks both its level and beta,
    // and the level is reported; raising the level to 3 brings out the missing prerequisite.
    // Likewise beta at level 1 names the level although alpha is not researched either. With 4.5
    // points against a price of 5, the fraction must not be rounded up.
    const Case cases[] = {
        {"startable", [](test::ProgressScene&) {}, "t_alpha", std::nullopt},
        {"level before prerequisite", [](test::ProgressScene&) {}, "t_gamma", "需要木筏 Lv.3"},
        {"missing prerequisite", [](test::ProgressScene& g) { g.Hub().Save().raftLevel = 3; }, "t_gamma",
         "需要先研究「乙术」"},
        {"level too low", [](test::ProgressScene& g) { g.Hub().Save().raftLevel = 1; }, "t_beta", "需要木筏 Lv.2"},
        {"points short", [](test::ProgressScene& g) { g.Hub().Save().tech = 4.5; }, "t_alpha", "科技值不足"},
        {"resources short",
         [](test::ProgressScene& g) { g.Hub().Bank().Add(game::ResourceType::Wood, -1e9); }, "t_alpha", "资源不足"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SaveData before = Save();
        c.arrange(g_);
        // Taken after arrange, because a case may itself change the points; a refused start has to
        // leave that arranged value alone.
        const SaveData arranged = Save();
        const Cost bank = g_.Hub().Bank().ToCost();
        EXPECT_EQ(R().BlockReason(Tech(c.tech)), c.reason);
        // The startable case is only queried, never started. A running research would block the
        // cases after it.
        if (c.reason) {
            EXPECT_FALSE(R().TryStart(Tech(c.tech)));
            EXPECT_EQ(g_.Hub().Bank().ToCost(), bank);
            EXPECT_EQ(Save().tech, arranged.tech);
            EXPECT_EQ(Save().researching, "");
        }
        // Put the scene back for the next case.
        Save().raftLevel = before.raftLevel;
        Save().tech = before.tech;
        g_.Hub().Bank().Add(game::ResourceType::Wood, 500);
    }
    EXPECT_FALSE(R().TryStart(nullptr));
    // Null gets a reason rather than nullopt, since nullopt means the tech can start.
    EXPECT_EQ(R().BlockReason(nullptr), ResearchManager::kCannotStart);
}

TEST_F(ResearchTest, ReasonsOnceStartedOrDone) {
    ASSERT_TRUE(R().TryStart(Tech("t_alpha")));
    EXPECT_EQ(R().BlockReason(Tech("t_alpha")), "研究中");
    // The slow tech is free, level 1 and without prerequisites, so the running research is the
    // only thing that can block it.
    EXPECT_EQ(R().BlockReason(Tech("t_slow")), "已有研究进行中");
    EXPECT_FALSE(R().TryStart(Tech("t_slow")));
    R().FinishNow();
    g_.Step();
    EXPECT_EQ(R().BlockReason(Tech("t_alpha")), "已完成");
    EXPECT_FALSE(R().TryStart(Tech("t_alpha")));

    // Beta needs two bottles: with one left the first missing item is named.
    g_.Hub().Inventory().Add(Bottle(), -4);
    // Level, prerequisite, points and resources are all met by now, which leaves the bottles (5 -
    // 4 = 1, two needed) as the reason.
    EXPECT_EQ(R().BlockReason(Tech("t_beta")), "缺少" + Bottle()->displayName);
    // The bank could pay beta's scrap, so an unchanged balance shows that nothing is taken before
    // the items are checked too.
    const Cost bank = g_.Hub().Bank().ToCost();
    EXPECT_FALSE(R().TryStart(Tech("t_beta")));
    EXPECT_EQ(g_.Hub().Bank().ToCost(), bank);
    EXPECT_EQ(g_.Hub().Inventory().Count("message_bottle"), 1);
}

TEST_F(ResearchTest, CompletesWhenTheWallClockPassesTheEnd) {
    const TechDefinition* alpha = Tech("t_alpha");
    std::vector<const TechDefinition*> completed;
    R().Completed.Add([&](const TechDefinition* t) { completed.push_back(t); });
    ASSERT_TRUE(R().TryStart(alpha));
    // Starting wrote a save of its own. With that file gone, a file found later must come from the
    // completion.
    g_.ForgetSaveFile();

    // One second short of alpha's 60: frames alone neither finish the research nor write a save.
    g_.AdvanceWallClock(59);
    g_.Step(5);
    EXPECT_FALSE(g_.SaveFileExists());
    EXPECT_FALSE(R().IsResearched(alpha));
    EXPECT_FALSE(R().Has(TechFeature::Layer2));

    // The clock now equals the end time exactly, and that already counts as finished.
    g_.AdvanceWallClock(1);
    g_.Step();
    EXPECT_TRUE(R().IsResearched(alpha));
    EXPECT_EQ(Save().researching, "");
    EXPECT_EQ(R().Current(), nullptr);
    EXPECT_EQ(R().Remaining(), 0);
    EXPECT_EQ(R().Progress01(), 0);
    EXPECT_TRUE(R().Has(TechFeature::Layer2));
    EXPECT_EQ(completed, std::vector<const TechDefinition*>{alpha});
    ASSERT_EQ(g_.UI().banners.size(), 1u);
    EXPECT_EQ(g_.UI().banners[0].title, "研究完成！");
    // Display name, then the unlock text in smaller type, both as set in AddTestTechs.
    EXPECT_EQ(g_.UI().banners[0].subtitle, "甲术\n<size=70%>甲术已解锁</size>");
    EXPECT_EQ(g_.UI().banners[0].style, game::BannerStyle::LevelUp);
    auto file = g_.ReadSaveFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->techs, std::vector<std::string>{"t_alpha"});
    EXPECT_EQ(file->researching, "");

    // Completed once only.
    g_.Step(3);
    EXPECT_EQ(completed.size(), 1u);
    EXPECT_EQ(Save().techs.size(), 1u);
}

TEST_F(ResearchTest, FinishNowCompletesOnTheNextFrame) {
    R().FinishNow();  // idle: nothing to finish
    EXPECT_EQ(Save().researching, "");
    ASSERT_TRUE(R().TryStart(Tech("t_slow")));
    // The clock stands still in this test. FinishNow itself brings the 1800 seconds down to zero,
    // but the tech is recorded and its feature switched on only by the next frame.
    R().FinishNow();
    EXPECT_EQ(R().Remaining(), 0);
    EXPECT_FALSE(R().IsResearched("t_slow"));
    g_.Step();
    EXPECT_TRUE(R().IsResearched("t_slow"));
    EXPECT_TRUE(R().Has(TechFeature::Sonar));
}

TEST_F(ResearchTest, FeatureFlagsNeedEveryBit) {
    EXPECT_TRUE(R().Has(TechFeature::None));
    EXPECT_FALSE(R().Has(TechFeature::Layer2));
    Research("t_alpha");
    EXPECT_TRUE(R().Has(TechFeature::Layer2));
    // A combined query asks for all its bits at once, so holding Layer2 alone is not enough.
    EXPECT_FALSE(R().Has(TechFeature::Layer2 | TechFeature::Layer3));
    Research("t_beta");
    EXPECT_TRUE(R().Has(TechFeature::Layer2 | TechFeature::Layer3));
    EXPECT_FALSE(R().Has(TechFeature::Layer2 | TechFeature::Sonar));
    // Ids that no longer name a tech add nothing; a list changed elsewhere
    // (a loaded save) is picked up.
    Save().techs.push_back("t_removed_long_ago");
    Save().techs.push_back("t_slow");
    EXPECT_TRUE(R().Has(TechFeature::Sonar));
}

TEST_F(ResearchTest, PrerequisitesAndBuildingAvailability) {
    EXPECT_TRUE(R().PrerequisitesMet(Tech("t_alpha")));
    EXPECT_FALSE(R().PrerequisitesMet(Tech("t_beta")));
    EXPECT_FALSE(R().PrerequisitesMet(nullptr));
    Research("t_alpha");
    EXPECT_TRUE(R().PrerequisitesMet(Tech("t_beta")));
    // Alpha stays researched, yet the answer turns false: PrerequisitesMet also checks the raft
    // level, and beta needs 2.
    Save().raftLevel = 1;
    EXPECT_FALSE(R().PrerequisitesMet(Tech("t_beta")));

    // Without a required tech a building is available from the start, whereas a null building
    // never is.
    game::BuildingDefinition open;
    game::BuildingDefinition locked;
    locked.requiredTech = Tech("t_slow");
    EXPECT_TRUE(R().BuildingAvailable(&open));
    EXPECT_FALSE(R().BuildingAvailable(&locked));
    EXPECT_FALSE(R().BuildingAvailable(nullptr));
    R().Grant(Tech("t_slow"));
    EXPECT_TRUE(R().BuildingAvailable(&locked));
}

TEST_F(ResearchTest, GrantCompletesQuietly) {
    int techChanged = 0;
    game::GameEvents::TechChanged.Add([&] { ++techChanged; });
    g_.ForgetSaveFile();
    // The repeated grant and the null one must change nothing, hence one list entry and one event
    // below.
    R().Grant(Tech("t_slow"));
    R().Grant(Tech("t_slow"));
    R().Grant(nullptr);
    EXPECT_EQ(Save().techs, std::vector<std::string>{"t_slow"});
    EXPECT_TRUE(R().Has(TechFeature::Sonar));
    EXPECT_EQ(techChanged, 1);
    EXPECT_TRUE(g_.UI().banners.empty());
    // Unlike a completed run, a grant is no save point; the tech reaches the file only with a
    // later save.
    EXPECT_FALSE(g_.SaveFileExists());
}

TEST_F(ResearchTest, ARunningIdThatNoLongerResolvesNeverCompletes) {
    Save().researching = "t_vanished";
    // The end lies 10 seconds in the past, so an id that still named a tech would complete on the
    // first frame.
    Save().researchEndUnix = g_.WallClock() - 10;
    EXPECT_EQ(R().Current(), nullptr);
    EXPECT_EQ(R().Remaining(), 0);
    EXPECT_EQ(R().Progress01(), 0);
    g_.Step(3);
    // The unknown id is left in the save instead of being cleared, and no tech is added for it.
    EXPECT_EQ(Save().researching, "t_vanished");
    EXPECT_TRUE(Save().techs.empty());
    // It reads as no research, so another one may start.
    EXPECT_EQ(R().BlockReason(Tech("t_alpha")), std::nullopt);
}

TEST_F(ResearchTest, PointsCountAsEarnedAndBadAmountsAreIgnored) {
    const double before = R().Points();
    const double earned = g_.Achievements().Value(AchStat::TechEarned);
    R().AddPoints(2.5);
    // Exact comparison works because 2.5 has an exact binary form, as does its sum with the points
    // here.
    EXPECT_EQ(R().Points(), before + 2.5);
    EXPECT_EQ(g_.Achievements().Value(AchStat::TechEarned), earned + 2.5);
    // One NaN or infinity added to the balance would stay in it for good, since no later sum
    // brings back a finite number.
    for (double bad : {0.0, -3.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        R().AddPoints(bad);
    EXPECT_EQ(R().Points(), before + 2.5);
}

TEST_F(ResearchTest, UnlockedFromTheConfiguredLevel) {
    const int level = g_.Hub().Config().researchUnlockLevel;
    // Checks both sides of the boundary: one level below is locked, the configured level itself is
    // unlocked.
    Save().raftLevel = level - 1;
    EXPECT_FALSE(R().Unlocked());
    Save().raftLevel = level;
    EXPECT_TRUE(R().Unlocked());
}

// --- Worker-speed bonus --------------------------------------------------------------

struct DurationCase {
    float bonus;
    int64_t seconds;
    // Progress is measured against the full 60 seconds, not the shortened run. With 54 seconds to
    // go the bar therefore opens at 1 - 54 / 60 = 0.1.
    float progressRightAfterStart;
};

class ResearchDurationTest : public ::testing::TestWithParam<DurationCase> {};

TEST_P(ResearchDurationTest, BonusShortensTheRunButNotTheBar) {
    const DurationCase c = GetParam();
    test::ProgressScene g({.configure = AddTestTechs, .workerSpeed = c.bonus, .prepareSave = RichSave});
    g.StartPlaying();
    g.Hub().Bank().Add(Cost(100, 0, 0, 0));
    ASSERT_TRUE(g.Research().TryStart(g.Hub().Config().GetTech("t_alpha")));
    EXPECT_EQ(g.Hub().Save().researchEndUnix - g.WallClock(), c.seconds);
    EXPECT_NEAR(g.Research().Progress01(), c.progressRightAfterStart, 1e-6);
}

// The expected lengths follow 60 × (1 - bonus / 2) with a floor of one second: 0.2 gives 54 and
// 1.0 gives 30, while 2.0 would give 0 and 5.0 a negative length, so both end at 1.
INSTANTIATE_TEST_SUITE_P(Bonuses, ResearchDurationTest,
                         ::testing::Values(DurationCase{0.0f, 60, 0.0f}, DurationCase{0.2f, 54, 0.1f},
                                           DurationCase{1.0f, 30, 0.5f}, DurationCase{2.0f, 1, 59.0f / 60.0f},
                                           DurationCase{5.0f, 1, 59.0f / 60.0f}));

// --- Across an app restart ------------------------------------------------------------

TEST(ResearchRestartTest, FinishesWhileTheAppIsClosed) {
    // Declared outside the block so that they outlive the first game, which is destroyed before
    // the second is created.
    std::optional<SaveData> file;
    int64_t closedAt = 0;
    {
        test::ProgressScene a({.configure = AddTestTechs, .prepareSave = RichSave});
        a.StartPlaying();
        ASSERT_TRUE(a.Research().TryStart(a.Hub().Config().GetTech("t_slow")));  // 30 minutes
        // 600 of the 1800 seconds pass while the app is open, leaving 1200 at the time of closing.
        a.AdvanceWallClock(600);
        a.Step();
        a.Quit();
        closedAt = a.WallClock();
        file = a.ReadSaveFile();
    }
    ASSERT_TRUE(file);
    ASSERT_EQ(file->researching, "t_slow");

    // No prepareSave here: the second game has to run on the file exactly as the first one left
    // it.
    test::ProgressScene b({.configure = AddTestTechs});
    b.WriteSaveFile(*file, closedAt);
    // An hour away exceeds the 1200 seconds left, so the end time has passed before this game
    // starts. File and clock are both set before the start, which loads the save.
    b.SetWallClock(closedAt + 3600);
    b.StartToTitle();
    // Not before gameplay has begun.
    b.Step(3);
    EXPECT_EQ(b.Hub().Save().researching, "t_slow");
    EXPECT_TRUE(b.UI().banners.empty());

    b.Hub().BeginGame();
    b.Step();
    EXPECT_TRUE(b.Research().IsResearched("t_slow"));
    EXPECT_TRUE(b.Research().Has(TechFeature::Sonar));
    // A run that ended while the app was closed is still announced, and just once.
    ASSERT_EQ(b.UI().banners.size(), 1u);
    EXPECT_EQ(b.UI().banners[0].title, "研究完成！");
    auto after = b.ReadSaveFile();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->techs, std::vector<std::string>{"t_slow"});
    EXPECT_EQ(after->researching, "");
}

TEST(ResearchRestartTest, KeepsRunningWhenTheEndIsStillAhead) {
    SaveData save;
    save.raftLevel = 2;
    save.researching = "t_slow";
    const int64_t now = 1'800'000'000;
    save.researchEndUnix = now + 500;
    test::ProgressScene g({.configure = AddTestTechs});
    // The file is dated 100 seconds before the start, a short absence that ends well ahead of the
    // research.
    g.WriteSaveFile(save, now - 100);
    g.SetWallClock(now);
    g.StartPlaying();
    g.Step(2);
    EXPECT_EQ(g.Research().Current(), g.Hub().Config().GetTech("t_slow"));
    EXPECT_FLOAT_EQ(g.Research().Remaining(), 500);
    // 500 of 1800 seconds are left, so the bar resumes at about 0.72 instead of starting over.
    EXPECT_NEAR(g.Research().Progress01(), 1.0f - 500.0f / 1800.0f, 1e-6);
    // Moves the clock exactly onto the saved end time, which is enough to complete on the next
    // frame.
    g.AdvanceWallClock(500);
    g.Step();
    EXPECT_TRUE(g.Research().IsResearched("t_slow"));
}

}  // namespace
