/*
 * Adds a reverberant tail to interleaved samples in place. The constructor sizes a separate set of
 * delay lines per channel, and Process feeds both sets the same mono mix. Delay contents and
 * positions stay in the object, so consecutive blocks of one clip must go through the same
 * instance in order.
 */
#include "engine/audio/SynthReverb.h"

#include <algorithm>

namespace engine {

// Feedback spans 0.7 to 0.98, below 1 so the combs die away; size 0.5 gives 0.84.
SynthReverb::SynthReverb(int sampleRate, float size, float damp)
    : feedback_(0.7f + 0.28f * std::clamp(size, 0.0f, 1.0f)), damp_(std::clamp(damp, 0.0f, 1.0f) * 0.4f) {
    // Classic tunings at 44.1 kHz, scaled to the clip rate.
    static const int combLen[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int apLen[] = {556, 441, 341, 225};
    double scale = sampleRate / 44100.0;
    for (int ch = 0; ch < 2; ++ch) {
        int spread = ch == 0 ? 0 : 23;
        for (int n : combLen) {
            Comb c;
            // At 48000 Hz the 1116 comb becomes 1214 samples on the left and, with the spread of
            // 23, 1239 on the right.
            c.buf.assign(size_t((n + spread) * scale), 0.0f);
            combs_[ch].push_back(std::move(c));
        }
        for (int n : apLen) {
            AllPass a;
            a.buf.assign(size_t((n + spread) * scale), 0.0f);
            allpasses_[ch].push_back(std::move(a));
        }
    }
}

void SynthReverb::Process(float* samples, size_t count, int channels, float mix) {
    size_t frames = count / size_t(channels);
    for (size_t f = 0; f < frames; ++f) {
        // Summed before the loop below overwrites this frame's samples.
        float in = 0;
        for (int c = 0; c < channels; ++c) in += samples[f * size_t(channels) + size_t(c)];
        in = in / float(channels) * 0.015f;
        for (int c = 0; c < channels; ++c) {
            float out = 0;
            for (Comb& cb : combs_[c]) {
                float y = cb.buf[cb.i];
                cb.store = y * (1 - damp_) + cb.store * damp_;
                cb.buf[cb.i] = in + cb.store * feedback_;
                if (++cb.i >= cb.buf.size()) cb.i = 0;
                out += y;
            }
            for (AllPass& ap : allpasses_[c]) {
                float b = ap.buf[ap.i];
                float y = -out + b;
                ap.buf[ap.i] = out + b * 0.5f;
                if (++ap.i >= ap.buf.size()) ap.i = 0;
                out = y;
            }
            samples[f * size_t(channels) + size_t(c)] += out * mix;
        }
    }
}

}  // namespace engine
