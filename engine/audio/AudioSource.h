#pragma once
// AudioSource: a player of clips, owned by whoever needs one.
//
// A plain object (not a scene component): the game keeps as many as it
// needs, e.g. a ring of one-shot voices, a loop player and two music
// players. It plays through AudioSystem's mixer; before Init or after
// Shutdown it keeps its settings but makes no sound.
//
// Two kinds of playback share a source:
//   Play / Stop / IsPlaying / Time   the source's own clip (looping or not);
//                                    Play restarts it from the beginning.
//   PlayOneShot                      fire-and-forget copies of any clip that
//                                    overlap each other and the own clip;
//                                    a later one never cuts an earlier one.
// Volume applies live to everything the source plays; Pitch applies live to
// the own clip and is taken by a one-shot at its start. Destroying the
// source fades out all it still plays.

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

class AudioSource {
public:
    AudioSource();
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;
    // Moving hands over everything, playing voices included; the moved-from
    // source is left stopped and without a clip.
    AudioSource(AudioSource&& other) noexcept;
    AudioSource& operator=(AudioSource&& other) noexcept;

    // The own clip. Setting a different clip stops the own clip's playback.
    void SetClip(AudioClipPtr clip);
    const AudioClipPtr& Clip() const { return clip_; }
    void SetLoop(bool loop);
    bool Loop() const { return loop_; }
    // Volume 0..1 (clamped), live on every voice of the source.
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    // Playback rate 0..16 (clamped): 2 plays an octave up in half the time.
    void SetPitch(float pitch);
    float Pitch() const { return pitch_; }

    // The own clip: start from the beginning (or the time set while
    // stopped), stop (with a short fade), and whether it is playing.
    void Play();
    void Stop();  // also fades out the source's one-shots
    bool IsPlaying() const;

    // One-shots: volumeScale multiplies the source volume (0..16); the
    // first form plays at the source's current pitch.
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);
    void PlayOneShot(AudioClipPtr clip, float volumeScale, float pitch);

    // Play position of the own clip in seconds / frames of the clip. Setting
    // it while playing jumps; while stopped it is where the next Play starts.
    float Time() const;
    int64_t TimeSamples() const;
    void SetTime(float seconds);

    // Voices of this source still sounding (own clip and one-shots).
    int ActiveVoices() const;
    // Unique id, as recorded in PlayedSound::source.
    uint64_t Id() const { return id_; }

private:
    uint64_t id_;
    AudioClipPtr clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float startTime_ = 0.0f;
    VoiceHandle main_;
};

}  // namespace engine
