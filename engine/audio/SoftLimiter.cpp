#include "engine/audio/SoftLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

SoftLimiter::SoftLimiter(int sampleRate, float threshold) : threshold_(std::clamp(threshold, 0.1f, 0.99f)) {
    float rate = float(sampleRate > 0 ? sampleRate : 48000);
    attack_ = 1.0f - std::exp(-1.0f / (0.001f * rate));
    release_ = 1.0f - std::exp(-1.0f / (0.150f * rate));
}

float SoftLimiter::Saturate(float x, float threshold) {
    float a = std::fabs(x);
    if (a <= threshold) return x;
    // Above the knee the excess is squashed by a rational curve whose slope is
    // 1 at the knee (no kink) and which tends to 1 as the input grows.
    float room = 1.0f - threshold;
    float over = (a - threshold) / room;
    float y = threshold + room * (over / (1.0f + over));
    return x < 0 ? -y : y;
}

void SoftLimiter::Process(float* stereo, int frames) {
    for (int i = 0; i < frames; ++i) {
        float l = stereo[2 * i];
        float r = stereo[2 * i + 1];
        if (!std::isfinite(l)) l = 0.0f;
        if (!std::isfinite(r)) r = 0.0f;
        float peak = std::max(std::fabs(l), std::fabs(r));
        float want = peak > threshold_ ? threshold_ / peak : 1.0f;
        gain_ += (want - gain_) * (want < gain_ ? attack_ : release_);
        stereo[2 * i] = Saturate(l * gain_, threshold_);
        stereo[2 * i + 1] = Saturate(r * gain_, threshold_);
    }
}

}  // namespace engine
