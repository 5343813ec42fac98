// Presses the interface owns stay with it: a press on a HUD button, or any
// press while a popup is open, throws no hook and moves no camera; a tap on
// a raft figure makes it speak. All through real input on the game scene.
#include <gtest/gtest.h>

#include "Buildings/Building.h"
#include "Core/CameraController.h"
#include "Data/GameConfig.h"
#include "Raft/RaftGrid.h"
#include "Story/RaftNpc.h"
#include "UI/BuildingInfoPanel.h"
#include "UI/ScreenBubble.h"
#include "UI/ShopPanel.h"
#include "UI/UILinks.h"
#include "WiredGame.h"

namespace {

// The test framework builds a fresh fixture for every test, so each one starts with its own
// WiredGame on a level 1 raft and no press, popup or hook carries over.
class InputGates : public ::testing::Test {
protected:
    test::WiredGame g;
    game::CameraController& Cam() { return *g.Scene().FindObjectOfType<game::CameraController>(true); }
};

TEST_F(InputGates, ATapOnOpenWaterThrowsAHook) {
    // This is the control for the tests below: it proves that a tap at this point does throw a
    // hook, so their "no hook" results cannot come from a point that misses the water.
    g.Tap(test::WiredGame::OpenWater());
    EXPECT_TRUE(g.AnyHookOut());
}

TEST_F(InputGates, PressingAndHoldingAHudButtonThrowsNoHook) {
    g.PointerDown(g.BuildButton());
    // The first frame checks the press itself. The button then stays down for another 1.5 s, about
    // 90 frames, to check the hold.
    g.Step();
    EXPECT_FALSE(g.AnyHookOut()) << "the press on the build button threw a hook";
    g.StepSeconds(1.5f);  // well past the hold delay and several repeats
    EXPECT_FALSE(g.AnyHookOut()) << "holding the build button kept throwing";
    g.PointerUp();
    g.Step();
}

TEST_F(InputGates, WithAPopupOpenATapOnTheWaterThrowsNoHook) {
    g.UI().ShowSettings();
    // Thirty frames are half a second, time for the popup to be open before the tap is tried.
    g.Step(30);
    ASSERT_TRUE(g.UI().IsModalOpen());
    g.Tap(test::WiredGame::OpenWater());
    g.Tap({40, 40});
    g.Step(5);
    EXPECT_FALSE(g.AnyHookOut());
}

TEST_F(InputGates, ABuildingBehindAPopupOpensNoInfo) {
    const game::BuildingDefinition* def = g.Hub().Config().GetBuilding("planter");
    ASSERT_NE(def, nullptr);
    game::Building* planter = g.Hub().Raft()->PlaceBuilding(def, {1, 0}, 1, false, false);
    ASSERT_NE(planter, nullptr);
    g.Step();
    // The screen point is taken once, before the popup opens, and both taps use it. The only
    // difference between them is then whether the popup is open.
    const glm::vec2 at = test::WiredGame::OnScreen(planter->transform().Position() + glm::vec3(0, 0.3f, 0));
    g.UI().ShowSettings();
    g.Step(30);
    g.Tap(at);
    EXPECT_FALSE(g.UI().buildingInfo->IsOpen()) << "the info panel opened behind the settings";
    // Closing the popup and tapping again proves that the point really hits the planter, so the
    // first check did not pass on a miss.
    g.UI().HandleBack();
    g.Step(30);
    ASSERT_FALSE(g.UI().IsModalOpen());
    g.Tap(at);
    EXPECT_TRUE(g.UI().buildingInfo->IsOpen()) << "a tap on the building should open its info";
}

TEST_F(InputGates, TheWheelOverTheHudOrBehindAPopupLeavesTheZoom) {
    // One reading serves all three checks: the first two must leave it as it is, so any change
    // seen at the end comes from the last wheel step.
    const float zoom = Cam().UserZoom();
    g.Wheel(g.BuildButton(), 1);
    EXPECT_FLOAT_EQ(Cam().UserZoom(), zoom) << "the wheel over the HUD zoomed";
    g.UI().ShowSettings();
    g.Step(30);
    g.Wheel(test::WiredGame::OpenWater(), 1);
    EXPECT_FLOAT_EQ(Cam().UserZoom(), zoom) << "the wheel behind a popup zoomed";
    g.UI().HandleBack();
    g.Step(30);
    ASSERT_FALSE(g.UI().IsModalOpen());
    g.Wheel(test::WiredGame::OpenWater(), 1);
    EXPECT_NE(Cam().UserZoom(), zoom) << "the wheel over open water should zoom";
}

TEST_F(InputGates, ADragBehindAPopupLeavesTheView) {
    g.UI().ShowSettings();
    g.Step(30);
    const glm::vec3 pan = Cam().PanOffset();
    // The pointer is placed before the button goes down, so the drag starts at x 400. Ten moves of
    // 20 pixels, each with its own frame, take it to x 600.
    engine::Input::FeedPointer({400, 300});
    engine::Input::FeedMouseButton(engine::MouseButton::Right, true);
    g.Step();
    for (int i = 1; i <= 10; ++i) {
        engine::Input::FeedPointer({400.0f + 20.0f * static_cast<float>(i), 300});
        g.Step();
    }
    engine::Input::FeedMouseButton(engine::MouseButton::Right, false);
    g.Step();
    EXPECT_EQ(Cam().PanOffset(), pan);
}

// Figures come aboard from raft level 4.
class FigureTap : public ::testing::Test {
protected:
    test::WiredGame g{4};

    // Gives the first visible figure of the wanted kind, or null. The callers treat null
    // differently: one falls back to the shopkeeper, the other skips its test.
    game::RaftNpc* Figure(bool shopkeeper) {
        for (game::RaftNpc* n : g.Scene().FindObjectsOfType<game::RaftNpc>())
            if (n->IsShopkeeper() == shopkeeper && n->Shown()) return n;
        return nullptr;
    }
    // A bubble object alone is not enough: it must also be active and have time left.
    static bool Speaking(const game::RaftNpc& npc) {
        const game::ScreenBubble* b = npc.Bubble();
        return b && b->gameObject().ActiveInHierarchy() && b->Timer() > 0;
    }
    glm::vec2 Head(const game::RaftNpc& npc) {
        return test::WiredGame::OnScreen(npc.transform().Position() + glm::vec3(0, 0.8f, 0));
    }
};

TEST_F(FigureTap, ATapOnAFigureMakesItSpeak) {
    game::RaftNpc* npc = Figure(false);
    if (!npc) npc = Figure(true);
    ASSERT_NE(npc, nullptr) << "the game scene has no raft figure aboard";
    // A figure may already be talking, and that old bubble would satisfy the check after the tap.
    // Wait for silence, at most 1200 frames or 20 seconds.
    for (int i = 0; i < 1200 && Speaking(*npc); ++i) g.Step();
    ASSERT_FALSE(Speaking(*npc));
    g.Tap(Head(*npc));
    EXPECT_TRUE(Speaking(*npc));
    EXPECT_FALSE(g.AnyHookOut());
}

TEST_F(FigureTap, TheShopkeepersTapOpensTheShop) {
    game::RaftNpc* keeper = Figure(true);
    if (!keeper) GTEST_SKIP() << "no shopkeeper aboard in this scene";
    ASSERT_NE(g.UI().shopPanel, nullptr);
    // Fishing comes with raft level 7 and this raft is level 4, so the link is made to answer yes
    // before the tap.
    game::UILinks::I().fishingUnlocked = [] { return true; };
    g.Tap(Head(*keeper));
    EXPECT_TRUE(g.UI().shopPanel->IsOpen());
}

}  // namespace
