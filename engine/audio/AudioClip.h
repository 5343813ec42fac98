#pragma once
// AudioClip: an immutable block of 16-bit PCM, mono or stereo.
//
// Samples are interleaved (L R L R ... for stereo) at SampleRate() frames per
// second and stored as signed 16-bit, a quarter of the memory of doubles and
// half that of floats; Sample() reads them back as floats in [-1, 1]. Clips
// are shared through AudioClipPtr: the mixer keeps a clip alive while a voice
// plays it, so game code may drop its reference at any time.
//
// A clip's samples may live in memory the clip owns or in memory someone
// else keeps alive (a mapped cache file); the clip holds that keeper.
//
// Deferred clips: a loader may hand out a clip before its samples exist
// (SoundBank renders them on a worker thread). Such a clip has its name at
// once; Ready() turns true, once and for good, when a loader Fills it.
//   - Every accessor of the samples or their format (Channels, Frames,
//     Length, Sample, Data, Peak, Rms) waits for the samples first, asking
//     the loader to make them now (on the calling thread when no worker has
//     started them yet). So a clip is never seen half made.
//   - TryPcm never waits: the mixer's device thread uses it and treats a
//     clip that is not ready as silent for now.
//   - Request asks the loader to make the clip soon, without waiting.
// A loader that gives up Fills the clip empty (no frames), so nobody waits
// for ever.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// A view of a clip's samples, valid while the clip lives.
struct ClipPcm {
    const int16_t* data = nullptr;
    int64_t frames = 0;
    int channels = 1;
    int sampleRate = 0;
};

class AudioClip {
public:
    // The rate every clip and the mixer use unless told otherwise.
    static constexpr int kDefaultSampleRate = 48000;
    // Full scale of the 16-bit samples.
    static constexpr float kFullScale = 32767.0f;

    // channels is clamped to 1 or 2; a trailing partial frame is dropped.
    // Float samples are rounded to 16 bits (clamped to [-1, 1]; not-a-number
    // becomes silence).
    AudioClip(std::string name, int channels, int sampleRate, const std::vector<float>& samples);
    AudioClip(std::string name, int channels, int sampleRate, std::vector<int16_t> samples);
    // Samples that someone else owns; keeper keeps them alive.
    AudioClip(std::string name, int channels, int sampleRate, const int16_t* samples, int64_t frames,
              std::shared_ptr<const void> keeper);

    // A deferred clip (see above). demand makes the samples now (it must
    // Fill the clip before it returns, or make sure another thread will);
    // request asks for them soon. Either may be empty.
    static std::shared_ptr<AudioClip> Deferred(std::string name, int sampleRate, std::function<void()> demand,
                                               std::function<void()> request);
    // Gives a deferred clip its samples (loader side; once: later calls are
    // ignored and return false), at the rate given to Deferred. The forms
    // match the constructors.
    bool Fill(int channels, std::vector<int16_t> samples);
    bool Fill(int channels, const int16_t* samples, int64_t frames, std::shared_ptr<const void> keeper);
    // Gives it no samples: the loader could not make them.
    void FillEmpty();

    // Identity.
    const std::string& Name() const { return name_; }

    // Readiness (see above).
    bool Ready() const { return ready_.load(std::memory_order_acquire); }
    void Wait() const;
    void Request() const;
    // The samples when ready (true), never waiting.
    bool TryPcm(ClipPcm& out) const;

    // Format and length (all but the rate wait for a deferred clip).
    int Channels() const { return Pcm().channels; }
    int SampleRate() const { return sampleRate_; }
    int64_t Frames() const { return Pcm().frames; }
    // Length in seconds.
    float Length() const;

    // Sample data (interleaved 16-bit; waits for a deferred clip).
    const int16_t* Data() const { return Pcm().data; }
    // Number of samples (frames x channels).
    size_t SampleCount() const;
    // One sample as a float; 0 outside the clip. channel is clamped to the
    // clip's channels.
    float Sample(int64_t frame, int channel) const;

    // Levels over the whole clip (all channels).
    float Peak() const;
    float Rms() const;

    // Bytes of sample data.
    size_t Bytes() const { return SampleCount() * sizeof(int16_t); }

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

private:
    AudioClip(std::string name, int sampleRate);
    const ClipPcm& Pcm() const;
    bool Publish(std::vector<int16_t> owned, const int16_t* data, int64_t frames, int channels,
                 std::shared_ptr<const void> keeper);

    std::string name_;
    int sampleRate_;
    // Written once, before ready_ turns true, and never again.
    ClipPcm pcm_;
    std::vector<int16_t> owned_;
    std::shared_ptr<const void> keeper_;
    std::atomic<bool> ready_{false};
    // Deferred clips only.
    std::function<void()> demand_;
    std::function<void()> request_;
    mutable std::mutex mutex_;
    mutable std::condition_variable filled_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Rounds a float sample to 16 bits (clamped; not-a-number is silence).
int16_t QuantiseSample(float s);

}  // namespace engine
