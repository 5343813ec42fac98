#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(channels >= 2 ? 2 : 1),
      sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate),
      samples_(std::move(samples)) {
    frames_ = int64_t(samples_.size()) / channels_;
    samples_.resize(size_t(frames_ * channels_));
}

float AudioClip::Sample(int64_t frame, int channel) const {
    if (frame < 0 || frame >= frames_) return 0.0f;
    int c = std::clamp(channel, 0, channels_ - 1);
    return samples_[size_t(frame * channels_ + c)];
}

float AudioClip::Peak() const {
    float p = 0.0f;
    for (float s : samples_) p = std::max(p, std::fabs(s));
    return p;
}

float AudioClip::Rms() const {
    if (samples_.empty()) return 0.0f;
    double sum = 0.0;
    for (float s : samples_) sum += double(s) * s;
    return float(std::sqrt(sum / double(samples_.size())));
}

}  // namespace engine
