// The tutorial's steps: advancing on the game's events, resuming at a saved
// step, the rescue target's respawn and the end of the tutorial as a save
// point.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/GameEvents.h"
#include "Data/BuildingDefinition.h"
#include "Data/FloatingItemDefinition.h"
#include "Floating/FloatingItem.h"
#include "Raft/RaftGrid.h"
#include "RecordingUI.h"
#include "TutorialTestGame.h"
#include "engine/core/Format.h"

namespace {

using game::GameEvents;
using game::TutorialController;
using test::TutorialTestGame;

// A missing id is recorded as a failure but does not stop the test, since EXPECT carries on. The
// caller then gets nullptr, and Placed would raise its event with it.
const game::BuildingDefinition* Building(TutorialTestGame& g, const std::string& id) {
    const game::BuildingDefinition* d = g.Hub().Config().GetBuilding(id);
    EXPECT_NE(d, nullptr) << id;
    return d;
}

// Each simulated catch hands over this one definition, so the count rises with the number of
// events raised, not with different items.
const game::FloatingItemDefinition* AnyItem(TutorialTestGame& g) {
    return g.Hub().Config().GetItem("survivor");
}

// --- Advancing on events -------------------------------------------------------------

struct AdvanceCase {
    const char* name;
    int from;
    // Called once, after Begin has already run its frames. It only needs to raise events; the test
    // does the checking.
    std::function<void(TutorialTestGame&)> events;
    int to;
    // Compared with the view's main line, not with the second line below it.
    const char* text;  // the instruction afterwards; nullptr: not checked
};

// Raises the events back to back with no frame between them, so the tutorial may change step
// halfway through the loop.
void Catch(TutorialTestGame& g, int n) {
    for (int i = 0; i < n; ++i) GameEvents::RaiseItemCaught(AnyItem(g));
}

// Raises the event alone and does not go through build mode. Tests that need a building really
// standing on the raft put it in the save through Begin's edit function instead.
void Placed(TutorialTestGame& g, const char* id) { GameEvents::RaiseBuildingPlaced(Building(g, id)); }

// The 5 is the catch goal, the same five catches that take the GoalReachedOpensExpand row from
// step 1 to step 2.
std::string CatchText(int shown) { return engine::Format(TutorialController::kCatchMore, shown, 5); }

// The rows pair the event that ends a step with events that must not end it. The catch that leaves
// step 0 is not counted towards the goal: five catches from step 1 reach step 2, but five from
// step 0 stop in step 1, as one is spent on leaving step 0 and only four remain for a goal of
// five.
const AdvanceCase kAdvance[] = {
    {"FirstCatchStartsTheCount", 0, [](auto& g) { Catch(g, 1); }, 1, nullptr},
    {"CatchesCountTowardsTheGoal", 1, [](auto& g) { Catch(g, 3); }, 1, nullptr},
    {"GoalReachedOpensExpand", 1, [](auto& g) { Catch(g, 5); }, 2, TutorialController::kExpand},
    {"OnlyTheFirstCatchCountsInStepZero", 0, [](auto& g) { Catch(g, 5); }, 1, nullptr},
    {"TileAddedOpensThePlanterStep", 2, [](auto&) { GameEvents::RaiseTileAdded(); }, 3,
     TutorialController::kPlanter},
    {"CatchesDoNotSkipExpand", 2, [](auto& g) { Catch(g, 9); }, 2, nullptr},
    {"PlanterOpensTheRescue", 3, [](auto& g) { Placed(g, "planter"); }, 4, TutorialController::kRescue},
    {"OtherBuildingsDoNotPassThePlanterStep", 3, [](auto& g) { Placed(g, "sawmill"); }, 3, nullptr},
    {"RescueOpensTheSawmillStep", 4, [](auto&) { GameEvents::RaiseSurvivorRescued(); }, 5,
     TutorialController::kSawmill},
    {"PlanterDoesNotPassTheRescue", 4, [](auto& g) { Placed(g, "planter"); }, 4, nullptr},
    {"SawmillEndsTheTutorial", 5, [](auto& g) { Placed(g, "sawmill"); }, 6, nullptr},
    {"TileDoesNotPassTheSawmillStep", 5, [](auto&) { GameEvents::RaiseTileAdded(); }, 5, nullptr},
    {"EventsAfterTheEndChangeNothing", 6,
     [](auto& g) {
         // These are the events that move steps 0 and 1, step 4 and step 5. A finished tutorial
         // must ignore them all and stay at 6.
         Catch(g, 2);
         GameEvents::RaiseSurvivorRescued();
         Placed(g, "sawmill");
     },
     6, nullptr},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// AdvanceCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const AdvanceCase& c, std::ostream* os) { *os << c.name; }

class AdvanceTest : public ::testing::TestWithParam<AdvanceCase> {};

TEST_P(AdvanceTest, StepsMoveOnlyOnTheirOwnEvents) {
    const AdvanceCase& c = GetParam();
    TutorialTestGame g;
    g.Begin(c.from);
    // Begin runs frames of its own. This stops the test if one of them has already moved the step,
    // so that a later change can be put down to the events.
    ASSERT_EQ(g.Tutorial().step, c.from);
    // No frame runs between the events and the checks, so both the step and its text must change
    // inside the event handlers.
    c.events(g);
    EXPECT_EQ(g.Tutorial().step, c.to);
    if (c.text) {
        EXPECT_EQ(g.View()->Text(), c.text);
    }
}

// The row's name becomes the end of the test's name. GoogleTest needs these to be unique and made
// of letters, digits or underscores, so a new row's name must follow that too.
INSTANTIATE_TEST_SUITE_P(Events, AdvanceTest, ::testing::ValuesIn(kAdvance),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(TutorialSteps, CatchCounterShowsProgress) {
    TutorialTestGame g;
    g.Begin(1);
    EXPECT_EQ(g.View()->Text(), CatchText(0));
    // Three catches stay below the goal of five, so the step holds and its text can still show the
    // count.
    Catch(g, 3);
    EXPECT_EQ(g.View()->Text(), CatchText(3));
    EXPECT_EQ(g.Tutorial().catches, 3);
}

TEST(TutorialSteps, TileAddedLeavesBuildMode) {
    TutorialTestGame g;
    g.Begin(2);
    g.MakeRich();
    g.Build().EnterExpand(0);
    // Without this the later check for a closed build mode would also pass if expand mode had
    // never opened.
    ASSERT_TRUE(g.Build().Active());
    GameEvents::RaiseTileAdded();
    EXPECT_FALSE(g.Build().Active());
    EXPECT_EQ(g.Tutorial().step, 3);
}

TEST(TutorialSteps, StepTextLeavesNoStaleSecondLine) {
    TutorialTestGame g;
    g.Begin(3);
    // Poor: the planter cannot be paid, so the step says so.
    g.Hub().Bank().Add(game::ResourceType::Wood, -g.Hub().Bank().Get(game::ResourceType::Wood));
    // Taking away exactly the current balance leaves 0 whatever a new game starts with.
    g.Hub().Bank().Add(game::ResourceType::Scrap, -g.Hub().Bank().Get(game::ResourceType::Scrap));
    g.Step();
    EXPECT_EQ(g.View()->SubText(), TutorialController::kShort);
    // The step changes with no frame after it, so the old second line must be cleared by the
    // change itself and not by the next update.
    Placed(g, "planter");
    EXPECT_EQ(g.View()->SubText(), "");
}

// --- Resuming ------------------------------------------------------------------------------

TEST(TutorialResume, SavedStepRestartsThere) {
    struct Case {
        // The value written to the file before loading; `step` is the one the running tutorial
        // must settle on.
        int saved;
        int step;
        bool shown;
    };
    const Case cases[] = {{0, 0, true}, {2, 2, true}, {5, 5, true}, {6, 6, false},
                          // Out of range: before the first step restarts, past the end is done.
                          {-4, 0, true}, {9, 6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        TutorialTestGame g;
        g.Begin(c.saved);
        EXPECT_EQ(g.Tutorial().step, c.step);
        EXPECT_EQ(g.ViewShown(), c.shown);
        // Every save carries the live step.
        g.Hub().SaveNow();
        // Compared with the live step, not the one loaded: a file that held -4 now holds 0, and
        // one that held 9 now holds 6.
        EXPECT_EQ(g.ReadSaveFile()->tutorialStep, c.step);
    }
}

TEST(TutorialResume, PlanterAlreadyOnTheRaftPassesOnTheFirstFrame) {
    TutorialTestGame g;
    // The planter is added to the save before the scene is built, so no placing event is raised
    // for it. The step has to notice the building on the raft by itself.
    g.Begin(3, [](game::SaveData& s) { s.buildings.push_back({1, 0, "planter", 1, 0, ""}); });
    ASSERT_TRUE(g.Hub().Raft()->HasBuilding("planter"));
    EXPECT_EQ(g.Tutorial().step, TutorialController::StepRescue);
}

TEST(TutorialResume, PlanterOwnedWhilePlacingWaitsUntilPlacingEnds) {
    TutorialTestGame g;
    g.Begin(2, [](game::SaveData& s) { s.buildings.push_back({1, 0, "planter", 1, 0, ""}); });
    g.MakeRich();
    g.Build().EnterPlace(Building(g, "sawmill"));
    ASSERT_EQ(g.Build().Current(), game::BuildController::Mode::Place);
    GameEvents::RaiseTileAdded();  // step 3; leaves build mode
    // Placing starts again before any frame runs. A single frame outside build mode would let step
    // 3 see the planter from the save and pass at once.
    g.Build().EnterPlace(Building(g, "sawmill"));
    g.Step(3);
    EXPECT_EQ(g.Tutorial().step, TutorialController::StepPlanter);
    // Once placing ends, one frame is enough for the planter already owned to pass the step.
    g.Build().Exit(true);
    g.Step();
    EXPECT_EQ(g.Tutorial().step, TutorialController::StepRescue);
}

TEST(TutorialResume, RescueStepSpawnsASurvivorToRescue) {
    TutorialTestGame g;
    g.Begin(4);
    game::FloatingItem* target = g.Tutorial().rescueTarget.Get();
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->IsAvailable());
    ASSERT_NE(target->Def(), nullptr);
    EXPECT_TRUE(target->Def()->isSurvivor);
    g.Step();
    EXPECT_TRUE(g.View()->HandVisible());
}

// --- The rescue target ---------------------------------------------------------------------------

bool TargetDrifting(TutorialTestGame& g) {
    game::FloatingItem* t = g.Tutorial().rescueTarget.Get();
    // A pointer that is not null is not enough: the item must also be free to catch, active in the
    // scene and a survivor.
    return t && t->IsAvailable() && t->gameObject().ActiveInHierarchy() && t->Def() && t->Def()->isSurvivor;
}

TEST(TutorialRescue, LostTargetRespawnsAtOnceThenEveryTwoScaledSeconds) {
    TutorialTestGame g;
    g.Begin(4);
    ASSERT_TRUE(TargetDrifting(g));

    // The first loss respawns on the next frame.
    g.Tutorial().rescueTarget->Despawn();
    g.Step();
    EXPECT_TRUE(TargetDrifting(g));
    EXPECT_FLOAT_EQ(g.Tutorial().respawnTimer, TutorialController::kRespawnDelay);

    // Later losses wait two seconds of scaled time: four real seconds at half speed.
    engine::Time::SetTimeScale(0.5f);
    // The slowed time scale is not restored here; the fixture's destructor sets it back to 1 even
    // when a check fails.
    g.Tutorial().rescueTarget->Despawn();
    // 3.8 real seconds at half speed are 1.9 scaled seconds, just short of the delay of two.
    g.StepSeconds(3.8f);
    EXPECT_FALSE(TargetDrifting(g));
    EXPECT_FALSE(g.View()->HandVisible());
    // This brings the total to 4.2 real seconds, or 2.1 scaled, just past the delay.
    g.StepSeconds(0.4f);
    EXPECT_TRUE(TargetDrifting(g));
}

TEST(TutorialRescue, HookedTargetIsNotReplaced) {
    TutorialTestGame g;
    g.Begin(4);
    game::FloatingItem* target = g.Tutorial().rescueTarget.Get();
    ASSERT_NE(target, nullptr);
    engine::GameObject* hook = g.Scene().CreateObject("FakeHook");
    target->AttachTo(&hook->transform(), glm::vec3(0.0f));
    const float timer = g.Tutorial().respawnTimer;
    // Five seconds are well past the respawn delay, so a countdown that ran while the target was
    // hooked would show up as a new target or a changed timer.
    g.StepSeconds(5);
    EXPECT_EQ(g.Tutorial().rescueTarget.Get(), target);
    EXPECT_EQ(target->Current(), game::FloatingItem::State::Hooked);
    EXPECT_FLOAT_EQ(g.Tutorial().respawnTimer, timer);
}

// --- The end --------------------------------------------------------------------------------------

TEST(TutorialEnd, SawmillSavesTheEndAndShowsTheBanner) {
    TutorialTestGame::Options o;
    // The scene is built only in Begin, so the recording interface has to be handed over
    // beforehand, through the options.
    o.afterBuild = [](engine::Scene& s) { s.CreateObject("RecordingUI")->AddComponent<test::RecordingUI>(); };
    TutorialTestGame g(o);
    g.Begin(5);
    auto* ui = g.Scene().FindObjectOfType<test::RecordingUI>();
    ASSERT_NE(ui, nullptr);
    // The file holds 5 before the event, so the 6 read below can only come from the end of the
    // tutorial.
    ASSERT_EQ(g.ReadSaveFile()->tutorialStep, 5);

    Placed(g, "sawmill");
    EXPECT_TRUE(g.Tutorial().Done());
    // Saved at once, not at the next autosave.
    ASSERT_TRUE(g.ReadSaveFile());
    EXPECT_EQ(g.ReadSaveFile()->tutorialStep, 6);
    ASSERT_EQ(ui->banners.size(), 1u);
    EXPECT_EQ(ui->banners[0].title, TutorialController::kDoneTitle);
    EXPECT_EQ(ui->banners[0].subtitle, TutorialController::kDoneSubtitle);
    EXPECT_EQ(ui->banners[0].style, game::BannerStyle::LevelUp);
    // Without the real interface the tutorial runs on without its overlay.
    g.Step(10);
}

TEST(TutorialEnd, EndHidesTheViewAndTheMask) {
    TutorialTestGame g;
    g.Begin(5);
    ASSERT_TRUE(g.ViewShown());
    Placed(g, "sawmill");
    g.Step();
    EXPECT_FALSE(g.ViewShown());
    EXPECT_FALSE(g.Mask()->Visible());
    EXPECT_EQ(g.ReadSaveFile()->tutorialStep, 6);
}

TEST(TutorialEnd, SkipForTestMarksTheSaveDone) {
    TutorialTestGame g;
    g.Begin(0);
    g.Tutorial().SkipForTest();
    EXPECT_TRUE(g.Tutorial().Done());
    // Reads the hub's save in memory, not the file, and no frame runs before the view and mask
    // must be hidden.
    EXPECT_EQ(g.Hub().Save().tutorialStep, 6);
    EXPECT_FALSE(g.ViewShown());
    EXPECT_FALSE(g.Mask()->Visible());
}

}  // namespace
