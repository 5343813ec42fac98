#pragma once
// SynthReverb: a small Schroeder/Freeverb-style reverb (parallel feedback
// combs into series all-passes) used when rendering clips, never live.
// The right channel uses slightly longer delays for width.

#include <cstddef>
#include <vector>

namespace engine {

class SynthReverb {
public:
    // size 0..1 sets the decay, damp 0..1 darkens the tail.
    SynthReverb(int sampleRate, float size, float damp);
    // Adds the wet signal of interleaved frames (channels 1 or 2) in place.
    void Process(float* samples, std::size_t count, int channels, float mix);

private:
    struct Comb {
        std::vector<float> buf;
        std::size_t i = 0;
        float store = 0;
    };
    struct AllPass {
        std::vector<float> buf;
        std::size_t i = 0;
    };
    std::vector<Comb> combs_[2];
    std::vector<AllPass> allpasses_[2];
    float feedback_;
    float damp_;
};

}  // namespace engine
