#pragma once
// LightingController: sets the scene's light every frame.
//
// It writes the sun's colour, intensity and (during the day-night cycle)
// direction, the fog colour and range, the camera's background colour,
// the gradient sky's colours (engine::RenderSettings), the weight of the
// underwater colour grade (engine::RenderQuality) and the global shader
// values "_RaftAmbientSky", "_RaftAmbientGround", "_StormDarken",
// "_CausticStrength" and "_CausticsTex".
//
// Three drives:
//   - base: the authored day look, pulled towards the storm look by
//     `storm` (the weather writes it), brightened by a thunder `flash`, and
//     towards the underwater look by `under` (how far the camera is below
//     the sea surface);
//   - mood tints on top while a cutscene shot is Dawn or Night (eased over
//     half a second);
//   - the day-night cycle (fishing): while a time of day is set it replaces
//     both, sampled from the fixed table Keys.
// Clearing the time of day gives the sky its remembered colours and the sun
// its remembered rotation back.
//
// It runs in LateUpdate after the camera has placed itself, so `under` is
// measured at this frame's camera pose and the weather's storm value of
// this frame is used. All easing runs on unscaled time. A missing sun,
// camera or caustics texture skips that part of the pass. Main thread only.

#include <array>
#include <functional>
#include <optional>

#include "Core/CutsceneMood.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/render/DrawList2D.h"

namespace engine {
class Camera;
class Light;
}  // namespace engine

namespace game {

class LightingController : public engine::Component {
public:
    // One key of the day-night table.
    struct SkyKey {
        float t = 0;
        glm::vec4 sun{1.0f};
        float intensity = 1;
        glm::vec4 amb{1.0f}, ground{1.0f}, fog{1.0f}, top{1.0f}, horizon{1.0f}, bottom{1.0f};
        float elevation = 0;  // degrees above the horizon
    };
    // The day-night table: nine keys from midnight (0) to midnight (1).
    static const std::array<SkyKey, 9>& Keys();

    // Fog range during the day-night cycle.
    static constexpr float kCycleFogStart = 40.0f;
    static constexpr float kCycleFogEnd = 230.0f;

    // --- Authored tuning (set by the scene builder before Awake) ---------
    // The directional light; when null at Start, the scene's main light.
    engine::Light* sun = nullptr;
    // Published as "_CausticsTex" at Start when set (0: none).
    engine::TextureId causticsTexture = 0;
    // Base look.
    glm::vec4 sunColor{1.0f, 0.94f, 0.82f, 1.0f};
    float sunIntensity = 1.3f;
    glm::vec4 ambientSky{0.62f, 0.76f, 0.98f, 1.0f};
    glm::vec4 ambientGround{0.38f, 0.48f, 0.55f, 1.0f};
    glm::vec4 fogColor{0.68f, 0.85f, 0.96f, 1.0f};
    glm::vec2 fogRange{60.0f, 260.0f};  // start, end
    // Storm look.
    glm::vec4 stormSunColor{0.7f, 0.78f, 0.95f, 1.0f};
    float stormSunIntensity = 0.5f;
    glm::vec4 stormAmbientSky{0.4f, 0.48f, 0.62f, 1.0f};
    glm::vec4 stormAmbientGround{0.2f, 0.26f, 0.34f, 1.0f};
    glm::vec4 stormFog{0.32f, 0.38f, 0.46f, 1.0f};
    // Underwater look.
    glm::vec4 underFog{0.05f, 0.33f, 0.42f, 1.0f};
    glm::vec2 underFogRange{1.0f, 40.0f};
    glm::vec4 underAmbientSky{0.35f, 0.75f, 0.85f, 1.0f};
    glm::vec4 underAmbientGround{0.08f, 0.25f, 0.35f, 1.0f};
    glm::vec4 underSunColor{0.65f, 0.95f, 1.0f, 1.0f};
    float underSunIntensity = 0.95f;

    // --- Inputs others write directly --------------------------------------
    // Storm strength 0..1 (the weather, every frame).
    float storm = 0;
    // Thunder flash: 1 at a clap, decaying by 1.6 per unscaled second.
    float flash = 0;
    // How far underwater the camera is, 0..1 (measured every frame).
    float under = 0;

    // --- Optional links (filled by the owner of the answer) ------------------
    // The story: whether a cutscene plays and the mood of its shot. Empty:
    // no cutscene (mood Day).
    std::function<bool()> cutscenePlaying;
    std::function<CutsceneMood()> cutsceneMood;

    // --- Operations ------------------------------------------------------------
    // Starts (a value) or ends (nothing) the day-night drive. Ending it
    // restores the remembered sky colours and sun rotation. A time that is
    // not a number is refused with a warning and changes nothing.
    void SetTimeOfDay(std::optional<float> t);
    bool TimeOverride() const { return timeOfDay_.has_value(); }
    std::optional<float> TimeOfDay() const { return timeOfDay_; }
    float Underwater() const { return under; }
    // storm = k clamped to [0, 1] (non-numbers count as 0).
    void SetStorm(float k);
    // A thunder clap: flash = 1.
    void Lightning() { flash = 1.0f; }
    // The table interpolated at time of day t (smoothstep between keys).
    static SkyKey Sample(float t);
    // One full lighting pass.
    void Apply();

    // --- Live state (read-only) ------------------------------------------------
    float MoodDawn() const { return moodDawn_; }
    float MoodNight() const { return moodNight_; }
    // What Start remembered: the sky's colours and the sun's rotation.
    const glm::vec4& RememberedSkyTop() const { return skyTop_; }
    const glm::quat& SunBaseRotation() const { return sunBaseRot_; }

    // --- Component phases ------------------------------------------------------
    // After the camera (1000), which places itself in LateUpdate.
    int ExecutionOrder() const override { return 1100; }
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;

private:
    void ApplyBase();
    void ApplyMood();
    void ApplyTimeOfDay(float t);
    void SetBackground(const glm::vec4& c);
    engine::Camera* FindCamera();

    std::optional<float> timeOfDay_;
    // The sky's colours and the sun's rotation as first read.
    glm::vec4 skyTop_{1.0f}, skyHorizon_{1.0f}, skyBottom_{1.0f}, skySun_{1.0f};
    glm::quat sunBaseRot_{1.0f, 0.0f, 0.0f, 0.0f};
    bool remembered_ = false;
    engine::Weak<engine::Camera> cam_;
    float moodDawn_ = 0;
    float moodNight_ = 0;
    // Shader global ids, resolved once.
    int idAmbSky_ = -1, idAmbGround_ = -1, idStormDarken_ = -1, idCaustic_ = -1, idCausticsTex_ = -1;
};

}  // namespace game
