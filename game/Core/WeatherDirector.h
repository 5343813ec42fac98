#pragma once
// WeatherDirector: runs the storms.
//
// At raft levels whose `storms` flag is set, once gameplay has begun and no
// cutscene plays, the first storm comes firstStormDelay seconds into play
// and then every stormInterval seconds; each lasts stormDuration with
// thunder every thunderInterval seconds (the first clap 2 s in). Where
// storms are not allowed the countdown waits where it stands, and a storm
// that is running ends at once (it counts as survived).
//
// A storm intensity ramped from 0 to 1 (at most 1 per rampSeconds, 0.8 s
// while a cutscene sets it from its shot's mood) drives, every frame, the
// wave strength (1 + 1.1 x intensity), the lighting's storm value, the rain
// sound, the rain particles carried by the camera and the UI's storm
// vignette. The salvage spawner divides its interval by SpawnMultiplier.
//
// Storm and thunder timers run on scaled time (hit-stop and slow motion
// lengthen them); the ramp runs on unscaled time. Nothing of the weather is
// saved except the save's seenStorm (set by the first storm).
//
// Managers are reached through the hub and skipped when absent: the banner
// and toast go through the hub's UI interface, the screen flash and the
// storm vignette to the UI manager itself. The story is reached through
// optional links that its owner fills; empty links mean no cutscene plays.
// Main thread only.

#include <functional>

#include "Core/CutsceneMood.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class WeatherDirector : public engine::Component {
public:
    // Texts shown to the player.
    static constexpr const char* kStormTitle = "风暴来袭！";
    static constexpr const char* kStormSubtitle = "大量物资正在漂来\n抓紧时间疯狂捞取！";
    static constexpr const char* kStormOverToast = "风暴过去了，天空放晴";
    static constexpr float kStormOverToastSeconds = 2.0f;
    // Seconds into a storm of its first thunder clap.
    static constexpr float kFirstThunder = 2.0f;
    // Ramp time while a cutscene sets the intensity.
    static constexpr float kCutsceneRampSeconds = 0.8f;
    // Rain stops below this intensity.
    static constexpr float kRainThreshold = 0.01f;

    // --- Authored tuning (set by the scene builder before Awake) ---------
    float firstStormDelay = 100.0f;
    glm::vec2 stormInterval{200.0f, 300.0f};  // bounds of the calm between storms
    float stormDuration = 35.0f;
    float rampSeconds = 4.0f;
    glm::vec2 thunderInterval{10.0f, 18.0f};  // bounds of the time between claps
    float rainEmission = 900.0f;              // drops per second at full intensity

    // --- Optional links (filled by the owner of the answer) ------------------
    // The story: whether a cutscene plays and its shot's mood. Empty: none
    // plays.
    std::function<bool()> cutscenePlaying;
    std::function<CutsceneMood()> cutsceneMood;

    // --- State -----------------------------------------------------------------
    bool Stormy() const { return stormy_; }
    float Intensity() const { return intensity_; }
    // 1 + 2.5 x intensity: the spawner's interval is divided by it.
    float SpawnMultiplier() const { return 1.0f + 2.5f * intensity_; }
    // Seconds (scaled) until the next storm, left of the running storm and
    // until the next clap.
    float Timer() const { return timer_; }
    float StormTimer() const { return stormTimer_; }
    float ThunderTimer() const { return thunderTimer_; }
    // The rain effect taken from the camera at Start (nullptr when none).
    engine::ParticleSystem* Rain() const;

    // --- Operations ------------------------------------------------------------
    // Starts a storm now (also the cheat key and the automation runner);
    // nothing while one runs. Announces it and sets the save's seenStorm.
    void StartStorm();
    // A clap: lighting flash, screen flash, sound and camera shake; the next
    // one in thunderInterval seconds.
    void Thunder();
    // Ends the storm (counted as survived when one ran) and schedules the
    // next in stormInterval seconds.
    void EndStorm();

    // --- Component phases ------------------------------------------------------
    void Start() override;
    void Update() override;

private:
    // Storms may run: gameplay has begun, the level has storms and no
    // cutscene plays.
    bool Allowed() const;
    bool CutscenePlaying() const { return cutscenePlaying && cutscenePlaying(); }
    void PushOutputs();

    float timer_ = 0;
    float stormTimer_ = 0;
    float thunderTimer_ = 0;
    float intensity_ = 0;
    bool stormy_ = false;
    engine::Weak<engine::ParticleSystem> rain_;
};

}  // namespace game
