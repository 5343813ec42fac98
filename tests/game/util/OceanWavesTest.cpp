/*
 * Checks the simulated sea surface against a second calculation in double precision. A Sea value
 * holds the inputs: Apply pushes them into the static OceanWaves state, while RefHeight and
 * RefEnvelope compute the expected height and normal from the same values. Further tests cover
 * flat water, a moved centre, the values handed to the shaders and the object that follows the
 * wave centre. Since the state is shared by the whole program, the fixture resets it around each
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Ocean/OceanFollow.h"
#include "Ocean/OceanWaves.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/ShaderGlobals.h"

namespace {

using game::OceanWaves;

// The surface worked out independently in double precision from the wave
// list written out here (not the shared table, so a typo there shows).
struct RefWave {
    // Direction on the XZ plane, wave number, amplitude and phase speed. Each direction is close
    // to unit length, for example 0.94² + 0.342² = 1.0006.
    double dx, dz, k, amp, speed;
};
constexpr RefWave kRefWaves[6] = {
    {0.94, 0.342, 0.349, 0.2, 1.02},    {0.259, 0.966, 0.571, 0.13, 1.31},  {0.766, -0.643, 0.86, 0.075, 1.6},
    {-0.766, 0.643, 1.282, 0.045, 1.96}, {-0.174, -0.985, 2.03, 0.025, 2.46}, {-0.94, -0.342, 2.73, 0.016, 2.85},
};

// The defaults match a freshly reset OceanWaves, so a case only has to state what differs.
struct Sea {
    double time = 0, scale = 1, calm = 3, cx = 0, cz = 0;
};

double RefEnvelope(const Sea& s, double x, double z) {
    // Fades with the distance from the wave centre: full up to 45, gone at 95. At distance 70 it
    // is 1 - 25 / 50 = 0.5.
    double far = std::clamp(1.0 - (std::hypot(x - s.cx, z - s.cz) - 45.0) / 50.0, 0.0, 1.0);
    // Unlike the fade, the calm circle is measured from the world origin. It eases in over 7
    // units: with calm 3 and distance 6.5, b and c are both 0.5 and the envelope is 0.3 + 0.35 =
    // 0.65.
    double b = std::clamp((std::hypot(x, z) - s.calm) / 7.0, 0.0, 1.0);
    double c = b * b * (3 - 2 * b);
    return (0.3 + 0.7 * c) * far * std::max(s.scale, 0.0);
}

double RefHeight(const Sea& s, double x, double z, double n[3]) {
    double h = 0, gx = 0, gz = 0;
    for (const RefWave& w : kRefWaves) {
        double ph = (x * w.dx + z * w.dz) * w.k + s.time * w.speed;
        h += w.amp * std::sin(ph);
        gx += w.amp * w.k * w.dx * std::cos(ph);
        gz += w.amp * w.k * w.dz * std::cos(ph);
    }
    double e = RefEnvelope(s, x, z);
    // The normal comes from the summed slopes scaled by the envelope. The envelope's own change
    // with position is left out, so a formula that included it would not match.
    double v[3] = {-e * gx, 1.0, -e * gz};
    double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int i = 0; i < 3; ++i) n[i] = v[i] / len;
    return e * h;
}

class OceanWavesTest : public ::testing::Test {
protected:
    void SetUp() override { OceanWaves::ResetDefaults(); }
    void TearDown() override { OceanWaves::ResetDefaults(); }
    static void Apply(const Sea& s) {
        OceanWaves::SetTime(float(s.time));
        OceanWaves::SetScale(float(s.scale));
        OceanWaves::SetCalmRadius(float(s.calm));
        OceanWaves::SetCenter({float(s.cx), 7.0f, float(s.cz)});  // y plays no part
    }
    // Runs both Height overloads, so the one without a normal cannot drift from the other.
    static void ExpectSurface(const Sea& s, float x, float z) {
        SCOPED_TRACE(testing::Message() << "at (" << x << ", " << z << ") time " << s.time << " scale " << s.scale);
        double want[3];
        double h = RefHeight(s, x, z, want);
        glm::vec3 n;
        EXPECT_NEAR(OceanWaves::Height(x, z, n), h, 1e-4);
        EXPECT_NEAR(OceanWaves::Height(x, z), h, 1e-4);
        EXPECT_NEAR(n.x, want[0], 1e-4);
        EXPECT_NEAR(n.y, want[1], 1e-4);
        EXPECT_NEAR(n.z, want[2], 1e-4);
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
    }
    // Exact comparison: where the sea is flat the height must be a true zero and the normal
    // straight up, with no tiny remainder.
    static void ExpectFlat(float x, float z) {
        SCOPED_TRACE(testing::Message() << "at (" << x << ", " << z << ")");
        glm::vec3 n;
        EXPECT_EQ(OceanWaves::Height(x, z, n), 0.0f);
        EXPECT_EQ(OceanWaves::Height(x, z), 0.0f);
        EXPECT_EQ(n, glm::vec3(0, 1, 0));
    }
};

TEST_F(OceanWavesTest, DefaultsAreThoseOfAFreshSea) {
    EXPECT_EQ(OceanWaves::Time(), 0.0f);
    EXPECT_EQ(OceanWaves::Scale(), 1.0f);
    EXPECT_EQ(OceanWaves::CalmRadius(), 3.0f);
    EXPECT_EQ(OceanWaves::Center(), glm::vec3(0.0f));
    EXPECT_EQ(OceanWaves::FadeStart, 45.0f);
    EXPECT_EQ(OceanWaves::FadeEnd, 95.0f);
}

TEST_F(OceanWavesTest, HeightAndNormalFollowTheWaveFormula) {
    struct Case {
        Sea sea;
        float x, z;
    };
    const Case cases[] = {
        {{1.3, 1, 3, 0, 0}, 0.0f, 0.0f},         // inside the calm circle
        {{2.7, 1, 3, 0, 0}, 5.0f, 2.0f},         // in the calm band
        {{10.0, 1, 3, 0, 0}, 12.0f, -7.0f},      // full waves
        {{4.2, 2.1, 5, 0, 0}, 30.0f, 30.0f},     // storm
        {{3.0, 1, 3, 0, 0}, 60.0f, 10.0f},       // in the far fade
        {{100.5, 1.5, 8, 0, 10}, -20.0f, 50.0f}, // moved centre, large calm radius
        {{55.25, 0.4, 3, 0, 0}, -3.5f, 8.25f},
    };
    for (const Case& c : cases) {
        Apply(c.sea);
        ExpectSurface(c.sea, c.x, c.z);
    }
}

TEST_F(OceanWavesTest, TheRaftKeepsThirtyPercentOfTheWaves) {
    for (float scale : {1.0f, 2.1f}) {
        OceanWaves::SetScale(scale);
        EXPECT_NEAR(OceanWaves::Envelope(0.0f, 0.0f), 0.3f * scale, 1e-6f);
        EXPECT_NEAR(OceanWaves::Envelope(2.9f, 0.0f), 0.3f * scale, 1e-6f);
        EXPECT_NEAR(OceanWaves::Envelope(10.0f, 0.0f), scale, 1e-6f);  // 7 beyond the calm radius
    }
}

TEST_F(OceanWavesTest, SeaIsFlatWithoutStrengthOrFarFromTheCentre) {
    // With a running time and amplitudes above zero, only the scale can flatten the water here.
    OceanWaves::SetTime(12.5f);
    // A negative scale must not turn the waves upside down, and NaN must count as no strength
    // instead of spreading into heights and normals.
    for (float scale : {0.0f, -1.0f, std::nanf("")}) {
        OceanWaves::SetScale(scale);
        for (float x : {0.0f, 10.0f, 40.0f}) ExpectFlat(x, 3.0f);
    }
    OceanWaves::SetScale(3.0f);
    ExpectFlat(95.0f, 0.0f);
    ExpectFlat(0.0f, -120.0f);
    // The distance is round, not per axis: hypot(70, 70) is about 99, past the end at 95. At 90
    // the fade is still 1 - 45 / 50 = 0.1, so some height is left.
    ExpectFlat(70.0f, 70.0f);
    EXPECT_NE(OceanWaves::Height(90.0f, 0.0f), 0.0f);  // not yet at the far end
}

TEST_F(OceanWavesTest, MovingTheCentreToAStageMovesTheWaves) {
    Sea s{21.0, 1, 3, 200, 0};
    Apply(s);
    // With the centre at x = 200, even the nearest of these points, (20, 10), is about 180 away
    // and lies beyond the fade.
    for (float x : {0.0f, 5.0f, -10.0f, 20.0f}) ExpectFlat(x, x * 0.5f);
    // Around the stage the calm circle (around the world origin) plays no part.
    EXPECT_NEAR(OceanWaves::Envelope(200.0f, 0.0f), 1.0f, 1e-6f);
    ExpectSurface(s, 200.0f, 0.0f);
    ExpectSurface(s, 210.0f, 5.0f);
    EXPECT_NE(OceanWaves::Height(210.0f, 5.0f), 0.0f);
}

TEST_F(OceanWavesTest, AddWaveSumsHeightAndSlope) {
    OceanWaves::SetTime(2.0f);
    // Starting from 1, 2 and 3 shows that AddWave adds to its outputs instead of overwriting them.
    // The phase is (0.6 + 1.6) * 0.5 + 2 * 1.5 = 4.1.
    float h = 1.0f, gx = 2.0f, gz = 3.0f;
    OceanWaves::AddWave(1.0f, 2.0f, 0.6f, 0.8f, 0.5f, 0.2f, 1.5f, h, gx, gz);
    double ph = (1.0 * 0.6 + 2.0 * 0.8) * 0.5 + 2.0 * 1.5;
    EXPECT_NEAR(h, 1.0 + 0.2 * std::sin(ph), 1e-6);
    EXPECT_NEAR(gx, 2.0 + 0.2 * 0.5 * 0.6 * std::cos(ph), 1e-6);
    EXPECT_NEAR(gz, 3.0 + 0.2 * 0.5 * 0.8 * std::cos(ph), 1e-6);
}

TEST_F(OceanWavesTest, ShadersSeeTheSimulationsValuesEveryFrame) {
    engine::Time::Reset();
    for (int frame = 0; frame < 5; ++frame) {
        engine::Time::BeginFrame(0.1f);
        // What the game hub does each frame.
        OceanWaves::SetTime(float(engine::Time::TimeSinceStart()));
        // The inputs change on each pass, so a value pushed once and then kept would fail from the
        // second frame on.
        OceanWaves::SetCalmRadius(3.0f + frame);
        OceanWaves::SetScale(1.0f + 0.5f * frame);
        OceanWaves::SetCenter({frame * 10.0f, 1.0f, -frame * 5.0f});
        OceanWaves::PushToShaders();
        EXPECT_EQ(engine::ShaderGlobals::GetFloat("_OceanTime"), OceanWaves::Time());
        EXPECT_EQ(engine::ShaderGlobals::GetFloat("_WaveScale"), OceanWaves::Scale());
        EXPECT_EQ(engine::ShaderGlobals::GetFloat("_CalmRadius"), OceanWaves::CalmRadius());
        EXPECT_EQ(engine::ShaderGlobals::GetVector("_WaveCenter"), glm::vec4(OceanWaves::Center(), 0.0f));
    }
    engine::Time::Reset();
}

// Moves the wave centre in the late phase, as a cutscene would.
class StageMover : public engine::Component {
public:
    void LateUpdate() override { OceanWaves::SetCenter(target); }
    glm::vec3 target{0.0f};
};

TEST_F(OceanWavesTest, FollowerSitsUnderTheCentreAfterTheFramesWork) {
    engine::Scene scene;
    engine::GameObject* water = scene.CreateObject("Water");
    // The start position differs from the target on all three axes. The follower is also created
    // before the mover, yet it must pick up the centre set in this same frame's late phase.
    water->transform().SetPosition({1, 2, 3});
    water->AddComponent<game::OceanFollow>();
    auto* mover = scene.CreateObject("Story")->AddComponent<StageMover>();
    mover->target = {40.0f, 6.0f, -25.0f};
    engine::Time::BeginFrame(0.1f);
    scene.Tick();
    // Only x and z are taken from the centre. The height is 0, neither the centre's 6 nor the
    // object's earlier 2.
    EXPECT_EQ(water->transform().Position(), glm::vec3(40.0f, 0.0f, -25.0f));
}

}  // namespace
