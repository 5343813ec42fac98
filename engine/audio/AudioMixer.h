#pragma once
// AudioMixer: a fixed pool of voices summed into a stereo float bus.
//
// Threads: every method except Mix belongs to the main thread; Mix runs on
// the device's thread (the SDL callback) or, for the null device, on the
// main thread. Mix takes the lock twice per block, only to copy the voice
// table in and to write the playback state back; the mixing itself runs
// unlocked on the copy and allocates nothing.
//
// Clip lifetime: a voice keeps a reference to its clip on the main-thread
// side; Collect (called each frame by AudioSystem::Update) drops the
// references of voices the mixer has finished, so a clip is never freed
// while the device thread reads it.
//
// Voices fade in over a few milliseconds when they start, fade out when they
// are stopped, and follow gain changes smoothly across a block, so starts,
// stops and volume steps never click. Pitch resamples by linear
// interpolation; a looping voice interpolates across the wrap. The global
// pause fades the bus out and then freezes every voice where it is.
//
// Clips still being made (AudioClip::Ready false): Start takes the voice
// and asks for the clip to be made next; the voice stays silent at its start
// until the clip is ready and then plays from there, so a sound asked for
// early is late, never lost. The device thread never waits for a clip.

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/PlayedSound.h"
#include "engine/audio/SoftLimiter.h"

namespace engine {

// Refers to one started voice; stale once the voice ends (generation check).
struct VoiceHandle {
    int slot = -1;
    uint64_t generation = 0;
    bool Valid() const { return slot >= 0; }
};

// What to start.
struct VoiceStart {
    AudioClipPtr clip;
    float volumeScale = 1.0f;   // the voice's own factor
    float sourceVolume = 1.0f;  // the owner's volume; gain = volumeScale x sourceVolume
    float pitch = 1.0f;
    bool loop = false;
    bool oneShot = false;
    uint64_t owner = 0;         // AudioSource id (0: none)
};

class AudioMixer {
public:
    static constexpr int kMaxVoices = 96;
    static constexpr int kBlockFrames = 512;
    static constexpr int kStartRampFrames = 96;   // 2 ms at 48 kHz
    static constexpr int kStopRampFrames = 480;   // 10 ms
    static constexpr int kPauseRampFrames = 480;
    static constexpr size_t kPlayedCapacity = 4096;

    explicit AudioMixer(int sampleRate = AudioClip::kDefaultSampleRate);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int SampleRate() const { return sampleRate_; }

    // Voices (main thread). Start returns an invalid handle when the clip is
    // null or empty (known empty: a clip still being made is taken), or
    // every voice is busy (the sound is dropped).
    VoiceHandle Start(const VoiceStart& start);
    // Fades the voice out and ends it.
    void Stop(VoiceHandle v);
    void StopOwner(uint64_t owner);
    // Volume scale of one voice / new source volume for every voice of an
    // owner (each keeps its own volume scale).
    void SetVolumeScale(VoiceHandle v, float scale);
    void SetOwnerVolume(uint64_t owner, float sourceVolume);
    void SetPitch(VoiceHandle v, float pitch);
    void SetLoop(VoiceHandle v, bool loop);
    // True from Start until the voice ends or fades out after Stop.
    bool IsPlaying(VoiceHandle v) const;
    // Play position in clip frames (0 for a stale handle); SetPosition jumps.
    double Position(VoiceHandle v) const;
    void SetPosition(VoiceHandle v, double frame);
    // Voices still sounding (all owners / one owner).
    int ActiveVoices() const;
    int ActiveVoices(uint64_t owner) const;

    // Bus (main thread).
    void SetPaused(bool paused);
    bool Paused() const { return paused_.load(); }
    void SetMasterVolume(float volume);
    float MasterVolume() const { return masterVolume_.load(); }

    // Drops clip references of finished voices (main thread, once a frame).
    void Collect();

    // The record of started sounds, oldest first, at most kPlayedCapacity.
    const std::deque<PlayedSound>& Played() const { return played_; }
    void ClearPlayed() { played_.clear(); }
    // Seconds of audio mixed so far (advances while paused too).
    double ClockSeconds() const { return double(framesMixed_.load()) / sampleRate_; }
    // Largest absolute output sample since the last call.
    float TakePeak() { return peak_.exchange(0.0f); }

    // Device thread: mixes frames of interleaved stereo into out (overwrites).
    void Mix(float* out, int frames);

private:
    struct Voice {
        // Written by the main thread.
        const AudioClip* clip = nullptr;
        uint64_t generation = 0;
        uint64_t owner = 0;
        float scale = 1.0f;
        float sourceVolume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool oneShot = false;
        bool active = false;
        bool stopRequested = false;
        uint32_t seekSeq = 0;
        double seekPos = 0.0;
        // Written back by the mixer.
        double pos = 0.0;
        float gain = 0.0f;       // smoothed gain reached at the end of the last block
        float ramp = 0.0f;       // start/stop fade, 0..1
        bool finished = false;
        bool fresh = true;       // not yet mixed: its gain starts at the target
        uint32_t appliedSeek = 0;
    };

    void MixBlock(float* out, int frames);
    void MixVoice(Voice& v, float* out, int frames) const;
    Voice* Find(VoiceHandle h);
    const Voice* Find(VoiceHandle h) const;

    int sampleRate_;
    mutable std::mutex mutex_;
    std::array<Voice, kMaxVoices> voices_{};
    std::array<Voice, kMaxVoices> work_{};    // device-thread copy
    std::array<AudioClipPtr, kMaxVoices> keep_{};  // main thread only
    std::array<float, kBlockFrames * 2> scratch_{};
    std::atomic<bool> paused_{false};
    std::atomic<float> masterVolume_{1.0f};
    float masterGain_ = 1.0f;   // device thread
    float pauseGain_ = 1.0f;    // device thread
    SoftLimiter limiter_;
    std::atomic<int64_t> framesMixed_{0};
    std::atomic<float> peak_{0.0f};
    std::deque<PlayedSound> played_;
    static std::atomic<uint64_t> nextGeneration_;
};

}  // namespace engine
