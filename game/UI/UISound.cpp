/*
 * Forwards a role to the listener before any audio lookup, because the later exits (no
 * AudioManager, unknown role, empty clip) would otherwise hide the request from it.
 */
#include "UI/UISound.h"

#include "Audio/AudioManager.h"
#include "Core/GameManager.h"
#include "engine/core/Scene.h"

namespace game {

void UISound::Play(const std::string& role, float volume, float pitchVariation) {
    GameManager* gm = GameManager::I();
    if (!gm) return;
    if (listener_) listener_(role, volume, pitchVariation);
    AudioManager* audio = gm->Audio();
    if (!audio) audio = gm->scene().FindObjectOfType<AudioManager>();
    if (!audio) return;
    if (const SoundLibrary::Clip* clip = audio->sounds.Field(role))
        if (*clip) audio->Play(*clip, volume, pitchVariation);
}

}  // namespace game
