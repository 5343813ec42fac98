#pragma once
// SoftLimiter: keeps the master bus below full scale however many voices sum.
//
// A peak follower pulls the gain down quickly (about 1 ms) when the stereo
// peak rises above the threshold and lets it recover slowly (about 150 ms),
// so loud bursts are turned down without pumping on every wave. A gentle
// saturation curve above the threshold catches what the follower is too slow
// for, so the output never reaches +-1 and never hard-clips.

namespace engine {

class SoftLimiter {
public:
    explicit SoftLimiter(int sampleRate, float threshold = 0.85f);

    // Processes interleaved stereo frames in place. Real-time safe.
    void Process(float* stereo, int frames);
    // The gain applied to the last frame (1 when not limiting).
    float Gain() const { return gain_; }
    void Reset() { gain_ = 1.0f; }

    // The saturation curve on its own: identity up to the threshold, then a
    // smooth knee that approaches 1 and never exceeds it.
    static float Saturate(float x, float threshold);

private:
    float threshold_;
    float attack_;
    float release_;
    float gain_ = 1.0f;
};

}  // namespace engine
