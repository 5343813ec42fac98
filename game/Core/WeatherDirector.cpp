/*
 * Switches between calm and storm and eases one intensity value towards whichever holds. Each
 * frame Update advances the timers, which may call Thunder, StartStorm or EndStorm, then moves the
 * intensity, and PushOutputs hands the result to waves, lighting, sound, vignette and rain.
 * Because the state changes before the intensity moves, a storm begins to show in the very frame
 * it starts. Start has to run before the first Update, since it arms the calm timer and picks up
 * the rain effect.
 */
#include "Core/WeatherDirector.h"

#include <algorithm>

#include "Audio/AudioManager.h"
#include "Core/AchievementManager.h"
#include "Core/CameraController.h"
#include "Core/GameManager.h"
#include "Core/IHubUI.h"
#include "Core/LightingController.h"
#include "Ocean/OceanWaves.h"
#include "UI/UIManager.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

namespace game {

namespace {

// Thunder clap feedback.
const glm::vec4 kThunderFlash{0.85f, 0.9f, 1.0f, 0.14f};
constexpr float kThunderFlashSeconds = 0.6f;
constexpr float kThunderVolume = 0.9f;
constexpr float kThunderPitchVariation = 0.1f;
constexpr float kThunderShake = 0.15f;
constexpr float kThunderShakeSeconds = 0.6f;
// Wave strength added at full intensity.
constexpr float kStormWaveGain = 1.1f;

// A uniform draw in [lo, hi] whichever way round the bounds were authored.
float Between(const glm::vec2& bounds) {
    return engine::Random::Range(std::min(bounds.x, bounds.y), std::max(bounds.x, bounds.y));
}

}  // namespace

void WeatherDirector::Start() {
    // Left at 0, the timer would start a storm on the first allowed frame.
    timer_ = firstStormDelay;
    GameManager* hub = GameManager::I();
    if (hub && hub->Cam()) rain_.Reset(hub->Cam()->Rain());
    if (engine::ParticleSystem* r = rain_.Get()) {
        // The effect begins stopped; PushOutputs plays it once the intensity passes the threshold.
        r->Stop();
        r->Clear();
    }
}

engine::ParticleSystem* WeatherDirector::Rain() const { return rain_.Get(); }

bool WeatherDirector::Allowed() const {
    const GameManager* hub = GameManager::I();
    return hub && hub->Started() && hub->LevelData().storms && !CutscenePlaying();
}

void WeatherDirector::Update() {
    // 1. The storm clock.
    const float dt = engine::Time::DeltaTime();
    if (Allowed()) {
        if (stormy_) {
            stormTimer_ -= dt;
            thunderTimer_ -= dt;
            // Tested before the storm's end, so a clap due in the last frame still sounds.
            if (thunderTimer_ <= 0) Thunder();
            if (stormTimer_ <= 0) EndStorm();
        } else {
            timer_ -= dt;
            if (timer_ <= 0) StartStorm();
        }
    } else if (stormy_) {
        // The calm timer redrawn here then stands still until storms are allowed again.
        EndStorm();
    }

    // 2-3. The intensity follows the storm, or the cutscene shot's mood.
    const bool cutscene = CutscenePlaying();
    float wanted = stormy_ ? 1.0f : 0.0f;
    // With no mood link a cutscene counts as clear weather and fades the storm out.
    if (cutscene) wanted = cutsceneMood && cutsceneMood() == CutsceneMood::Storm ? 1.0f : 0.0f;
    const float ramp = cutscene ? kCutsceneRampSeconds : rampSeconds;
    // A 4 s ramp and a 0.02 s frame give a step of 0.005. A ramp of zero or less gives 1, the
    // whole range, so the change is immediate.
    const float step = ramp > 0 ? engine::Time::UnscaledDeltaTime() / ramp : 1.0f;
    intensity_ = engine::MoveTowards(intensity_, wanted, step);

    // 4-5.
    PushOutputs();
}

void WeatherDirector::PushOutputs() {
    // Needs no hub, so the waves follow the intensity even without one; 0.5 gives 1.55.
    OceanWaves::SetScale(1.0f + kStormWaveGain * intensity_);
    GameManager* hub = GameManager::I();
    if (hub) {
        if (LightingController* l = hub->Lighting()) l->SetStorm(intensity_);
        if (AudioManager* a = hub->Audio()) a->SetRain(intensity_);
    }
    if (hub && hub->UI()) hub->UI()->SetStormVignette(intensity_);

    engine::ParticleSystem* r = rain_.Get();
    if (!r) return;
    r->rateOverTime = rainEmission * intensity_;
    // Testing IsPlaying limits Play and Stop to the frames that cross the threshold.
    if (intensity_ > kRainThreshold && !r->IsPlaying()) r->Play();
    if (intensity_ <= kRainThreshold && r->IsPlaying()) r->Stop();
}

void WeatherDirector::StartStorm() {
    if (stormy_) return;
    // State and timers are set before the hub is looked up, so a storm runs without one, only
    // unannounced.
    stormy_ = true;
    stormTimer_ = stormDuration;
    thunderTimer_ = kFirstThunder;
    GameManager* hub = GameManager::I();
    if (!hub) return;
    if (IHubUI* ui = hub->UILink()) ui->ShowBanner(kStormTitle, kStormSubtitle, BannerStyle::Storm);
    if (hub->HasSave()) hub->Save().seenStorm = true;
}

void WeatherDirector::Thunder() {
    thunderTimer_ = Between(thunderInterval);
    GameManager* hub = GameManager::I();
    if (!hub) return;
    if (UIManager* ui = hub->UI()) ui->Flash(kThunderFlash, kThunderFlashSeconds);
    if (LightingController* l = hub->Lighting()) l->Lightning();
    if (AudioManager* a = hub->Audio()) a->Play(hub->Sounds().thunder, kThunderVolume, kThunderPitchVariation);
    if (CameraController* c = hub->Cam()) c->Shake(kThunderShake, kThunderShakeSeconds);
}

void WeatherDirector::EndStorm() {
    GameManager* hub = GameManager::I();
    // Must read stormy_ before it is cleared below; a call during a calm adds nothing to the
    // count.
    if (stormy_ && hub && hub->Achievements()) hub->Achievements()->Add(AchStat::StormsSurvived, 1.0);
    stormy_ = false;
    timer_ = Between(stormInterval);
    if (hub && hub->UILink()) hub->UILink()->ShowToast(kStormOverToast, kStormOverToastSeconds);
}

}  // namespace game
