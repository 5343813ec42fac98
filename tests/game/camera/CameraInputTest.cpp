// Pinch and drag gestures, and the rules that block input (a modal popup,
// a dive) while the view itself keeps moving.
#include <cmath>

#include "CameraScene.h"

namespace test {
namespace {

class CameraInputTest : public CameraScene {};

TEST_F(CameraInputTest, PinchStartsByRecordingThenZoomsAndPans) {
    Begin(1.0f);
    Play();
    StepSeconds(3.0f);
    // First two-finger frame: only the finger distance (100) is recorded.
    Touches({500, 300}, {600, 300});
    Step();
    EXPECT_FLOAT_EQ(ctl->UserZoom(), 1.0f);
    EXPECT_EQ(ctl->PanOffset(), glm::vec3(0.0f));
    // Spreading to 125 zooms in to 100/125; the fingers moved by -10 and
    // +15 across (average 2.5) and both by 4 up. The pan scale uses the
    // distance the frame started with.
    const float k = 1.2f * ctl->Distance() / 720.0f;
    Touches({490, 304}, {615, 304});
    Step();
    EXPECT_NEAR(ctl->UserZoom(), 0.8f, 1e-5f);
    EXPECT_NEAR(ctl->PanOffset().x, 2.5f * -k, 1e-3f);
    EXPECT_NEAR(ctl->PanOffset().z, -4.0f * k, 1e-3f);
    // Pinching in far stops at the zoom cap.
    Touches({550, 304}, {555, 304});
    Step();
    EXPECT_FLOAT_EQ(ctl->UserZoom(), 1.6f);

    // One finger ends the pinch; the next two-finger frame records again,
    // even though the fingers are now far apart.
    const glm::vec2 one{100, 100};
    engine::Input::FeedTouches(1, &one);
    Step();
    const glm::vec3 pan = ctl->PanOffset();
    Touches({100, 100}, {900, 100});
    Step();
    EXPECT_FLOAT_EQ(ctl->UserZoom(), 1.6f);
    ExpectVecNear(ctl->PanOffset(), pan, 1e-6f, "restart frame");
    // Fingers at one point divide by at least 1 pixel.
    Touches({300, 300}, {300, 300});
    Step();
    EXPECT_FLOAT_EQ(ctl->UserZoom(), 1.6f);
    EXPECT_TRUE(std::isfinite(ctl->PanOffset().x));
    NoTouches();
}

TEST_F(CameraInputTest, ModalPopupBlocksInputWhileTitleSpinAndEasingGoOn) {
    Begin(1.0f);
    bool modal = true;
    ctl->isModalOpen = [&] { return modal; };

    // Title screen with a popup: the view keeps turning at 6 degrees/s.
    const float yaw0 = ctl->Yaw();
    StepSeconds(1.0f);
    EXPECT_NEAR(ctl->Yaw(), yaw0 + 6.0f, 1e-3f);

    // Gameplay with the popup still open: wheel, drag and pinch do nothing,
    // yet the heading returns and the distance eases to the new target.
    Play();
    StepSeconds(3.0f);
    const float before = ctl->Distance();
    raft->radius = 5.0f;  // target 12.5 + 9.5 = 22
    Wheel(1.0f);
    Pointer({400, 400});
    RightButton(true);
    Touches({100, 100}, {200, 100});
    Step();
    Wheel(1.0f);
    Pointer({500, 480});
    Touches({50, 100}, {250, 100});
    Step();
    EXPECT_FLOAT_EQ(ctl->UserZoom(), 1.0f);
    EXPECT_EQ(ctl->PanOffset(), glm::vec3(0.0f));
    EXPECT_GT(ctl->Distance(), before) << "easing goes on";
    NoTouches();

    // Closing the popup mid-drag: the drag starts over from where the
    // pointer is, so the view does not jump by the motion made under it.
    modal = false;
    Pointer({900, 100});
    Step();
    EXPECT_EQ(ctl->PanOffset(), glm::vec3(0.0f));
    Pointer({905, 100});
    Step();
    EXPECT_LT(ctl->PanOffset().x, 0.0f);
    EXPECT_GT(ctl->PanOffset().x, -0.5f);
    RightButton(false);
}

TEST_F(CameraInputTest, NoInputWhileDiving) {
    Begin(1.0f);
    Play();
    engine::GameObject* diver = game_->Scene().CreateObject("Diver");
    ctl->FollowDiver(&diver->transform());
    Wheel(-1.0f);
    Pointer({10, 10});
    RightButton(true);
    Step();
    Pointer({300, 300});
    Step();
    EXPECT_FLOAT_EQ(ctl->UserZoom(), 1.0f);
    EXPECT_EQ(ctl->PanOffset(), glm::vec3(0.0f));
    RightButton(false);
}

}  // namespace
}  // namespace test
