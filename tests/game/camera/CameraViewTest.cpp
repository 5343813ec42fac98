// The normal views: distances, look point, pan limits, view modes and the
// heading, driven through the real scene and fed input.
#include <cmath>

#include "CameraScene.h"
#include "Core/GameManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace test {
namespace {

using game::CameraController;
using ViewMode = CameraController::ViewMode;

// Where the normal Pan view looks for a raft at `root` with pan `pan`.
glm::vec3 PanLookPoint(const glm::vec3& root, const glm::vec3& pan) {
    return {root.x + pan.x, 0.0f, root.z + 2.0f + pan.z};
}

class CameraViewTest : public CameraScene {};

TEST_F(CameraViewTest, TargetDistanceFollowsRadiusZoomTitleAndDive) {
    struct Case {
        const char* what;
        float radius;
        bool title;
        int wheelOutSteps;  // wheel steps towards the user (each zooms out x1.1)
        bool diving;
        float want;
    };
    const Case cases[] = {
        {"radius 1", 1.0f, false, 0, false, 14.4f},
        {"radius 1, zoomed out to the 1.6 cap", 1.0f, false, 8, false, 23.04f},
        {"radius 1, title view", 1.0f, true, 0, false, 10.8f},
        {"radius 1, diving", 1.0f, false, 0, true, 11.0f},
        {"tiny raft: lower clamp", 0.0f, false, 0, false, 14.0f},
        {"huge raft: upper clamp", 40.0f, false, 0, false, 70.0f},
        {"huge raft diving", 40.0f, false, 0, true, 11.0f},
    };
    for (const Case& c : cases) {
        Begin(c.radius);
        ctl->SetTitleMode(c.title);
        for (int i = 0; i < c.wheelOutSteps; ++i) {
            Wheel(-1.0f);
            Step();
        }
        engine::GameObject* diver = nullptr;
        if (c.diving) {
            diver = game_->Scene().CreateObject("Diver");
            ctl->FollowDiver(&diver->transform());
        }
        EXPECT_NEAR(ctl->TargetDistance(), c.want, 1e-4f) << c.what;
        // The eased distance gets there.
        StepSeconds(6.0f);
        EXPECT_NEAR(ctl->Distance(), c.want, 1e-3f) << c.what;
    }
}

TEST_F(CameraViewTest, StartsInPlaceOnTheFirstFrame) {
    Begin(1.0f, {4.0f, 0.0f, -3.0f});
    // Title view: heading 25 (plus the first frame's spin), distance 10.8,
    // looking at the raft root + (0, 0, 2).
    EXPECT_NEAR(ctl->Distance(), 10.8f, 1e-4f);
    EXPECT_NEAR(ctl->CurrentPitch(), 36.0f, 1e-4f);
    EXPECT_NEAR(ctl->Yaw(), 25.0f + 6.0f * kDt, 1e-4f);
    const glm::vec3 look = PanLookPoint({4.0f, 0.0f, -3.0f}, glm::vec3(0.0f));
    ExpectVecNear(ctl->SmoothTarget(), look, 1e-4f, "look point");
    ExpectVecNear(CamPos() + CamForward() * 10.8f, look, 1e-3f, "camera aims at the look point");
}

TEST_F(CameraViewTest, WithoutHubTheRadiusIsThreeAndTheLookPointTheOrigin) {
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Scene scene;
    engine::GameObject* obj = scene.CreateObject("Main Camera");
    obj->AddComponent<engine::Camera>();
    auto* c = obj->AddComponent<CameraController>();
    ASSERT_EQ(game::GameManager::I(), nullptr);
    engine::Time::BeginFrame(kDt);
    scene.Tick();
    // clamp(12.5 + 3 x 1.9, 14, 70) = 18.2, x 0.75 on the title screen.
    EXPECT_NEAR(c->TargetDistance(), 13.65f, 1e-4f);
    c->SetTitleMode(false);
    EXPECT_NEAR(c->TargetDistance(), 18.2f, 1e-4f);
    ExpectVecNear(c->SmoothTarget(), {0.0f, 0.0f, 2.0f}, 1e-5f, "look point");
    // The pan limit is 3 + 6 as well.
    c->PanBy({-1e6f, 0.0f});
    EXPECT_NEAR(glm::length(c->PanOffset()), 9.0f, 1e-3f);
}

TEST_F(CameraViewTest, DraggingMovesTheSeaWithThePointerAndStopsAtRadiusPlusSix) {
    const glm::vec3 root{5.0f, 0.0f, 5.0f};
    Begin(1.0f, root);
    Play();
    StepSeconds(3.0f);  // heading back to 0, distance settled at 14.4
    ASSERT_NEAR(ctl->Yaw(), 0.0f, 1e-4f);

    // One small drag to the right and up: the look point moves left and
    // down the screen (k = 1.2 x 14.4 / 720 units per pixel).
    Pointer({600, 300});
    RightButton(true);
    Step();
    EXPECT_EQ(ctl->PanOffset(), glm::vec3(0.0f)) << "the first held frame only records the pointer";
    Pointer({610, 305});
    Step();
    const float k = 1.2f * 14.4f / 720.0f;
    ExpectVecNear(ctl->PanOffset(), {-10.0f * k, 0.0f, -5.0f * k}, 1e-4f, "small drag");
    ExpectVecNear(ctl->SmoothTarget(), PanLookPoint(root, ctl->PanOffset()), 1e-4f, "look point");

    // A long drag stops at radius 1 + 6 = 7 from the raft.
    for (int i = 0; i < 40; ++i) {
        Pointer({610.0f + 50.0f * static_cast<float>(i), 305.0f + 40.0f * static_cast<float>(i)});
        Step();
    }
    EXPECT_NEAR(glm::length(ctl->PanOffset()), 7.0f, 1e-3f);
    ExpectVecNear(ctl->SmoothTarget(), PanLookPoint(root, ctl->PanOffset()), 1e-4f, "clamped look point");

    // Releasing ends the pan: moving the pointer afterwards does nothing.
    RightButton(false);
    Step();
    const glm::vec3 held = ctl->PanOffset();
    Pointer({100, 100});
    Step();
    ExpectVecNear(ctl->PanOffset(), held, 1e-6f, "after release");

    // The title view ignores the pan but keeps it.
    ctl->SetTitleMode(true);
    Step();
    ExpectVecNear(ctl->SmoothTarget(), PanLookPoint(root, glm::vec3(0.0f)), 1e-4f, "title look point");
    ExpectVecNear(ctl->PanOffset(), held, 1e-6f, "pan kept");
}

TEST_F(CameraViewTest, WheelZoomsInStepsWithinTheClampUnlessOverTheUI) {
    Begin(1.0f);
    Play();
    struct Case {
        float steps;
        float want;
    };
    // Up zooms in x0.9, down out x1.1; tiny values are ignored.
    const Case cases[] = {{1.0f, 0.9f}, {1.0f, 0.81f}, {0.005f, 0.81f}, {-1.0f, 0.891f},
                          {3.0f, 0.8019f}, {1.0f, 0.72171f}, {1.0f, 0.649539f}, {1.0f, 0.6f}, {1.0f, 0.6f}};
    for (const Case& c : cases) {
        Wheel(c.steps);
        Step();
        EXPECT_NEAR(ctl->UserZoom(), c.want, 1e-4f) << "after a wheel of " << c.steps;
    }
    bool overUI = true;
    ctl->isPointerOverUI = [&] { return overUI; };
    Wheel(-1.0f);
    Step();
    EXPECT_NEAR(ctl->UserZoom(), 0.6f, 1e-6f) << "pointer over the UI";
    overUI = false;
    Wheel(-1.0f);
    Step();
    EXPECT_NEAR(ctl->UserZoom(), 0.66f, 1e-5f);
}

TEST_F(CameraViewTest, PanModeTurnsTheHeadingBackToZeroTheShortWay) {
    Begin(1.0f);
    Play();
    // From 25 (plus a frame of title spin) at 40 degrees per second.
    const float start = ctl->Yaw();
    StepSeconds(0.25f);
    EXPECT_NEAR(ctl->Yaw(), start - 10.0f, 1e-3f);
    StepSeconds(1.0f);
    EXPECT_NEAR(ctl->Yaw(), 0.0f, 1e-4f);
    // From 300 the short way is up to 360.
    ctl->AddYaw(300.0f);
    StepSeconds(0.5f);
    EXPECT_NEAR(ctl->Yaw(), 320.0f, 1e-3f);
    StepSeconds(2.0f);
    EXPECT_NEAR(engine::DeltaAngle(ctl->Yaw(), 0.0f), 0.0f, 1e-3f);
    // Orbit keeps whatever heading it has.
    ctl->SetMode(ViewMode::Orbit);
    ctl->AddYaw(45.0f);
    const float orbitYaw = ctl->Yaw();
    StepSeconds(1.0f);
    EXPECT_NEAR(ctl->Yaw(), orbitYaw, 1e-5f);
}

TEST_F(CameraViewTest, OrbitCirclesTheTowerAndTheModeSetterKeepsThePitchOffset) {
    const glm::vec3 root{1.0f, 0.0f, 1.0f};
    Begin(2.0f, root);
    Play();
    ctl->SetMode(ViewMode::Orbit);
    // No tower link: the raft root.
    Step();
    ExpectVecNear(ctl->SmoothTarget(), root, 1e-5f, "raft root");
    // A tower at level 3 (the link raises it by its level).
    ctl->towerPoint = [] { return std::optional<glm::vec3>(glm::vec3(3.0f, 4.0f, -2.0f)); };
    Step();
    ExpectVecNear(ctl->SmoothTarget(), {3.0f, 2.0f, -2.0f}, 1e-5f, "half the tower's height");
    // A tower below the sea (never expected) keeps the look point at 0.
    ctl->towerPoint = [] { return std::optional<glm::vec3>(glm::vec3(3.0f, -4.0f, -2.0f)); };
    Step();
    EXPECT_NEAR(ctl->SmoothTarget().y, 0.0f, 1e-6f);
    ctl->towerPoint = [] { return std::optional<glm::vec3>(); };
    Step();
    ExpectVecNear(ctl->SmoothTarget(), root, 1e-5f, "tower gone");

    // Dragging orbits: 0.25 degrees of heading and -0.12 of pitch per pixel.
    const float yaw0 = ctl->Yaw();
    ctl->PanBy({40.0f, 50.0f});
    EXPECT_NEAR(ctl->Yaw(), yaw0 + 10.0f, 1e-4f);
    EXPECT_NEAR(ctl->OrbitPitchOffset(), -6.0f, 1e-4f);
    EXPECT_EQ(ctl->PanOffset(), glm::vec3(0.0f)) << "orbiting does not pan";
    ctl->PanBy({0.0f, 1000.0f});
    EXPECT_FLOAT_EQ(ctl->OrbitPitchOffset(), -28.0f);
    ctl->PanBy({0.0f, -1000.0f});
    EXPECT_FLOAT_EQ(ctl->OrbitPitchOffset(), 22.0f);
    StepSeconds(6.0f);
    EXPECT_NEAR(ctl->CurrentPitch(), 72.0f, 1e-3f) << "pitch eases to 50 + offset";

    // The property keeps the offset, SetMode(Pan) resets it.
    ctl->Mode(ViewMode::Pan);
    EXPECT_EQ(ctl->Mode(), ViewMode::Pan);
    EXPECT_FLOAT_EQ(ctl->OrbitPitchOffset(), 22.0f);
    ctl->Mode(ViewMode::Orbit);
    ctl->SetMode(ViewMode::Pan);
    EXPECT_FLOAT_EQ(ctl->OrbitPitchOffset(), 0.0f);
    ctl->SetMode(ViewMode::Orbit);
    ctl->PanBy({0.0f, 100.0f});
    ctl->SetMode(ViewMode::Orbit);
    EXPECT_FLOAT_EQ(ctl->OrbitPitchOffset(), -12.0f) << "SetMode(Orbit) keeps it";
}

TEST_F(CameraViewTest, FollowEasingIsExponentialOnUnscaledTime) {
    Begin(1.0f);
    Play();
    StepSeconds(6.0f);
    ASSERT_NEAR(ctl->Distance(), 14.4f, 1e-3f);
    // Slow motion and a frozen world do not slow the camera.
    engine::Time::SetTimeScale(0.0f);
    raft->radius = 11.0f;  // target clamp(12.5 + 20.9) = 33.4
    Step();
    const float lambda = 1.0f - std::exp(-3.0f * kDt);
    EXPECT_NEAR(ctl->Distance(), 14.4f + (33.4f - 14.4f) * lambda, 1e-3f);
    ctl->SetTitleMode(true);
    const float yaw0 = ctl->Yaw();
    StepSeconds(1.0f);
    EXPECT_NEAR(ctl->Yaw(), yaw0 + 6.0f, 1e-3f) << "title spin on unscaled time";
}

}  // namespace
}  // namespace test
