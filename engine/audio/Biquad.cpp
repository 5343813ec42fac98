/*
 * Computes the filter coefficients that Process applies to each sample. The filter's memory is
 * left alone, so the response can change in mid-signal.
 */
#include "engine/audio/Biquad.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Biquad::Set(FilterType type, float freq, float q, float sampleRate) {
    const float pi = 3.14159265358979f;
    // At 48000 Hz the upper limit is 21600 Hz, which keeps w below pi.
    float f = std::clamp(freq, 10.0f, sampleRate * 0.45f);
    float qq = std::clamp(q, 0.1f, 30.0f);
    float w = 2.0f * pi * f / sampleRate;
    float cw = std::cos(w), sw = std::sin(w);
    float alpha = sw / (2.0f * qq);
    float b0, b1, b2;
    switch (type) {
        case FilterType::LowPass:
            b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = (1 - cw) / 2;
            break;
        case FilterType::HighPass:
            b0 = (1 + cw) / 2; b1 = -(1 + cw); b2 = (1 + cw) / 2;
            break;
        default:  // band pass, 0 dB peak gain
            b0 = alpha; b1 = 0; b2 = -alpha;
            break;
    }
    // Dividing everything by a0 here spares Process a division per sample.
    float a0 = 1 + alpha;
    b0_ = b0 / a0; b1_ = b1 / a0; b2_ = b2 / a0;
    a1_ = -2 * cw / a0;
    a2_ = (1 - alpha) / a0;
}

}  // namespace engine
