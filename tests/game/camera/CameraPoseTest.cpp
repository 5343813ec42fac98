// Poses placed by others (first person, cutscene, dive), the shake and the
// distance blur.
#include <cmath>
#include <vector>

#include "CameraScene.h"
#include "Ocean/OceanWaves.h"
#include "engine/core/Time.h"

namespace test {
namespace {

using game::CameraController;

// Fixture for tests that hand the camera a pose or a shake and then read it back. RestPosition
// rebuilds the normal pose from the controller's eased state, so subtracting it from the camera
// position leaves only the shake.
class CameraPoseTest : public CameraScene {
protected:
    // The waves are set through static calls, so a time set by one test would carry over into the
    // next without this reset.
    void TearDown() override { game::OceanWaves::ResetDefaults(); }
    // The unshaken pose of the normal view from the controller's state.
    glm::vec3 RestPosition() const {
        // Roll is 0 and forward is +Z, so the camera sits Distance() behind the look point along
        // its own view direction.
        const glm::quat rot = engine::Euler(ctl->CurrentPitch(), ctl->Yaw(), 0.0f);
        return ctl->SmoothTarget() - rot * glm::vec3(0, 0, 1) * ctl->Distance();
    }
};

TEST_F(CameraPoseTest, WeakerShakeIsIgnoredStrongerReplacesAndAllDecayOnUnscaledTime) {
    Begin(1.0f);
    Play();
    StepSeconds(3.0f);
    engine::Time::SetTimeScale(0.0f);  // hit-stop: the shake runs on regardless

    // The strength equals the amount as soon as the call returns, then falls linearly: 1.0 x (1 -
    // 0.5 / 1.0) = 0.5 after half a second.
    ctl->Shake(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(ctl->ShakeStrength(), 1.0f);
    StepSeconds(0.5f);
    EXPECT_NEAR(ctl->ShakeStrength(), 0.5f, 1e-3f);

    struct Case {
        const char* what;
        float amount, duration;
        float wantStrength;  // right after the call
    };
    // The order matters: no frame is stepped between the cases, so each starts from the strength
    // the one before it left. The running strength goes 0.5, 0.5, 0.6, 2.0, 2.0, 2.0.
    const Case cases[] = {
        {"weaker than the running 0.5: ignored", 0.4f, 5.0f, 0.5f},
        {"a little stronger: replaces and restarts", 0.6f, 2.0f, 0.6f},
        {"stronger: replaces", 2.0f, 0.5f, 2.0f},
        {"not a number: ignored", std::nanf(""), 1.0f, 2.0f},
        {"endless: ignored", 3.0f, INFINITY, 2.0f},
    };
    for (const Case& c : cases) {
        ctl->Shake(c.amount, c.duration);
        EXPECT_NEAR(ctl->ShakeStrength(), c.wantStrength, 1e-4f) << c.what;
    }
    // The 2-unit shake of 0.5 s decays linearly: half at 0.25 s, gone at 0.5.
    StepSeconds(0.25f);
    // 2.0 x (1 - 0.25 / 0.5) = 1.0. One frame more or less would shift this by about 0.067, far
    // beyond the tolerance.
    EXPECT_NEAR(ctl->ShakeStrength(), 1.0f, 2e-3f);
    StepSeconds(0.25f);
    EXPECT_NEAR(ctl->ShakeStrength(), 0.0f, 2e-3f);
    // Summed frame times may leave a tiny remainder at 0.5 s, so the exact zero is checked a
    // little later.
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(ctl->ShakeStrength(), 0.0f);
    // Once over, any shake starts; a zero duration still lasts a moment.
    ctl->Shake(0.1f, 0.0f);
    EXPECT_FLOAT_EQ(ctl->ShakeStrength(), 0.1f);
    Step();
    EXPECT_FLOAT_EQ(ctl->ShakeStrength(), 0.0f);
}

TEST_F(CameraPoseTest, ShakeMovesTheCameraWithinItsStrengthAcrossTheWorldXY) {
    Begin(1.0f);
    Play();
    StepSeconds(3.0f);
    // Ten seconds is long against the 30 frames sampled (0.5 s), so the strength only drops from
    // 0.8 to about 0.76 during the loop.
    ctl->Shake(0.8f, 10.0f);
    float maxOff = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Step();
        const glm::vec3 off = CamPos() - RestPosition();
        const float s = ctl->ShakeStrength() + 1e-4f;
        // The limit holds for each axis separately, so a diagonal offset may be longer than the
        // strength. World z must stay put whatever the heading.
        EXPECT_LE(std::fabs(off.x), s);
        EXPECT_LE(std::fabs(off.y), s);
        EXPECT_NEAR(off.z, 0.0f, 1e-4f);
        maxOff = std::max(maxOff, std::fabs(off.x) + std::fabs(off.y));
    }
    // The limits above would also hold for a camera that never moves, so this asks for some
    // visible motion.
    EXPECT_GT(maxOff, 0.05f) << "the camera does shake";
}

TEST_F(CameraPoseTest, FirstPersonOwnsTheCameraUntilClearedAndSwitchesTheBlur) {
    Begin(1.0f);
    Play();
    StepSeconds(3.0f);
    int lookups = 0;
    std::vector<bool> blur;
    // The finder counts how often it is called, and the switch it returns logs each on/off value
    // in order.
    ctl->findDistanceBlur = [&] {
        ++lookups;
        return CameraController::BlurSwitch([&](bool on) { blur.push_back(on); });
    };
    const glm::vec3 pos{2.0f, 1.5f, -1.0f};
    const glm::quat rot = engine::Euler(10.0f, 80.0f, 0.0f);
    for (int i = 0; i < 5; ++i) {
        // The pose is fed before each step, and the check after the step shows that the
        // controller's own update does not overwrite it.
        ctl->SetFirstPersonPose(pos, rot, CameraController::kFishingFieldOfView);
        Step();
        ExpectVecNear(CamPos(), pos, 1e-5f, "first-person position kept");
    }
    EXPECT_TRUE(ctl->FirstPerson());
    EXPECT_FLOAT_EQ(cam->fieldOfView, 52.0f);
    EXPECT_EQ(blur, std::vector<bool>{false}) << "blur off once, on the first call";

    // Field of view and blur come back within the call itself, while the position waits for the
    // next step.
    ctl->ClearFirstPerson();
    EXPECT_FALSE(ctl->FirstPerson());
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40.0f);
    EXPECT_EQ(blur, (std::vector<bool>{false, true}));
    ctl->ClearFirstPerson();
    EXPECT_EQ(blur.size(), 2u) << "clearing again does not switch the blur";
    EXPECT_EQ(lookups, 1) << "the blur is looked up once";
    // The normal view snaps back on the next frame.
    Step();
    ExpectVecNear(ctl->SmoothTarget(), {0.0f, 0.0f, 2.0f}, 1e-5f, "look point");
    ExpectVecNear(CamPos(), RestPosition(), 1e-4f, "normal pose");
}

TEST_F(CameraPoseTest, WithoutAPostProcessingSetUpTheBlurCallsDoNothing) {
    Begin(1.0f);
    int lookups = 0;
    ctl->findDistanceBlur = [&] {
        ++lookups;
        // An empty switch stands for a scene without the blur. That result is remembered too:
        // three calls that touch the blur lead to one lookup.
        return CameraController::BlurSwitch();
    };
    ctl->SetFirstPersonPose({0, 2, 0}, glm::quat(1, 0, 0, 0), 52.0f);
    ctl->ClearFirstPerson();
    ctl->SetDistanceBlur(true);
    EXPECT_EQ(lookups, 1);
    // And with no finder at all.
    ctl->findDistanceBlur = nullptr;
    ctl->SetDistanceBlur(false);
}

TEST_F(CameraPoseTest, CutscenePoseLooksAtItsTargetAndGivesBackWithASnap) {
    Begin(1.0f);
    Play();
    StepSeconds(3.0f);
    const glm::vec3 pos{10.0f, 6.0f, -10.0f}, target{0.0f, 1.0f, 0.0f};
    // Set once and then left for half a second: unlike the first-person loop above, the pose has
    // to hold without being fed every frame.
    ctl->SetCutscenePose(pos, target, 30.0f);
    EXPECT_TRUE(ctl->InCutscene());
    StepSeconds(0.5f);
    ExpectVecNear(CamPos(), pos, 1e-5f, "cutscene position kept");
    // The direction is (-10, -5, 10) / 15, about (-0.67, -0.33, 0.67).
    ExpectVecNear(CamForward(), glm::normalize(target - pos), 1e-4f, "looks at the target");
    EXPECT_FLOAT_EQ(cam->fieldOfView, 30.0f);
    // A pose looking at itself keeps the previous direction.
    ctl->SetCutscenePose(pos, pos, 30.0f);
    ExpectVecNear(CamForward(), glm::normalize(target - pos), 1e-4f, "degenerate look");
    // A running shake moves the shot within its strength.
    ctl->Shake(0.5f, 5.0f);
    Step();
    ctl->SetCutscenePose(pos, target, 30.0f);
    // Measured right after the setter with no step in between, so the shake has to respect its
    // limits in the pose the setter writes.
    const glm::vec3 off = CamPos() - pos;
    EXPECT_LE(std::fabs(off.x), 0.5f);
    EXPECT_LE(std::fabs(off.y), 0.5f);
    EXPECT_FLOAT_EQ(off.z, 0.0f);

    ctl->ClearCutscene();
    EXPECT_FALSE(ctl->InCutscene());
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40.0f);
    Step();
    // The 5 s shake is still running here, so the look point is checked, which the shake does not
    // move, and not the camera position.
    ExpectVecNear(ctl->SmoothTarget(), {0.0f, 0.0f, 2.0f}, 1e-5f, "snapped look point");
}

TEST_F(CameraPoseTest, DiveFollowsTheDiverThenRisesBackSmoothly) {
    Begin(1.0f);
    Play();
    StepSeconds(3.0f);
    engine::GameObject* diver = game_->Scene().CreateObject("Diver");
    diver->transform().SetPosition({3.0f, -12.0f, 4.0f});
    ctl->FollowDiver(&diver->transform());
    EXPECT_TRUE(ctl->Diving());
    // The look point eases towards the diver instead of jumping, and the
    // camera goes straight under the raft's floats instead of through them.
    Step();
    EXPECT_LE(ctl->Cam()->transform().Position().y, CameraController::kDiveCeiling + 1e-4f);
    const glm::vec3 toLook = ctl->SmoothTarget() - ctl->Cam()->transform().Position();
    EXPECT_GT(glm::dot(glm::normalize(toLook), ctl->Cam()->transform().Forward()), 0.999f) << "looks at the diver";
    // At 60 frames per second this is 1 - exp(-0.05), about 0.0488. The dive uses 0.9 of it, so
    // the first frame covers about 4.4% of the way and the look point's height goes from 0 to
    // about -0.53.
    const float lambda = 1.0f - std::exp(-3.0f * kDt);
    const glm::vec3 start{0.0f, 0.0f, 2.0f};
    ExpectVecNear(ctl->SmoothTarget(), start + (glm::vec3(3, -12, 4) - start) * (0.9f * lambda), 1e-4f,
                  "first dive frame");
    StepSeconds(8.0f);
    ExpectVecNear(ctl->SmoothTarget(), {3.0f, -12.0f, 4.0f}, 1e-3f, "on the diver");
    EXPECT_NEAR(ctl->Distance(), CameraController::kDiveDistance, 1e-3f);
    EXPECT_NEAR(ctl->CurrentPitch(), CameraController::kDivePitch, 1e-3f);
    EXPECT_TRUE(ctl->Underwater());

    // The dive ends: the view rises back smoothly while below -1, then snaps.
    ctl->diveTarget.Reset();
    Step();
    // Together the two bounds show a partial rise: above -12 it has started, below -1 it has not
    // snapped yet.
    EXPECT_LT(ctl->SmoothTarget().y, -1.0f);
    EXPECT_GT(ctl->SmoothTarget().y, -12.0f);
    StepSeconds(5.0f);
    ExpectVecNear(ctl->SmoothTarget(), {0.0f, 0.0f, 2.0f}, 1e-5f, "back over the raft");
    EXPECT_FALSE(ctl->Underwater());

    // A diver that is destroyed is no longer followed.
    ctl->FollowDiver(&diver->transform());
    // Destroyed while still being followed: one step later the dive must be over and the target
    // distance back at 12.5 + 1 x 1.9 = 14.4.
    game_->Scene().Destroy(diver);
    Step();
    EXPECT_FALSE(ctl->Diving());
    EXPECT_NEAR(ctl->TargetDistance(), 14.4f, 1e-4f);
}

TEST_F(CameraPoseTest, UnderwaterComparesTheCameraWithTheSeaAtItsPosition) {
    Begin(1.0f);
    // The time is fixed before the height is read, and no frame is stepped afterwards, so the
    // controller compares against the same sea.
    game::OceanWaves::SetTime(3.0f);
    const float x = 20.0f, z = -7.0f;
    const float sea = game::OceanWaves::Height(x, z);
    struct Case {
        float y;
        bool under;
    };
    // The first two cases lie 0.05 either side of the wave height at this x and z; the last two
    // are well clear of the surface.
    const Case cases[] = {{sea + 0.05f, false}, {sea - 0.05f, true}, {5.0f, false}, {-3.0f, true}};
    for (const Case& c : cases) {
        // The first-person pose serves to put the camera at an exact point, and Underwater() must
        // follow it without a step.
        ctl->SetFirstPersonPose({x, c.y, z}, glm::quat(1, 0, 0, 0), 52.0f);
        EXPECT_EQ(ctl->Underwater(), c.under) << "camera at height " << c.y << ", sea at " << sea;
    }
}

}  // namespace
}  // namespace test
