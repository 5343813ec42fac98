/*
 * Forwards combat feedback to the audio, effect and camera managers, and float texts to the slot
 * in CombatLinks. It keeps no pointers: each call looks the hub and manager up again, so they may
 * be replaced between calls.
 */
#include "Combat/CombatFx.h"

#include "Audio/AudioManager.h"
#include "Audio/SoundLibrary.h"
#include "Combat/CombatLinks.h"
#include "Core/CameraController.h"
#include "Core/GameManager.h"
#include "FX/FXManager.h"

namespace game {

namespace {

// An unknown name gives null, and Effect then spawns nothing. A new effect needs a line here
// before callers can name it.
const engine::Template* EffectTemplate(const FXManager& fx, const std::string& name) {
    if (name == "explosion") return fx.explosion;
    if (name == "hit") return fx.hit;
    if (name == "muzzle") return fx.muzzle;
    if (name == "splashSmall") return fx.splashSmall;
    if (name == "splashBig") return fx.splashBig;
    return nullptr;
}

}  // namespace

void CombatFx::Sound(const std::string& role, float volume, float pitchVariation) {
    GameManager* hub = GameManager::I();
    AudioManager* audio = hub ? hub->Audio() : nullptr;
    if (!audio) return;
    // A role without a clip stays silent.
    if (const SoundLibrary::Clip* clip = audio->sounds.Field(role)) audio->Play(*clip, volume, pitchVariation);
}

void CombatFx::Effect(const std::string& name, const glm::vec3& at, float scale) {
    GameManager* hub = GameManager::I();
    FXManager* fx = hub ? hub->FX() : nullptr;
    if (!fx) return;
    if (const engine::Template* t = EffectTemplate(*fx, name)) fx->Spawn(t, at, scale);
}

void CombatFx::Shake(float strength, float duration) {
    GameManager* hub = GameManager::I();
    if (CameraController* cam = hub ? hub->Cam() : nullptr) cam->Shake(strength, duration);
}

void CombatFx::HitStop(float seconds) {
    GameManager* hub = GameManager::I();
    if (FXManager* fx = hub ? hub->FX() : nullptr) fx->HitStop(seconds);
}

void CombatFx::FloatText(const glm::vec3& at, const std::string& text, const glm::vec4& color, float scale) {
    // Calling an empty std::function throws, so an unfilled slot is tested first.
    if (CombatLinks::I().floatText) CombatLinks::I().floatText(at, text, color, scale);
}

}  // namespace game
