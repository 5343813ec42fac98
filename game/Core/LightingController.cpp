/*
 * Computes sun, ambient, fog, background and sky values and writes them to the render settings,
 * the shader globals and the sun light. LateUpdate first ages the flash and measures the camera's
 * depth, then Apply picks a drive: a set time of day is sampled from the key table and ends the
 * pass, otherwise ApplyBase writes the storm and underwater blend and ApplyMood may tint it.
 * ApplyMood reads back what ApplyBase has just written, so it must follow it in the same pass.
 * Start records the sky colours and sun rotation that SetTimeOfDay restores when the cycle ends.
 */
#include "Core/LightingController.h"

#include <algorithm>
#include <cmath>

#include "Ocean/OceanWaves.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderGlobals.h"

namespace game {

namespace {

const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Mood tint targets.
const glm::vec4 kDawnSun{1.0f, 0.62f, 0.38f, 1.0f};
const glm::vec4 kNightSun{0.45f, 0.55f, 0.95f, 1.0f};
constexpr float kDawnSunIntensity = 1.05f;
constexpr float kNightSunIntensity = 0.35f;
const glm::vec4 kDawnFog{1.0f, 0.72f, 0.55f, 1.0f};
const glm::vec4 kNightFog{0.06f, 0.09f, 0.2f, 1.0f};
const glm::vec4 kDawnAmbient{1.0f, 0.75f, 0.6f, 1.0f};
const glm::vec4 kNightAmbient{0.2f, 0.26f, 0.5f, 1.0f};
const glm::vec4 kNightGround{0.06f, 0.08f, 0.16f, 1.0f};
// The sky's sun disc at night reads as a pale moon.
const glm::vec4 kMoonColor{0.85f, 0.9f, 1.0f, 1.0f};

// Per unscaled second.
constexpr float kFlashDecay = 1.6f;
constexpr float kMoodRate = 2.0f;

glm::vec4 Hex(const char* rgb) {
    glm::vec4 c(1.0f);
    engine::ParseHtmlColor(rgb, c);
    return c;
}

// The colours are plain strings, so two swapped in a table row still compile.
LightingController::SkyKey Key(float t, const char* sun, float intensity, const char* amb, const char* ground,
                               const char* fog, const char* top, const char* horizon, const char* bottom,
                               float elevation) {
    LightingController::SkyKey k;
    k.t = t;
    k.sun = Hex(sun);
    k.intensity = intensity;
    k.amb = Hex(amb);
    k.ground = Hex(ground);
    k.fog = Hex(fog);
    k.top = Hex(top);
    k.horizon = Hex(horizon);
    k.bottom = Hex(bottom);
    k.elevation = elevation;
    return k;
}

// Weighted as a x (1 - w) + b x w, so the keys themselves come out exactly.
float Smooth(float a, float b, float w) { return a * (1.0f - w) + b * w; }
glm::vec4 Smooth(const glm::vec4& a, const glm::vec4& b, float w) { return a * (1.0f - w) + b * w; }

}  // namespace

// Sample needs the keys in ascending t. The first and last rows hold the same look, so the step
// from 1 back to 0 does not show in the sampled colours.
const std::array<LightingController::SkyKey, 9>& LightingController::Keys() {
    static const std::array<SkyKey, 9> keys = {
        Key(0.0f, "6C82D8", 0.3f, "1E2A52", "0B1022", "0D1530", "060B1E", "1C2A55", "0A1430", -40),
        Key(0.2f, "8C8FD8", 0.35f, "39406E", "141A30", "3A3F6A", "151E45", "6E5E8E", "141F40", -6),
        Key(0.26f, "FF9A5A", 0.95f, "E39A86", "4A3A44", "F2A57E", "4D6FB8", "FFB27A", "3A5888", 6),
        Key(0.34f, "FFE0B0", 1.2f, "A9C3E8", "5A6878", "BFD9EE", "3E7FD6", "CDE6F7", "2C6A9C", 30),
        Key(0.5f, "FFF4E2", 1.35f, "9EC2F5", "617786", "AED8F5", "2F72D8", "B9E2FF", "1E6596", 62),
        Key(0.66f, "FFE2B8", 1.2f, "B6C2E2", "5E6474", "C9D6EA", "3F72C8", "E7D7C8", "2C5E90", 30),
        Key(0.74f, "FF7A3C", 0.9f, "E4877A", "4A3240", "F08A62", "3A4E9A", "FF8A55", "34406E", 5),
        Key(0.8f, "B070C8", 0.4f, "5A4A80", "1C1830", "56406E", "1A1A48", "8A4A78", "181A3A", -8),
        Key(1.0f, "6C82D8", 0.3f, "1E2A52", "0B1022", "0D1530", "060B1E", "1C2A55", "0A1430", -40),
    };
    return keys;
}

// --- Operations ---------------------------------------------------------------

void LightingController::SetTimeOfDay(std::optional<float> t) {
    // A finite time outside 0 to 1 is accepted but not wrapped: Sample answers with the midnight
    // look on either side, so 1.5 is midnight, not noon.
    if (t && !std::isfinite(*t)) {
        engine::Log::Warning("Lighting: time of day is not a number; the light stays as it is");
        return;
    }
    timeOfDay_ = t;
    if (t) return;
    // Back to the authored sky and sun; the next base pass does the rest.
    if (remembered_) {
        // ApplyBase never writes the sky colours or the sun's rotation, so without this they would
        // stay at the cycle's last values. The remembered_ check keeps the members' white and
        // identity defaults from being written before Start has run.
        engine::RenderSettings& rs = engine::RenderSettings::I();
        rs.skyTop = skyTop_;
        rs.skyHorizon = skyHorizon_;
        rs.skyBottom = skyBottom_;
        rs.skySun = skySun_;
        if (sun) sun->transform().SetRotation(sunBaseRot_);
    }
}

void LightingController::SetStorm(float k) { storm = std::isfinite(k) ? engine::Clamp01(k) : 0.0f; }

// Finds the first key at or after t and blends from the one before it. A t below 0 clamps to the
// first key's look, while a t above 1 or NaN fails each comparison and drops out of the loop.
LightingController::SkyKey LightingController::Sample(float t) {
    const auto& keys = Keys();
    for (size_t i = 1; i < keys.size(); ++i) {
        if (!(keys[i].t >= t)) continue;
        const SkyKey& a = keys[i - 1];
        const SkyKey& b = keys[i];
        const float span = b.t - a.t;
        const float c = span > 0 ? engine::Clamp01((t - a.t) / span) : 0.0f;
        // Smoothstep flattens the blend near both keys. For t = 0.215, between 0.2 and 0.26, c is
        // 0.25 and w about 0.156, so the elevation is about -4.1 where a straight blend would give
        // -3.
        const float w = c * c * (3.0f - 2.0f * c);
        SkyKey k;
        k.t = t;
        k.sun = Smooth(a.sun, b.sun, w);
        k.intensity = Smooth(a.intensity, b.intensity, w);
        k.amb = Smooth(a.amb, b.amb, w);
        k.ground = Smooth(a.ground, b.ground, w);
        k.fog = Smooth(a.fog, b.fog, w);
        k.top = Smooth(a.top, b.top, w);
        k.horizon = Smooth(a.horizon, b.horizon, w);
        k.bottom = Smooth(a.bottom, b.bottom, w);
        k.elevation = Smooth(a.elevation, b.elevation, w);
        return k;
    }
    // Past the end of the day (or not a number): midnight.
    return keys[0];
}

// --- Component phases -------------------------------------------------------------

void LightingController::OnEnable() { Apply(); }

// The sun must be chosen before its rotation is read. The sky is recorded as it stands at this
// moment, and that is what the end of a day-night cycle brings back.
void LightingController::Start() {
    if (!sun) sun = engine::Light::Main();
    if (sun) sunBaseRot_ = sun->transform().Rotation();
    const engine::RenderSettings& rs = engine::RenderSettings::I();
    skyTop_ = rs.skyTop;
    skyHorizon_ = rs.skyHorizon;
    skyBottom_ = rs.skyBottom;
    skySun_ = rs.skySun;
    remembered_ = true;
    if (causticsTexture != 0) engine::ShaderGlobals::SetTexture("_CausticsTex", causticsTexture);
}

void LightingController::LateUpdate() {
    // 1. The thunder flash fades.
    if (flash > 0) flash = std::max(0.0f, flash - kFlashDecay * engine::Time::UnscaledDeltaTime());
    // 2. 0 with the camera 0.2 above the surface, 1 when 0.6 below.
    if (engine::Camera* c = FindCamera()) {
        const glm::vec3 p = c->transform().Position();
        // Level with the surface this gives 0.25, so the underwater look begins before the camera
        // dips. Without a camera, under keeps its last value.
        under = engine::Clamp01((OceanWaves::Height(p.x, p.z) - p.y + 0.2f) / 0.8f);
    }
    // 3.
    Apply();
}

// The main camera is looked up only while the held reference is empty, so a different main camera
// is not picked up as long as the held one remains. A failed lookup is tried again on the next
// call.
engine::Camera* LightingController::FindCamera() {
    if (!cam_) cam_.Reset(engine::Camera::Main());
    return cam_.Get();
}

void LightingController::SetBackground(const glm::vec4& c) {
    if (engine::Camera* cam = FindCamera()) cam->backgroundColor = c;
}

// --- Passes --------------------------------------------------------------------------

void LightingController::Apply() {
    // The ids are resolved together, so testing one is enough. The passes below use them unchecked
    // and must not run before this block.
    if (idAmbSky_ < 0) {
        idAmbSky_ = engine::ShaderGlobals::PropertyToID("_RaftAmbientSky");
        idAmbGround_ = engine::ShaderGlobals::PropertyToID("_RaftAmbientGround");
        idStormDarken_ = engine::ShaderGlobals::PropertyToID("_StormDarken");
        idCaustic_ = engine::ShaderGlobals::PropertyToID("_CausticStrength");
        idCausticsTex_ = engine::ShaderGlobals::PropertyToID("_CausticsTex");
    }
    // 1. Cutscene moods ease in and out over half a second.
    const bool playing = cutscenePlaying && cutscenePlaying();
    // The mood is asked for only while a cutscene plays. Otherwise it counts as Day, which sends
    // both weights back towards 0.
    const CutsceneMood mood = playing && cutsceneMood ? cutsceneMood() : CutsceneMood::Day;
    const float step = kMoodRate * engine::Time::UnscaledDeltaTime();
    // The weights keep easing while a time of day is set, although the cycle does not use them, so
    // they are up to date when it ends.
    moodDawn_ = engine::MoveTowards(moodDawn_, mood == CutsceneMood::Dawn ? 1.0f : 0.0f, step);
    moodNight_ = engine::MoveTowards(moodNight_, mood == CutsceneMood::Night ? 1.0f : 0.0f, step);
    // 2. The day-night cycle replaces everything else.
    if (timeOfDay_) {
        ApplyTimeOfDay(*timeOfDay_);
        return;
    }
    // 3.
    ApplyBase();
    if (moodDawn_ > 0 || moodNight_ > 0) ApplyMood();
}

void LightingController::ApplyBase() {
    // Each look is blended in the order storm, flash, underwater. The underwater blend comes last,
    // so at u = 1 the storm and the flash no longer show in the ambient, fog or sun.
    const float s = engine::Clamp01(storm);
    const float u = engine::Clamp01(under);
    // Squaring makes the flash drop quickly at first: at flash 0.5, f is only 0.25 and adds 0.625
    // to the sun's intensity. The same f whitens the sky ambient and lifts the storm darkening,
    // and the last factor removes it underwater.
    const float f = flash * flash * (1.0f - u);

    // 1-2. Ambient.
    glm::vec4 sky = engine::Lerp(ambientSky, stormAmbientSky, s);
    sky = engine::Lerp(sky, kWhite, engine::Clamp01(0.35f * f));
    sky = engine::Lerp(sky, underAmbientSky, u);
    engine::ShaderGlobals::SetColor(idAmbSky_, sky);
    glm::vec4 ground = engine::Lerp(ambientGround, stormAmbientGround, s);
    ground = engine::Lerp(ground, underAmbientGround, u);
    engine::ShaderGlobals::SetColor(idAmbGround_, ground);
    engine::RenderSettings& rs = engine::RenderSettings::I();
    rs.ambientSky = sky;
    rs.ambientGround = ground;

    // 3.
    engine::ShaderGlobals::SetFloat(idStormDarken_, (1.0f - f) * 0.85f * s * (1.0f - u));
    engine::ShaderGlobals::SetFloat(idCaustic_, u);

    // 4. Fog, and the background behind it.
    glm::vec4 fog = engine::Lerp(fogColor, stormFog, s);
    fog = engine::Lerp(fog, underFog, u);
    rs.fogColor = fog;
    rs.fogStart = engine::Lerp(fogRange.x, underFogRange.x, u);
    rs.fogEnd = engine::Lerp(fogRange.y, underFogRange.y, u);
    SetBackground(fog);

    // 5.
    engine::RenderQuality::I().underwaterWeight = u;

    // 6. A clap brightens the sun for about 0.6 s (not underwater).
    if (sun) {
        glm::vec4 c = engine::Lerp(sunColor, stormSunColor, s);
        sun->color = engine::Lerp(c, underSunColor, u);
        const float i = engine::LerpUnclamped(sunIntensity, stormSunIntensity, s) + 2.5f * f;
        sun->intensity = engine::LerpUnclamped(i, underSunIntensity, u);
    }
}

void LightingController::ApplyMood() {
    // Every value tinted here was rewritten by ApplyBase in this pass. Without that the tint would
    // be applied to its own result and pile up frame after frame.
    const float d = engine::Clamp01(moodDawn_);
    const float n = engine::Clamp01(moodNight_);
    engine::RenderSettings& rs = engine::RenderSettings::I();

    // Night is laid over dawn, so while one mood eases into the other both count. With a base
    // intensity of 1.3 and both weights at 0.5, dawn gives 1.175 and night then 0.7625.
    if (sun) {
        sun->color = engine::Lerp(engine::Lerp(sun->color, kDawnSun, d), kNightSun, n);
        sun->intensity = engine::Lerp(engine::Lerp(sun->intensity, kDawnSunIntensity, d), kNightSunIntensity, n);
    }
    rs.fogColor = engine::Lerp(engine::Lerp(rs.fogColor, kDawnFog, d), kNightFog, n);

    glm::vec4 sky = engine::ShaderGlobals::GetVector(idAmbSky_);
    sky = engine::Lerp(engine::Lerp(sky, kDawnAmbient, d), kNightAmbient, n);
    engine::ShaderGlobals::SetColor(idAmbSky_, sky);
    rs.ambientSky = sky;
    // Dawn leaves the ground ambient as ApplyBase set it; only night has a ground tint.
    glm::vec4 ground = engine::Lerp(engine::ShaderGlobals::GetVector(idAmbGround_), kNightGround, n);
    engine::ShaderGlobals::SetColor(idAmbGround_, ground);
    rs.ambientGround = ground;

    const float darken = engine::ShaderGlobals::GetFloat(idStormDarken_);
    // The larger value wins, so a night shot never lightens a storm: a full storm above water
    // without a flash stays at 0.85 instead of falling to 0.75.
    engine::ShaderGlobals::SetFloat(idStormDarken_, std::max(darken, 0.75f * moodNight_));
    SetBackground(rs.fogColor);
}

// Reads nothing of storm, flash, under or the mood weights, so those have no effect on the values
// written here.
void LightingController::ApplyTimeOfDay(float t) {
    const SkyKey k = Sample(t);
    engine::RenderSettings& rs = engine::RenderSettings::I();

    // 1-2.
    rs.fogColor = k.fog;
    rs.fogStart = kCycleFogStart;
    rs.fogEnd = kCycleFogEnd;
    engine::ShaderGlobals::SetColor(idAmbSky_, k.amb);
    engine::ShaderGlobals::SetColor(idAmbGround_, k.ground);
    rs.ambientSky = k.amb;
    rs.ambientGround = k.ground;

    // 3. Night darkness.
    const float a = engine::Clamp01(k.elevation / -25.0f);
    // a is 0 while the elevation is at or above the horizon and reaches 1 at -25 degrees. At -8 it
    // is 0.32, which darkens by 0.176.
    engine::ShaderGlobals::SetFloat(idStormDarken_, 0.55f * a);

    // 4. The sun by day, a high moon by night, across the sky with the hours.
    if (sun) {
        sun->color = k.sun;
        sun->intensity = k.intensity;
        // Below 4 degrees the light stands in for the moon: the pitch climbs from 4 at elevation 4
        // to 35 at -40. Both branches give 4 at the changeover, so the light does not jump, and
        // the pitch never drops below 4.
        const float pitch =
            k.elevation >= 4.0f ? k.elevation : 35.0f - 31.0f * engine::Clamp01((k.elevation + 40.0f) / 44.0f);
        // The heading runs from -80 at t = 0 through 90 at noon to 260 at t = 1.
        const float heading = 340.0f * engine::Clamp01(t) - 80.0f;
        sun->transform().SetRotation(engine::Euler(pitch, heading, 0.0f));
    }

    // 5. The sky.
    rs.skyTop = k.top;
    rs.skyHorizon = k.horizon;
    rs.skyBottom = k.bottom;
    rs.skySun = engine::Lerp(k.sun, kMoonColor, a);

    // 6.
    SetBackground(k.fog);
}

}  // namespace game
