/*
 * Plays the game's sounds through a ring of one-shot voices, two alternating music players and one
 * looping player each for ambience, rain and the held effect. One-shots and rain read the sound
 * switch each time they run, while the other players have their volume written when they start and
 * again when a switch changes. Rain starts silent and is raised by Update alone, so it depends on
 * the per-frame call. Music fades are tweens owned by the component, which lets SetMusicOn and
 * OnDestroy end them.
 */
#include "Audio/AudioManager.h"

#include <cmath>

#include "Util/Tween.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace game {

AudioManager::AudioManager() { voices.resize(kDefaultVoices); }

void AudioManager::Awake() {
    if (sounds.Empty()) sounds = SoundLibrary::FromBank(engine::SoundBank::I());
}

void AudioManager::OnDestroy() { Tween::KillOwner(this); }

void AudioManager::Update() {
    // Muting only moves the goal to 0, so rain fades out instead of cutting off. At full intensity
    // the goal is 0.6, which takes 1.2 seconds to reach from silence at 0.5 per second.
    const float wanted = (sfxOn_ && !rainMuted_) ? engine::Clamp01(rainTarget) * kRainLoudness : 0.0f;
    const float step = kRainFadePerSecond * engine::Time::UnscaledDeltaTime();
    rain.SetVolume(engine::MoveTowards(rain.Volume(), wanted, step));
}

void AudioManager::Play(const engine::AudioClipPtr& clip, float volume, float pitchVariation) {
    if (!clip || !sfxOn_ || voices.empty()) return;
    const double now = engine::Time::UnscaledTime();
    auto it = lastPlayed_.find(clip);
    // A refused repeat does not renew the time, so with an interval of 0.04 requests at 0, 0.03
    // and 0.05 seconds play the first and third.
    if (it != lastPlayed_.end() && now - it->second < minRepeatInterval) return;
    lastPlayed_[clip] = now;

    // The voices vector is public and may have shrunk since the last call, so the stored index is
    // checked before use.
    if (nextVoice_ < 0 || nextVoice_ >= static_cast<int>(voices.size())) nextVoice_ = 0;
    engine::AudioSource& voice = voices[static_cast<size_t>(nextVoice_)];
    nextVoice_ = (nextVoice_ + 1) % static_cast<int>(voices.size());

    const float spread = std::isfinite(pitchVariation) ? std::abs(pitchVariation) : 0.0f;
    const float pitch = 1.0f + engine::Random::Range(-spread, spread);
    voice.SetPitch(pitch);
    voice.PlayOneShot(clip, volume, voice.Pitch());
}

void AudioManager::PlayLoop(const engine::AudioClipPtr& clip, float volume) {
    if (!clip) return;
    // Remembered even while sound is off, because SetSfxOn restores the loop from this value.
    loopVolume_ = volume;
    loopSource.SetVolume(sfxOn_ ? volume : 0.0f);
    if (loopSource.IsPlaying() && loopSource.Clip() == clip) return;
    loopSource.SetClip(clip);
    loopSource.SetLoop(true);
    loopSource.Play();
}

void AudioManager::StopLoop() {
    if (loopSource.IsPlaying()) loopSource.Stop();
}

engine::AudioSource* AudioManager::OtherMusic(const engine::AudioSource* p) {
    // A null argument yields musicA, so the first music starts there.
    return p == &musicA ? &musicB : &musicA;
}

void AudioManager::PlayMusic(const engine::AudioClipPtr& clip) {
    if (!clip) return;
    if (currentMusic_ && currentMusic_->Clip() == clip && currentMusic_->IsPlaying()) return;

    engine::AudioSource* from = currentMusic_;
    engine::AudioSource* to = OtherMusic(currentMusic_);
    to->SetClip(clip);
    to->SetVolume(0.0f);
    to->SetLoop(true);
    to->Play();
    currentMusic_ = to;

    const float target = musicOn_ ? musicVolume : 0.0f;
    // Both players are members, so the tween (owned by this component, and
    // so ended with it) may hold them by pointer.
    Tween::Run(
        kCrossFadeSeconds,
        [to, from, target](float k) {
            k = engine::Clamp01(k);
            to->SetVolume(target * k);
            if (from) from->SetVolume(target * (1.0f - k));
        },
        Ease::Linear,
        [this, from] {
            // A later PlayMusic may have made this player current again, and stopping it then
            // would cut the new music.
            if (from && from != currentMusic_) from->Stop();
        },
        0.0f, true, this);
}

void AudioManager::PlayAmbience() {
    if (sounds.ambienceOcean) {
        ambience.SetClip(sounds.ambienceOcean);
        ambience.SetLoop(true);
        ambience.SetVolume(sfxOn_ ? ambienceVolume : 0.0f);
        ambience.Play();
    }
    if (sounds.ambienceRain) {
        rain.SetClip(sounds.ambienceRain);
        rain.SetLoop(true);
        rain.SetVolume(0.0f);
        rain.Play();
    }
}

void AudioManager::SetUnderwater(bool on) {
    PlayMusic(on ? sounds.musicDeep : sounds.musicMain);
    const engine::AudioClipPtr& amb = on ? sounds.ambienceUnderwater : sounds.ambienceOcean;
    // An ambience that never started stays off; a missing clip keeps the
    // one that plays.
    if (ambience.Clip() && amb) {
        ambience.SetClip(amb);
        ambience.SetLoop(true);
        ambience.Play();
    }
    rainMuted_ = on;
}

void AudioManager::SetMusicOn(bool on) {
    musicOn_ = on;
    // A killed cross-fade writes no more volumes and its completion never
    // runs, so the old player keeps playing (silently) until the next
    // PlayMusic fades it out and stops it.
    Tween::KillOwner(this);
    if (currentMusic_) {
        currentMusic_->SetVolume(on ? musicVolume : 0.0f);
        OtherMusic(currentMusic_)->SetVolume(0.0f);
    } else {
        musicA.SetVolume(0.0f);
        musicB.SetVolume(0.0f);
    }
}

void AudioManager::SetSfxOn(bool on) {
    // One-shots and rain need no write here: Play tests the flag and Update fades the rain.
    sfxOn_ = on;
    ambience.SetVolume(on ? ambienceVolume : 0.0f);
    loopSource.SetVolume(on ? loopVolume_ : 0.0f);
}

void AudioManager::Duck(bool on) { engine::AudioSystem::SetPaused(on); }

}  // namespace game
