#pragma once
// Biquad: a second-order filter (low pass, high pass, band pass) for the
// synthesiser, after the well-known audio-EQ cookbook formulas.

namespace engine {

enum class FilterType { LowPass, HighPass, BandPass };

class Biquad {
public:
    // Sets the response; freq is clamped below Nyquist, q to a sane range.
    void Set(FilterType type, float freq, float q, float sampleRate);
    float Process(float x) {
        float y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }
    void Reset() { z1_ = z2_ = 0.0f; }

private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float z1_ = 0, z2_ = 0;
};

}  // namespace engine
