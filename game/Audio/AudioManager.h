#pragma once
// AudioManager: the one scene component that plays the game's sounds.
//
// Players (all engine::AudioSource, owned here):
//   voices      a ring of one-shot players; Play takes the next in turn and
//               starts the clip as a one-shot on it, so a reused voice never
//               cuts what it still plays.
//   loopSource  the single looped effect (the fishing reel).
//   musicA/B    the two music players; PlayMusic cross-fades between them
//               over kCrossFadeSeconds on unscaled time (hit-stop and slow
//               motion do not slow it).
//   ambience    the ocean (or, underwater, the underwater) ambience.
//   rain        the rain layer; once per frame its volume moves towards
//               rainTarget x kRainLoudness at kRainFadePerSecond, or towards
//               silence while sound is off or the player is underwater.
//
// The music and sound switches start on; the hub applies the saved ones
// after set-up and the settings panel changes them. Sound off silences
// one-shots, ambience, rain and the looped effect (which gets its volume
// back when sound comes on again); music is independent.
//
// Clips come from `sounds`, filled from engine::SoundBank in Awake unless
// the scene builder set it. Absent clips are skipped silently. Main thread
// only.

#include <map>
#include <vector>

#include "Audio/SoundLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace game {

class AudioManager : public engine::Component {
public:
    static constexpr int kDefaultVoices = 8;
    static constexpr float kCrossFadeSeconds = 1.5f;
    static constexpr float kRainLoudness = 0.6f;
    static constexpr float kRainFadePerSecond = 0.5f;

    AudioManager();

    // --- Authored values (set by the scene builder before Awake) ---------
    SoundLibrary sounds;
    // Music loudness while music is on; ambience loudness while sound is on.
    float musicVolume = 0.55f;
    float ambienceVolume = 0.35f;
    // The same clip is not started again within this many unscaled seconds.
    float minRepeatInterval = 0.04f;
    // Rain intensity wanted, 0..1 (the weather writes it).
    float rainTarget = 0.0f;

    // --- Players ---------------------------------------------------------
    engine::AudioSource musicA, musicB, ambience, rain, loopSource;
    // One-shot voices (kDefaultVoices unless the builder resizes it; with
    // none, one-shots are skipped).
    std::vector<engine::AudioSource> voices;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // --- One-shots and the looped effect ---------------------------------
    // A one-shot at `volume` with the pitch spread by up to +-pitchVariation.
    void Play(const engine::AudioClipPtr& clip, float volume = 1.0f, float pitchVariation = 0.05f);
    // The looped effect; a second call with the playing clip only sets its
    // volume.
    void PlayLoop(const engine::AudioClipPtr& clip, float volume = 1.0f);
    void StopLoop();

    // --- Music and ambience ----------------------------------------------
    // Cross-fades to `clip`; nothing when it is already the playing music.
    void PlayMusic(const engine::AudioClipPtr& clip);
    // Starts the ocean ambience and the (silent) rain layer.
    void PlayAmbience();
    // Dive music and the underwater ambience on, or back to the surface.
    void SetUnderwater(bool on);
    void SetRain(float intensity) { rainTarget = intensity; }
    bool RainMuted() const { return rainMuted_; }

    // --- Switches ----------------------------------------------------------
    // Music on or off; stops a running cross-fade where it is.
    void SetMusicOn(bool on);
    // Sound effects, ambience, rain and the looped effect on or off.
    void SetSfxOn(bool on);
    bool MusicOn() const { return musicOn_; }
    bool SfxOn() const { return sfxOn_; }
    // Pauses (true) or resumes all audio of the app.
    void Duck(bool on);

    // --- Inspection ----------------------------------------------------------
    // The music player the last PlayMusic targeted (nullptr before any).
    const engine::AudioSource* CurrentMusic() const { return currentMusic_; }
    // Index of the voice the next one-shot takes.
    int NextVoice() const { return nextVoice_; }

private:
    engine::AudioSource* OtherMusic(const engine::AudioSource* p);

    std::map<engine::AudioClipPtr, double> lastPlayed_;
    engine::AudioSource* currentMusic_ = nullptr;
    int nextVoice_ = 0;
    bool musicOn_ = true;
    bool sfxOn_ = true;
    bool rainMuted_ = false;
    // The volume the looped effect was asked for (restored when sound
    // comes back on).
    float loopVolume_ = 1.0f;
};

}  // namespace game
