// The lighting in the headless game scene: the day-night table, the base
// pass under storm, thunder and water, the cutscene mood tints, and the
// day-night drive of the fishing mini-game.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "AtmosphereScene.h"
#include "Ocean/OceanWaves.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ShaderGlobals.h"

namespace test {
namespace {

using game::LightingController;
using Key = LightingController::SkyKey;

// Each channel is compared with an absolute tolerance, and the checks are non-fatal, so one call
// can report several wrong channels. A tolerance of 0 demands equal values, and a NaN channel
// fails at any tolerance.
void ExpectColor(const glm::vec4& got, const glm::vec4& want, float tol, const char* what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
    EXPECT_NEAR(got.w, want.w, tol) << what;
}

// The key's time t is left out on purpose: callers compare keys that stand at different times,
// such as both ends of the table. A test that cares about t has to check it separately.
void ExpectKey(const Key& got, const Key& want, float tol) {
    ExpectColor(got.sun, want.sun, tol, "sun");
    EXPECT_NEAR(got.intensity, want.intensity, tol);
    ExpectColor(got.amb, want.amb, tol, "amb");
    ExpectColor(got.ground, want.ground, tol, "ground");
    ExpectColor(got.fog, want.fog, tol, "fog");
    ExpectColor(got.top, want.top, tol, "top");
    ExpectColor(got.horizon, want.horizon, tol, "horizon");
    ExpectColor(got.bottom, want.bottom, tol, "bottom");
    EXPECT_NEAR(got.elevation, want.elevation, tol);
}

glm::vec4 Global(const char* name) { return engine::ShaderGlobals::GetVector(name); }
float GlobalF(const char* name) { return engine::ShaderGlobals::GetFloat(name); }

// --- The day-night table (no scene needed) -------------------------------

TEST(SkyTable, KeysAreReadFromTheirHexColours) {
    const auto& k = LightingController::Keys();
    // Fatal, because the lines below index up to k[8].
    ASSERT_EQ(k.size(), 9u);
    ExpectColor(k[4].sun, {1.0f, 0xF4 / 255.0f, 0xE2 / 255.0f, 1.0f}, 1e-6f, "noon sun FFF4E2");
    ExpectColor(k[0].top, {0x06 / 255.0f, 0x0B / 255.0f, 0x1E / 255.0f, 1.0f}, 1e-6f, "midnight top 060B1E");
    EXPECT_FLOAT_EQ(k[6].elevation, 5.0f);
    // The first and last keys carry the same look, so the day can wrap at midnight without a
    // visible jump.
    ExpectKey(k[0], k[8], 0.0f);
}

TEST(SkyTable, SampleHitsEveryKeyAtItsTime) {
    const auto& keys = LightingController::Keys();
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        // The zero tolerance means that sampling at a key's own time must give that key exactly,
        // with no rounding left over from blending with a neighbour.
        const Key s = LightingController::Sample(keys[i].t);
        ExpectKey(s, keys[i], 0.0f);
        EXPECT_FLOAT_EQ(s.t, keys[i].t);
    }
}

TEST(SkyTable, SampleSmoothstepsBetweenKeys) {
    const auto& k = LightingController::Keys();
    // Halfway in time between 0.34 and 0.5: smoothstep weight 0.5.
    Key mid = LightingController::Sample(0.42f);
    EXPECT_FLOAT_EQ(mid.t, 0.42f);
    Key want;
    // A plain average is the right expectation only at the midpoint: u = (0.42 - 0.34) / 0.16 =
    // 0.5, and 3u² - 2u³ = 0.75 - 0.25 = 0.5. At other times the two keys have unequal weights.
    const auto half = [](const glm::vec4& a, const glm::vec4& b) { return (a + b) * 0.5f; };
    want.sun = half(k[3].sun, k[4].sun);
    want.intensity = (k[3].intensity + k[4].intensity) * 0.5f;
    want.amb = half(k[3].amb, k[4].amb);
    want.ground = half(k[3].ground, k[4].ground);
    want.fog = half(k[3].fog, k[4].fog);
    want.top = half(k[3].top, k[4].top);
    want.horizon = half(k[3].horizon, k[4].horizon);
    want.bottom = half(k[3].bottom, k[4].bottom);
    want.elevation = (k[3].elevation + k[4].elevation) * 0.5f;
    ExpectKey(mid, want, 1e-4f);

    // A quarter of the way in time is less than a quarter of the way in
    // value (smoothstep: 0.15625).
    const Key q = LightingController::Sample(0.38f);
    // Here u = (0.38 - 0.34) / 0.16 = 0.25, so the weight is 0.1875 - 0.03125 = 0.15625 and the
    // elevation is 35. Linear blending would give 38, far outside the tolerance.
    EXPECT_NEAR(q.elevation, 30.0f + (62.0f - 30.0f) * 0.15625f, 1e-3f);
}

TEST(SkyTable, TimesOutsideTheDayFallBackToMidnight) {
    const auto& k = LightingController::Keys();
    // Wrapping into the day would turn both -0.5 and 1.5 into 0.5, which is noon, so these two
    // values also prove that Sample does not wrap. NaN compares false with everything and needs
    // the same fallback.
    for (float t : {-0.5f, 1.5f, std::nanf("")}) {
        SCOPED_TRACE(t);
        ExpectKey(LightingController::Sample(t), k[0], 0.0f);
    }
}

// --- In the scene ------------------------------------------------------------

class LightingTest : public AtmosphereScene {
protected:
    // The time scale is global and CameraAboveSea leaves it at 0, so it is put back here;
    // otherwise later tests would start with time stopped.
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        AtmosphereScene::TearDown();
    }
    engine::Light* Sun() { return lighting->sun; }
    engine::Camera* Cam() { return ctl->Cam(); }
    // Places the camera at `dy` above the sea under it, with the waves held
    // still so the height stays put.
    void CameraAboveSea(float dy) {
        // Time has to stop before the height is read, or the Step below could move the waves and
        // make dy wrong. It stays stopped for the rest of the test.
        engine::Time::SetTimeScale(0.0f);
        const glm::vec3 p{1.5f, 0.0f, -2.0f};
        const float h = game::OceanWaves::Height(p.x, p.z);
        ctl->SetFirstPersonPose({p.x, h + dy, p.z}, engine::Euler(10.0f, 0.0f, 0.0f), 50.0f);
        Step();
    }
};

TEST_F(LightingTest, CalmDayUsesTheBaseLook) {
    Begin();
    // The look is published during a step, so one has to run before the render settings and shader
    // globals are read.
    Step();
    const auto& rs = engine::RenderSettings::I();
    ExpectColor(rs.fogColor, lighting->fogColor, 1e-6f, "fog");
    EXPECT_FLOAT_EQ(rs.fogStart, 60.0f);
    EXPECT_FLOAT_EQ(rs.fogEnd, 260.0f);
    ExpectColor(Cam()->backgroundColor, lighting->fogColor, 1e-6f, "background is the fog");
    ExpectColor(Global("_RaftAmbientSky"), lighting->ambientSky, 1e-6f, "ambient sky");
    ExpectColor(Global("_RaftAmbientGround"), lighting->ambientGround, 1e-6f, "ambient ground");
    EXPECT_FLOAT_EQ(GlobalF("_StormDarken"), 0.0f);
    EXPECT_FLOAT_EQ(GlobalF("_CausticStrength"), 0.0f);
    EXPECT_FLOAT_EQ(lighting->Underwater(), 0.0f);
    ASSERT_NE(Sun(), nullptr);
    ExpectColor(Sun()->color, lighting->sunColor, 1e-6f, "sun");
    EXPECT_FLOAT_EQ(Sun()->intensity, 1.3f);
}

TEST_F(LightingTest, FullStormDarkensAndAThunderClapFlashesBriefly) {
    Begin();
    weather->StartStorm();
    StepSeconds(5.0f);  // full intensity; the first clap (2 s in) has faded
    // The exact storm values below hold only at full storm with no flash left, so both are fatal
    // preconditions.
    ASSERT_FLOAT_EQ(lighting->storm, 1.0f);
    ASSERT_FLOAT_EQ(lighting->flash, 0.0f);
    const auto& rs = engine::RenderSettings::I();
    ExpectColor(rs.fogColor, lighting->stormFog, 1e-6f, "storm fog");
    ExpectColor(Global("_RaftAmbientSky"), lighting->stormAmbientSky, 1e-6f, "storm ambient");
    ExpectColor(Global("_RaftAmbientGround"), lighting->stormAmbientGround, 1e-6f, "storm ground");
    EXPECT_FLOAT_EQ(GlobalF("_StormDarken"), 0.85f);
    ExpectColor(Sun()->color, lighting->stormSunColor, 1e-6f, "storm sun");
    EXPECT_FLOAT_EQ(Sun()->intensity, 0.5f);

    // A clap: up to 35% towards white and +2.5 sun, gone within 0.625 s.
    lighting->Lightning();
    Step();
    // The brightening follows the square of the flash, so it fades faster than the flash itself:
    // at a flash of 0.5 only a quarter of the effect is left.
    const float f = lighting->flash * lighting->flash;
    // The clap sets the flash to 1 and it falls linearly by 1.6 per second, which gives the
    // lifetime of 1 / 1.6 = 0.625 s. The Step above has already taken one frame off it.
    EXPECT_NEAR(lighting->flash, 1.0f - 1.6f * kDt, 1e-5f);
    ExpectColor(Global("_RaftAmbientSky"), engine::Lerp(lighting->stormAmbientSky, glm::vec4(1.0f), 0.35f * f), 1e-5f,
                "brightened ambient");
    EXPECT_NEAR(Sun()->intensity, 0.5f + 2.5f * f, 1e-5f);
    // The clap also lifts the storm's darkening, by the same squared weight.
    EXPECT_NEAR(GlobalF("_StormDarken"), (1.0f - f) * 0.85f, 1e-5f);
    // Together with the Step above, these waits put the checks at about kDt + 0.58 s and kDt +
    // 0.61 s after the clap, on either side of 0.625 s. A kDt outside roughly 0.015 to 0.045 s
    // would need other waits.
    StepSeconds(0.58f);
    EXPECT_GT(lighting->flash, 0.0f);
    StepSeconds(0.03f);
    EXPECT_FLOAT_EQ(lighting->flash, 0.0f) << "gone 0.625 s after the clap";
    EXPECT_FLOAT_EQ(Sun()->intensity, 0.5f);
}

TEST_F(LightingTest, UnderwaterDepthIsMeasuredUnderTheCamera) {
    Begin();
    struct Case {
        float dy;
        float under;
    };
    // The cases fit a linear ramp from 0.2 above the sea to 0.6 below it, (0.2 - dy) / 0.8,
    // clamped to 0..1: dy = -0.2 gives 0.4 / 0.8 = 0.5. The values 0.2 and -0.6 are its two ends.
    for (const Case c : {Case{1.0f, 0.0f}, Case{0.2f, 0.0f}, Case{-0.2f, 0.5f}, Case{-0.6f, 1.0f}, Case{-3.0f, 1.0f}}) {
        SCOPED_TRACE(c.dy);
        CameraAboveSea(c.dy);
        EXPECT_NEAR(lighting->Underwater(), c.under, 1e-4f);
        // The caustics and the post-processing must follow the same weight as the controller, so
        // that they come in together as the camera goes under.
        EXPECT_NEAR(GlobalF("_CausticStrength"), c.under, 1e-4f);
        EXPECT_NEAR(engine::RenderQuality::I().underwaterWeight, c.under, 1e-4f);
    }
}

TEST_F(LightingTest, UnderwaterLookReplacesTheStormAndIgnoresThunder) {
    Begin();
    weather->StartStorm();
    // The storm is built up before the camera is placed, because CameraAboveSea leaves the time
    // scale at 0.
    StepSeconds(5.0f);
    CameraAboveSea(-1.0f);
    ASSERT_FLOAT_EQ(lighting->Underwater(), 1.0f);
    const auto& rs = engine::RenderSettings::I();
    ExpectColor(rs.fogColor, lighting->underFog, 1e-6f, "fog");
    EXPECT_FLOAT_EQ(rs.fogStart, 1.0f);
    EXPECT_FLOAT_EQ(rs.fogEnd, 40.0f);
    ExpectColor(Global("_RaftAmbientSky"), lighting->underAmbientSky, 1e-6f, "ambient");
    ExpectColor(Global("_RaftAmbientGround"), lighting->underAmbientGround, 1e-6f, "ground");
    EXPECT_FLOAT_EQ(GlobalF("_StormDarken"), 0.0f);
    ExpectColor(Sun()->color, lighting->underSunColor, 1e-6f, "sun");
    EXPECT_FLOAT_EQ(Sun()->intensity, 0.95f);

    lighting->Lightning();
    Step();
    // The flash is still live at this point, so the unchanged ambient and sun below show that it
    // is being ignored and has not merely run out.
    EXPECT_GT(lighting->flash, 0.9f);
    ExpectColor(Global("_RaftAmbientSky"), lighting->underAmbientSky, 1e-6f, "no flash underwater");
    EXPECT_FLOAT_EQ(Sun()->intensity, 0.95f);
}

TEST_F(LightingTest, CutsceneMoodsTintAndEaseOverHalfASecond) {
    Begin();
    bool playing = true;
    game::CutsceneMood mood = game::CutsceneMood::Night;
    // The callbacks capture the locals by reference, so assigning to playing or mood below changes
    // what the controller sees on its next step. Both locals must outlive the stepping.
    lighting->cutscenePlaying = [&playing] { return playing; };
    lighting->cutsceneMood = [&mood] { return mood; };

    StepSeconds(0.25f);
    // Half of the half-second ease has passed. The tolerance is loose because time advances in
    // whole steps.
    EXPECT_NEAR(lighting->MoodNight(), 0.5f, 0.02f);
    // This is a lower bound that grows with the mood: a weight of 0.5 asks for at least 0.375.
    EXPECT_GE(GlobalF("_StormDarken"), 0.75f * lighting->MoodNight() - 1e-6f);
    // The total is now 0.55 s, just past the ease, so the weight must have stopped at exactly 1.
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(lighting->MoodNight(), 1.0f);
    EXPECT_GE(GlobalF("_StormDarken"), 0.75f) << "a night shot is dark";
    const auto& rs = engine::RenderSettings::I();
    ExpectColor(rs.fogColor, {0.06f, 0.09f, 0.2f, 1.0f}, 1e-6f, "night fog");
    ExpectColor(Cam()->backgroundColor, rs.fogColor, 1e-6f, "background");
    ExpectColor(Global("_RaftAmbientSky"), {0.2f, 0.26f, 0.5f, 1.0f}, 1e-6f, "night ambient");
    ExpectColor(Global("_RaftAmbientGround"), {0.06f, 0.08f, 0.16f, 1.0f}, 1e-6f, "night ground");
    ExpectColor(Sun()->color, {0.45f, 0.55f, 0.95f, 1.0f}, 1e-6f, "night sun");
    EXPECT_FLOAT_EQ(Sun()->intensity, 0.35f);

    // Dawn: the night fades out while the dawn fades in.
    mood = game::CutsceneMood::Dawn;
    // One wait of 0.55 s is enough only because the two fades overlap; one after the other they
    // would take a full second.
    StepSeconds(0.55f);
    EXPECT_FLOAT_EQ(lighting->MoodNight(), 0.0f);
    EXPECT_FLOAT_EQ(lighting->MoodDawn(), 1.0f);
    ExpectColor(Sun()->color, {1.0f, 0.62f, 0.38f, 1.0f}, 1e-6f, "dawn sun");
    EXPECT_FLOAT_EQ(Sun()->intensity, 1.05f);
    ExpectColor(rs.fogColor, {1.0f, 0.72f, 0.55f, 1.0f}, 1e-6f, "dawn fog");
    EXPECT_FLOAT_EQ(GlobalF("_StormDarken"), 0.0f);

    // Back to gameplay: the base look returns.
    playing = false;
    StepSeconds(0.55f);
    EXPECT_FLOAT_EQ(lighting->MoodDawn(), 0.0f);
    ExpectColor(rs.fogColor, lighting->fogColor, 1e-6f, "day fog");
}

TEST_F(LightingTest, DayNightCycleDrivesSunSkyAndFogUntilCleared) {
    Begin();
    const auto& rs = engine::RenderSettings::I();
    // These are copies, since rs refers to the live settings that the cycle is about to overwrite.
    const glm::vec4 authoredTop = rs.skyTop;
    const glm::vec4 authoredSun = rs.skySun;
    const glm::quat authoredRot = Sun()->transform().Rotation();
    weather->StartStorm();  // replaced by the cycle while it runs
    StepSeconds(1.0f);

    lighting->SetTimeOfDay(0.9f);
    EXPECT_TRUE(lighting->TimeOverride());
    Step();
    const Key k = LightingController::Sample(0.9f);
    // The moon formulas below are meant for elevations in this range, so a change to the table
    // that moves 0.9 out of it stops the test here.
    ASSERT_GT(k.elevation, -40.0f);
    ASSERT_LT(k.elevation, -8.0f);
    ExpectColor(rs.fogColor, k.fog, 1e-6f, "fog");
    EXPECT_FLOAT_EQ(rs.fogStart, 40.0f);
    EXPECT_FLOAT_EQ(rs.fogEnd, 230.0f);
    ExpectColor(Cam()->backgroundColor, k.fog, 1e-6f, "background");
    ExpectColor(Global("_RaftAmbientSky"), k.amb, 1e-6f, "ambient");
    ExpectColor(Global("_RaftAmbientGround"), k.ground, 1e-6f, "ground");
    // The night weight grows as the sun sinks and is full from -25 degrees down: an elevation of
    // -12.5 gives 0.5, and so a darkening of 0.275.
    const float a = engine::Clamp01(k.elevation / -25.0f);
    EXPECT_FLOAT_EQ(GlobalF("_StormDarken"), 0.55f * a);
    ExpectColor(Sun()->color, k.sun, 1e-6f, "sun");
    EXPECT_FLOAT_EQ(Sun()->intensity, k.intensity);
    ExpectColor(rs.skyTop, k.top, 1e-6f, "sky top");
    ExpectColor(rs.skyHorizon, k.horizon, 1e-6f, "sky horizon");
    ExpectColor(rs.skyBottom, k.bottom, 1e-6f, "sky bottom");
    ExpectColor(rs.skySun, engine::Lerp(k.sun, glm::vec4(0.85f, 0.9f, 1.0f, 1.0f), a), 1e-6f, "moon");
    // A high moon: heading 340 x 0.9 - 80 = 226.
    const float pitch = 35.0f - 31.0f * (k.elevation + 40.0f) / 44.0f;
    const glm::vec3 e = engine::EulerAngles(Sun()->transform().Rotation());
    EXPECT_NEAR(e.x, pitch, 0.05f);
    EXPECT_NEAR(e.y, 226.0f, 0.05f);
    // Roll may come back as just under 360 instead of 0. The shift by 180 folds that to a small
    // value: 359.99 becomes 539.99, then 179.99, then -0.01.
    EXPECT_NEAR(std::fmod(e.z + 180.0f, 360.0f) - 180.0f, 0.0f, 0.05f);

    // At noon the sun stands at the key's own elevation.
    lighting->SetTimeOfDay(0.5f);
    Step();
    const glm::vec3 noon = engine::EulerAngles(Sun()->transform().Rotation());
    EXPECT_NEAR(noon.x, 62.0f, 0.05f);
    // The daytime heading follows the same line as the moon's: 340 x 0.5 - 80 = 90.
    EXPECT_NEAR(noon.y, 90.0f, 0.05f);

    // Cleared: the authored sky and sun direction come back, the base pass
    // (the storm) resumes.
    lighting->SetTimeOfDay(std::nullopt);
    // No Step has run since the call, so the checks down to the rotation prove that clearing
    // restores the sky and sun at once. The fog and darkening come back only with the next step.
    EXPECT_FALSE(lighting->TimeOverride());
    ExpectColor(rs.skyTop, authoredTop, 1e-6f, "sky top restored");
    ExpectColor(rs.skySun, authoredSun, 1e-6f, "sky sun restored");
    const glm::quat r = Sun()->transform().Rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(std::fabs(glm::dot(r, authoredRot)), 1.0f, 1e-5f);
    Step();
    EXPECT_FLOAT_EQ(rs.fogStart, 60.0f);
    // Only a lower bound, because the storm was started shortly before and its exact intensity is
    // not pinned down here.
    EXPECT_GT(GlobalF("_StormDarken"), 0.2f) << "the storm look again";
}

TEST_F(LightingTest, TimeOfDayThatIsNotANumberIsRefused) {
    Begin();
    lighting->SetTimeOfDay(0.3f);
    // The capture starts after the valid call, so the warning found below must come from the NaN
    // call.
    engine::LogCapture log;
    lighting->SetTimeOfDay(std::nanf(""));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "time of day is not a number"));
    // Fatal, because the optional is dereferenced next. The refused call must keep the earlier 0.3
    // and not clear the override.
    ASSERT_TRUE(lighting->TimeOfDay());
    EXPECT_FLOAT_EQ(*lighting->TimeOfDay(), 0.3f);
    Step();
    const glm::quat r = Sun()->transform().Rotation();
    // Heading and pitch are computed from the time of day, so a NaN let through would show up in
    // the sun's rotation after a step.
    EXPECT_TRUE(std::isfinite(r.w) && std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z));
}

}  // namespace
}  // namespace test
