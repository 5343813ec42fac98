/*
 * Drives the mixer from elapsed time, block by block, and optionally keeps the result.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace engine {

NullAudioDevice::NullAudioDevice(AudioMixer& mixer) : mixer_(mixer), block_(size_t(AudioMixer::kBlockFrames) * 2) {}

void NullAudioDevice::Advance(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return;
    double want = seconds * mixer_.SampleRate() + carry_;
    int64_t frames = int64_t(std::floor(want));
    // At 48000 Hz, 0.0101 s is 484.8 frames: 484 are mixed and 0.8 is carried, so the next equal
    // call mixes 485.
    carry_ = want - double(frames);
    while (frames > 0) {
        int n = int(std::min<int64_t>(frames, AudioMixer::kBlockFrames));
        mixer_.Mix(block_.data(), n);
        if (capture_) {
            if (captured_.size() + size_t(2 * n) > captureLimit_)
                captured_.erase(captured_.begin(), captured_.begin() + std::min(captured_.size(), captureLimit_ / 2));
            captured_.insert(captured_.end(), block_.begin(), block_.begin() + 2 * n);
        }
        frames -= n;
        frames_ += n;
    }
}

void NullAudioDevice::SetCapture(bool on, double maxSeconds) {
    capture_ = on;
    double limit = std::isfinite(maxSeconds) && maxSeconds > 0 ? maxSeconds : 600.0;
    // Counted in floats, two per frame. The floor is two full stereo blocks, so half the limit is
    // never less than one block.
    captureLimit_ = std::max<size_t>(size_t(limit * mixer_.SampleRate()) * 2, size_t(AudioMixer::kBlockFrames) * 4);
    if (!on) captured_.clear();
}

}  // namespace engine
