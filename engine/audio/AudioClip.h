#pragma once
// AudioClip: an immutable block of PCM float samples, mono or stereo.
//
// Samples are interleaved (L R L R ... for stereo) at SampleRate() frames per
// second. Clips are shared through AudioClipPtr: the mixer keeps a clip alive
// while a voice plays it, so game code may drop its reference at any time.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // The rate every clip and the mixer use unless told otherwise.
    static constexpr int kDefaultSampleRate = 48000;

    // channels is clamped to 1 or 2; a trailing partial frame is dropped.
    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

    // Identity and format.
    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    int64_t Frames() const { return frames_; }
    // Length in seconds.
    float Length() const { return sampleRate_ > 0 ? float(double(frames_) / sampleRate_) : 0.0f; }

    // Sample data (interleaved).
    const std::vector<float>& Samples() const { return samples_; }
    // One sample; 0 outside the clip. channel is clamped to the clip's channels.
    float Sample(int64_t frame, int channel) const;

    // Levels over the whole clip (all channels).
    float Peak() const;
    float Rms() const;

private:
    std::string name_;
    int channels_;
    int sampleRate_;
    int64_t frames_;
    std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
