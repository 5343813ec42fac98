// The tutorial in the game scene: the hand and modal UI, forced focus on
// the step's target, and the view hiding for dives and cutscenes.

#include <optional>

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include "Core/TutorialTargets.h"
#include "Data/BuildingDefinition.h"
#include "Floating/FloatingItem.h"
#include "TutorialTestGame.h"
#include "Player/HookController.h"
#include "Raft/RaftGrid.h"
#include "UI/BuildPanel.h"
#include "UI/ConfirmDialog.h"
#include "UI/HUD.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace {

using game::TutorialController;
using test::TutorialTestGame;

// This reads whether the hand object is active, which is what a player would see. HandVisible() is
// a different question: it stays true while a popup keeps the hand off the screen.
bool HandDrawn(TutorialTestGame& g) { return g.View()->hand->gameObject().ActiveSelf(); }

void OpenPopup(TutorialTestGame& g) { g.UI().Confirm("标题", "内容", "好", {}); }
void ClosePopup(TutorialTestGame& g) { g.UI().confirmDialog->Close(); }

// --- The hand and modal UI ----------------------------------------------------------------

TEST(TutorialHand, PopupsHideTheHandOutsideForcedSteps) {
    TutorialTestGame g;
    // Hints posted at step 6 show at once, while at step 5 they wait, so no tutorial step is
    // running here and the hand goes only where the test points it.
    g.Begin(6);
    game::TutorialView* v = g.View();
    v->Show();
    v->PointAt({100, 100});
    g.Step();
    EXPECT_TRUE(HandDrawn(g));

    OpenPopup(g);
    // Without a modal really open, the hidden hand below would prove nothing about popups.
    ASSERT_TRUE(g.UI().IsModalOpen());
    g.Step();
    EXPECT_FALSE(HandDrawn(g));
    // The director's wish is kept; only drawing waits.
    EXPECT_TRUE(v->HandVisible());

    ClosePopup(g);
    g.Step();
    EXPECT_TRUE(HandDrawn(g));

    // In a forced step the hand stays over modal UI.
    OpenPopup(g);
    // No frame is stepped here, so HandShown() has to answer from the present state. HandDrawn()
    // reads the object's flag and is checked only after a step.
    EXPECT_FALSE(v->HandShown());
    // The empty rectangle means forced without a hole, so the hand rule is tested apart from any
    // target.
    v->SetForced(true, std::nullopt);
    EXPECT_TRUE(v->HandShown());
}

TEST(TutorialHand, HandRestsBelowRightOfItsTargetAndTaps) {
    TutorialTestGame g;
    g.Begin(6);
    game::TutorialView* v = g.View();
    v->Show();
    // Targets are kept in feedback-layer coordinates.
    v->PointAtScreen({640, 360});
    ASSERT_TRUE(v->HandVisible());
    glm::vec2 centre(0.0f);
    // The expected point is converted by the same feedback layer, so the check holds whatever that
    // layer's scale is.
    ASSERT_TRUE(g.UI().FeedbackLayer()->ScreenToLocal({640, 360}, centre));
    EXPECT_NEAR(v->HandTarget().x, centre.x, 0.01f);
    EXPECT_NEAR(v->HandTarget().y, centre.y, 0.01f);
    // The hand moves in the view, which is centred on the screen.
    float lowest = 0, highest = -1000;
    // One second lets the hand finish travelling to its target, so the samples below hold only the
    // tapping motion.
    g.StepSeconds(1);
    // Sixty frames are sampled for the extremes of the tap. The hand must pass below -75 and above
    // -66, so it moves more than 9 units, yet it stays between -83 and -59. A hand at rest would
    // fail one of the first two checks.
    for (int i = 0; i < 60; ++i) {
        g.Step();
        const glm::vec2 at = v->hand->AnchoredPosition();
        EXPECT_NEAR(at.x, 18, 0.5f);
        lowest = std::min(lowest, at.y);
        highest = std::max(highest, at.y);
    }
    EXPECT_LT(lowest, -75);
    EXPECT_GT(highest, -66);
    EXPECT_GE(lowest, -83);
    EXPECT_LE(highest, -59);
}

TEST(TutorialHand, WorldPointBehindTheCameraHidesTheHand) {
    TutorialTestGame g;
    g.Begin(6);
    game::TutorialView* v = g.View();
    engine::Camera* cam = engine::Camera::Main();
    ASSERT_NE(cam, nullptr);
    v->PointAtWorld(cam->transform().Position() + cam->transform().Forward() * 20.0f);
    EXPECT_TRUE(v->HandVisible());
    // A point behind the camera can still project to screen coordinates, so without a test for it
    // the hand would point at a place where nothing is.
    v->PointAtWorld(cam->transform().Position() - cam->transform().Forward() * 20.0f);
    EXPECT_FALSE(v->HandVisible());
    // A screen point that cannot be converted leaves the hand as it was.
    v->PointAt({5, 5});
    v->PointAtScreen({640, 360});
    EXPECT_TRUE(v->HandVisible());
}

TEST(TutorialHand, ExpandStepPointsAtTheExpandButtonUnlessAPopupIsUp) {
    TutorialTestGame g;
    g.Begin(2);
    g.Step();
    game::HUD* hud = g.UI().Hud();
    ASSERT_NE(hud->ExpandButton(), nullptr);
    EXPECT_TRUE(g.View()->HandVisible());
    OpenPopup(g);
    g.Step();
    EXPECT_FALSE(HandDrawn(g));
    EXPECT_FALSE(g.Mask()->Visible());
    ClosePopup(g);
    g.Step();
    EXPECT_TRUE(HandDrawn(g));
}

// --- Forced focus ---------------------------------------------------------------------------

TEST(TutorialForced, ExpandStepFocusesTheExpandButtonWhenTheTileIsAffordable) {
    TutorialTestGame g;
    g.Begin(2);
    // Step 2 forces the button only when the tile can be paid for, so the resources must be there
    // before the frame that picks the target.
    g.MakeRich();
    g.Step();
    const std::optional<engine::UIRect> button = game::TutorialTargets::UiRect(g.UI().Hud()->ExpandButton());
    ASSERT_TRUE(button);
    ASSERT_TRUE(g.Tutorial().ForcedRect());
    // The forced rectangle is exactly the button's. Padding is added later by the mask, which
    // opens a hole of at least 130 by 130 even around a 40 by 40 target.
    EXPECT_EQ(*g.Tutorial().ForcedRect(), *button);
    EXPECT_TRUE(g.Mask()->Visible());
    EXPECT_TRUE(g.View()->Forced());

    // In expand mode the nearest marker is the target instead.
    g.Build().EnterExpand(0);
    g.Step();
    ASSERT_TRUE(g.Tutorial().ForcedRect());
    // Only a change of target is checked, so the test does not depend on where the nearest marker
    // lies on screen.
    EXPECT_NE(*g.Tutorial().ForcedRect(), *button);
    EXPECT_TRUE(g.Mask()->Visible());
    EXPECT_EQ(g.View()->Text(), TutorialController::kExpandTap);
    EXPECT_TRUE(g.View()->Forced());
    EXPECT_TRUE(HandDrawn(g));

    // The marker stays forced under a popup, and so the hand stays too.
    OpenPopup(g);
    g.Step();
    // This differs from the stage before expand mode, where an open popup takes the mask away.
    EXPECT_TRUE(g.Mask()->Visible());
    EXPECT_TRUE(HandDrawn(g));
}

TEST(TutorialForced, NothingIsForcedWhenTheTileCannotBePaidOrAPopupIsUp) {
    TutorialTestGame g;
    g.Begin(2);
    // Adding the negative of the balance brings each resource to zero whatever the game started
    // with: 30 becomes 30 - 30 = 0.
    for (auto t : {game::ResourceType::Wood, game::ResourceType::Scrap, game::ResourceType::Food,
                   game::ResourceType::Gold})
        g.Hub().Bank().Add(t, -g.Hub().Bank().Get(t));
    g.Step();
    EXPECT_FALSE(g.Tutorial().ForcedRect());
    EXPECT_FALSE(g.Mask()->Visible());
    EXPECT_FALSE(g.View()->Forced());

    // With the cost covered, the popup is the only thing left to hold the mask back, and closing
    // it must bring the mask up within one frame.
    g.MakeRich();
    OpenPopup(g);
    g.Step();
    EXPECT_FALSE(g.Mask()->Visible());
    ClosePopup(g);
    g.Step();
    EXPECT_TRUE(g.Mask()->Visible());
}

TEST(TutorialForced, PlanterStepFocusesTheBuildButtonThenThePlanterCard) {
    TutorialTestGame g;
    g.Begin(3);
    g.MakeRich();
    g.Step();
    ASSERT_TRUE(g.Tutorial().ForcedRect());
    EXPECT_EQ(*g.Tutorial().ForcedRect(), *game::TutorialTargets::UiRect(g.UI().Hud()->BuildButton()));

    game::BuildPanel* panel = g.UI().buildPanel;
    // The build button has been checked by now, so skipping loses only the card half of the test.
    if (!panel) GTEST_SKIP() << "no build panel in the scene yet";
    const game::BuildingDefinition* planter = g.Hub().Config().GetBuilding("planter");
    // Opened on another tab: the panel switches to the planter's.
    panel->OpenTab(static_cast<int>(planter->category) == 0 ? 1 : 0);
    g.Step(2);
    engine::RectTransform* card = panel->CardRect(planter);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->gameObject().ActiveInHierarchy());
    ASSERT_TRUE(g.Tutorial().ForcedRect());
    EXPECT_EQ(*g.Tutorial().ForcedRect(), *game::TutorialTargets::UiRect(card));
}

TEST(TutorialForced, FirstCatchFocusesTheNearestItemAndTheMaskTakesOtherTaps) {
    TutorialTestGame g;
    g.Begin(0);
    g.Spawner().ClearAll();
    // With the sea cleared and spawning paused, the item placed below is the only candidate, and
    // no drifting item can become the nearest one.
    g.Spawner().SetPaused(true);
    engine::Camera* cam = engine::Camera::Main();
    ASSERT_NE(cam, nullptr);
    // An item to the side of the raft, in plain view of the camera.
    glm::vec3 toward = cam->transform().Position();
    toward.y = 0;
    toward = glm::normalize(toward);
    // This turns the flat direction to the camera by a quarter and goes 6 units out. With the
    // camera at (0, 8, 10), toward is (0, 0, 1) and the item lands at (-6, 0, 0). Dropping the
    // height first keeps the item at y 0.
    const glm::vec3 at = glm::vec3(-toward.z, 0, toward.x) * 6.0f;
    game::FloatingItem* item = g.Spawner().Spawn(g.Hub().Config().GetItem("survivor"), at);
    ASSERT_NE(item, nullptr);
    g.Step();
    ASSERT_TRUE(g.Tutorial().ForcedRect());
    bool behind = false;
    const glm::vec3 onScreen = cam->WorldToScreenPoint(item->transform().Position(), &behind);
    // A point behind the camera would give meaningless screen coordinates, so this must hold
    // before they are compared with the hole.
    ASSERT_FALSE(behind);
    EXPECT_TRUE(g.Tutorial().ForcedRect()->Contains({onScreen.x, onScreen.y}));
    EXPECT_TRUE(g.Mask()->Visible());
    // The hole starts larger than the screen and closes in, so the dark blocks are in place only
    // after it has had time to glide.
    g.StepSeconds(1);
    // The hole lets the tap through; anywhere else lands on a dark block.
    const game::TutorialMask& m = *g.Mask();
    // Only the topmost object under the point counts, and it must be one of the four blocks. Where
    // the ray hits nothing, top is null and the answer is false.
    auto onMask = [&](glm::vec2 screen) {
        engine::GameObject* top = engine::UISystem::RaycastTop(g.Scene(), screen);
        for (engine::RectTransform* b : {m.top, m.bottom, m.left, m.right})
            if (top == &b->gameObject()) return true;
        return false;
    };
    const glm::vec2 hole = g.Tutorial().ForcedRect()->Center();
    EXPECT_FALSE(onMask(hole));
    // The probe is taken from the opposite side of the 1280 by 720 screen on both axes. A hole
    // centred at (400, 500) gives (1000, 200), well clear of it.
    const glm::vec2 far(hole.x < 640 ? 1000 : 300, hole.y < 360 ? 500 : 200);
    EXPECT_TRUE(onMask(far));
    EXPECT_TRUE(game::UIManager::IsPointerOverUI(far));

    // Once the item is gone nothing is forced.
    item->Despawn();
    // Spawning is still paused, so no other item can take over as the target in this frame.
    g.Step();
    EXPECT_FALSE(g.Tutorial().ForcedRect());
    EXPECT_FALSE(g.Mask()->Visible());
}

TEST(TutorialForced, OnlyForcedStepsUseTheMask) {
    for (int step : {1, 4, 5}) {
        SCOPED_TRACE(step);
        TutorialTestGame g;
        g.Begin(step);
        // Resources are plentiful, so a missing mask cannot be put down to a cost the player is
        // unable to pay.
        g.MakeRich();
        g.Step(3);
        EXPECT_FALSE(g.Tutorial().ForcedRect());
        EXPECT_FALSE(g.Mask()->Visible());
    }
}

// --- Dives and cutscenes ------------------------------------------------------------------------

TEST(TutorialHiding, DiveHidesTheViewAndFreezesTheHandUntilItEnds) {
    TutorialTestGame g;
    g.Begin(4);
    g.Step();
    ASSERT_TRUE(g.ViewShown());
    bool diving = true;
    // The flag is captured by reference, so changing diving later ends the dive without setting
    // the link again.
    game::UILinks::I().diveActive = [&diving] { return diving; };
    g.Step();
    EXPECT_FALSE(g.ViewShown());
    EXPECT_TRUE(g.Tutorial().hiddenForDive);
    const glm::vec2 target = g.View()->HandTarget();
    g.StepSeconds(1);
    // The target is read after hiding and must be exactly equal a second later, since the step may
    // not aim the hand while the dive lasts.
    EXPECT_EQ(g.View()->HandTarget(), target);
    diving = false;
    g.Step();
    EXPECT_TRUE(g.ViewShown());
    EXPECT_FALSE(g.Tutorial().hiddenForDive);
}

TEST(TutorialHiding, ViewReturnsAfterACutscene) {
    TutorialTestGame g;
    g.Begin(1);
    bool playing = true;
    game::UILinks::I().storyPlaying = [&playing] { return playing; };
    // The story player hides the view itself.
    g.View()->Hide();
    // Several frames run because the controller must hold back from showing the step's view again
    // in each of them.
    g.Step(3);
    EXPECT_TRUE(g.Tutorial().hiddenForStory);
    EXPECT_FALSE(g.ViewShown());
    playing = false;
    g.Step();
    // The controller brings back a view it did not hide itself; hiddenForStory records that it was
    // away for the story.
    EXPECT_TRUE(g.ViewShown());
    EXPECT_FALSE(g.Tutorial().hiddenForStory);
}

}  // namespace
