/*
 * Checks the small motions of the world's decoration: the gull's circling flight, the swing, spin,
 * bob and pulse of ProceduralMotion, and the billboard that turns with the camera. Components are
 * added to objects in a bare scene, the clock is advanced by fixed frames, and the resulting
 * transform is compared with the formula worked out by hand. Several tests slow the global time
 * scale to tell motions on scaled time from those on real time, so the clock is reset around each
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "FX/Billboard.h"
#include "FX/EffectTemplates.h"
#include "FX/GullFlight.h"
#include "FX/ProceduralMotion.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace {

using game::GullFlight;
using game::ProceduralMotion;

class WorldMotionTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Time::Reset(); }
    void TearDown() override {
        scene.Clear();
        engine::Time::Reset();
    }
    void Frame(float dt) {
        engine::Time::BeginFrame(dt);
        scene.Tick();
    }
    engine::Scene scene;
};

// The gull's roll about its own forward axis, degrees in (-180, 180].
float Roll(const glm::quat& rot) {
    // Compares the gull's up axis with that of a level pose of the same heading, which leaves only
    // the roll. An up axis leaning towards the level pose's right gives a negative angle.
    const glm::vec3 fwd = rot * glm::vec3(0, 0, 1);
    const glm::quat level = engine::LookRotation(fwd, glm::vec3(0, 1, 0));
    const glm::vec3 up = rot * glm::vec3(0, 1, 0);
    const glm::vec3 levelUp = level * glm::vec3(0, 1, 0);
    const glm::vec3 levelRight = level * glm::vec3(1, 0, 0);
    return std::atan2(-glm::dot(up, levelRight), glm::dot(up, levelUp)) * engine::kRad2Deg;
}

TEST_F(WorldMotionTest, GullCirclesTheOriginAndBanksIntoTheTurn) {
    struct Case {
        float speed;
        float roll;  // about the forward axis, degrees
    };
    for (const Case& c : {Case{0.25f, -20.0f}, Case{-0.25f, 20.0f}}) {
        SCOPED_TRACE(c.speed);
        glm::vec3 p0, p1;
        glm::quat r0, r1;
        GullFlight::PoseAt(0.0f, glm::vec3(0), 18.0f, 9.0f, c.speed, p0, r0);
        // PoseAt() takes the angle on the circle, not the time, so this is the gull 0.1 s later; a
        // negative speed gives a negative angle. The step is 0.025 rad, and the chord differs from
        // the heading by only half of that, well within the 0.999 asked below.
        GullFlight::PoseAt(0.1f * c.speed, glm::vec3(0), 18.0f, 9.0f, c.speed, p1, r1);
        EXPECT_NEAR(p0.x, 18.0f, 1e-4f);
        // Exactly the height, because the rise and fall follows the sine of three times the angle
        // and is zero at angle 0.
        EXPECT_NEAR(p0.y, 9.0f, 1e-4f);
        EXPECT_NEAR(p0.z, 0.0f, 1e-4f);
        // It faces the way it moves: +Z first for positive speed, -Z otherwise.
        const glm::vec3 moved = glm::normalize(glm::vec3(p1.x - p0.x, 0.0f, p1.z - p0.z));
        const glm::vec3 fwd = r0 * glm::vec3(0, 0, 1);
        EXPECT_GT(glm::dot(moved, fwd), 0.999f);
        EXPECT_NEAR(fwd.z, c.speed > 0 ? 1.0f : -1.0f, 1e-4f);
        // The roll's sign is opposite to the speed's: 20 degrees either way.
        EXPECT_NEAR(Roll(r0), c.roll, 0.05f);
    }
}

TEST_F(WorldMotionTest, GullFliesOnScaledTimeWithoutAHub) {
    engine::GameObject* go = scene.CreateObject("Gull");
    auto* gull = go->AddComponent<GullFlight>();
    gull->radius = 10.0f;
    gull->height = 5.0f;
    gull->speed = 0.5f;
    engine::Time::SetTimeScale(0.5f);
    for (int i = 0; i < 10; ++i) Frame(0.2f);  // 1 s scaled
    // Speed 0.5 times 1 s scaled. On real time the angle would be 1.0.
    const float theta = 0.5f;
    EXPECT_NEAR(go->transform().Position().x, 10.0f * std::cos(theta), 1e-3f);
    EXPECT_NEAR(go->transform().Position().z, 10.0f * std::sin(theta), 1e-3f);
    // The height swings by 1.2 three times per circle: here 5 + 1.2 * sin(1.5), about 6.2.
    EXPECT_NEAR(go->transform().Position().y, 5.0f + 1.2f * std::sin(3 * theta), 1e-3f);
}

TEST_F(WorldMotionTest, PulseSwingsBetweenItsBounds) {
    engine::GameObject* go = scene.CreateObject("Lamp");
    go->transform().SetLocalScale(glm::vec3(2.0f));
    // The fields are set before the batch ends, so the motion does not start with its defaults.
    scene.BeginBatch();
    auto* m = go->AddComponent<ProceduralMotion>();
    m->mode = ProceduralMotion::Mode::Pulse;
    m->amount = 0.1f;
    m->speed = 3.0f;
    scene.EndBatch();
    // The phase is random here, so no single frame can be predicted; the test looks at the
    // extremes over time instead.
    EXPECT_GE(m->Phase(), 0.0f);
    EXPECT_LE(m->Phase(), 10.0f);
    float lo = 1e9f, hi = -1e9f;
    // 4 s at speed 3 is 12 rad, almost two full swings, so both ends are met whatever the phase.
    // The steps of 0.06 rad are fine enough to come within 0.01 of them.
    for (int i = 0; i < 200; ++i) {
        Frame(0.02f);
        lo = std::min(lo, go->transform().LocalScale().x);
        hi = std::max(hi, go->transform().LocalScale().x);
    }
    // The object's own scale of 2 times 1 - 0.1, and 1 + 0.1 for the upper end: the amount is a
    // fraction of the starting scale.
    EXPECT_NEAR(lo, 1.8f, 0.01f);
    EXPECT_NEAR(hi, 2.2f, 0.01f);
}

TEST_F(WorldMotionTest, ModesFollowTheirFormulas) {
    struct Case {
        ProceduralMotion::Mode mode;
        bool unscaled;
    };
    for (const Case& c : {Case{ProceduralMotion::Mode::Swing, false}, Case{ProceduralMotion::Mode::Spin, false},
                          Case{ProceduralMotion::Mode::Bob, true}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The case before left the time scale at 0.5.
        engine::Time::Reset();
        engine::GameObject* go = scene.CreateObject("Deco");
        go->transform().SetLocalPosition(glm::vec3(1, 2, 3));
        scene.BeginBatch();
        auto* m = go->AddComponent<ProceduralMotion>();
        m->mode = c.mode;
        m->axis = glm::vec3(0, 1, 0);
        // The amount is a distance for Bob and degrees for the other two.
        m->amount = c.mode == ProceduralMotion::Mode::Bob ? 0.5f : 30.0f;
        m->speed = 1.0f;
        // Without a random phase the sine starts at 0, and the results can be worked out exactly.
        m->randomPhase = false;
        m->unscaledTime = c.unscaled;
        scene.EndBatch();
        engine::Time::SetTimeScale(0.5f);
        for (int i = 0; i < 10; ++i) Frame(0.1f);  // 1 s real, 0.5 s scaled
        // The seconds this motion has seen. With speed 1 it is also the sine's argument: Swing
        // gives 30 * sin(0.5), about 14.4 degrees, Spin 30 * 0.5 = 15, and Bob, on real time, 2 +
        // 0.5 * sin(1), about 2.42.
        const float a = c.unscaled ? 1.0f : 0.5f;
        const engine::Transform& t = go->transform();
        switch (c.mode) {
        case ProceduralMotion::Mode::Swing:
            EXPECT_NEAR(engine::Angle(t.LocalRotation(), glm::quat(1, 0, 0, 0)), 30.0f * std::sin(a), 0.05f);
            break;
        case ProceduralMotion::Mode::Spin:
            EXPECT_NEAR(engine::Angle(t.LocalRotation(), glm::quat(1, 0, 0, 0)), 30.0f * a, 0.05f);
            break;
        default:
            EXPECT_NEAR(t.LocalPosition().y, 2.0f + 0.5f * std::sin(a), 1e-4f);
            // The axis is Y, so the bob must leave the other coordinates where they were.
            EXPECT_NEAR(t.LocalPosition().x, 1.0f, 1e-6f);
            break;
        }
        go->Destroy();
    }
}

TEST_F(WorldMotionTest, BillboardCopiesTheCameraRotation) {
    engine::GameObject* camObj = scene.CreateObject("Camera");
    camObj->SetTag("MainCamera");
    camObj->AddComponent<engine::Camera>();
    camObj->transform().SetRotation(engine::Euler(30, 140, 0));
    engine::GameObject* sprite = scene.CreateObject("Sprite");
    // The sprite is given no reference to the camera and has to find the tagged one itself.
    sprite->AddComponent<game::Billboard>();
    Frame(0.02f);
    EXPECT_NEAR(engine::Angle(sprite->transform().Rotation(), camObj->transform().Rotation()), 0.0f, 0.01f);
}

TEST_F(WorldMotionTest, GullTemplateBuildsAFlyingGull) {
    engine::GameObject* go = scene.Instantiate(game::EffectTemplates::I().gull);
    ASSERT_NE(go, nullptr);
    EXPECT_NE(go->GetComponent<GullFlight>(), nullptr);
    std::vector<ProceduralMotion*> wings;
    go->GetComponentsInChildren(wings);
    EXPECT_EQ(wings.size(), 2u);
    Frame(0.1f);
    // The rise and fall adds at most 1.2, so a height above 5 after one frame shows that the
    // flight has already placed the gull.
    EXPECT_GT(go->transform().Position().y, 5.0f);
}

}  // namespace
