#pragma once
// NullAudioDevice: mixes into memory instead of a sound card.
//
// Advance(seconds) mixes exactly that much audio (fractions of a frame carry
// over to the next call), so after N frames of dt the mixer clock reads
// N x dt. With capture on, the mixed stereo samples are kept (up to a
// bound) for tests to measure.

#include <cstdint>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

class NullAudioDevice : public AudioDevice {
public:
    explicit NullAudioDevice(AudioMixer& mixer);

    // AudioDevice: Update advances by the frame time.
    void Update(float unscaledDt) override { Advance(unscaledDt); }
    bool IsNull() const override { return true; }
    std::string Name() const override { return "null"; }

    // Mixes seconds of audio (negative or non-finite: nothing).
    void Advance(double seconds);

    // Capture of the mixed output, interleaved stereo. Off by default; when
    // full, the oldest half is dropped.
    void SetCapture(bool on, double maxSeconds = 600.0);
    bool Capturing() const { return capture_; }
    const std::vector<float>& Captured() const { return captured_; }
    void ClearCaptured() { captured_.clear(); }
    // Frames mixed by this device so far.
    int64_t FramesMixed() const { return frames_; }

private:
    AudioMixer& mixer_;
    std::vector<float> block_;
    std::vector<float> captured_;
    double carry_ = 0.0;
    int64_t frames_ = 0;
    bool capture_ = false;
    size_t captureLimit_ = 0;
};

}  // namespace engine
