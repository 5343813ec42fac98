#pragma once
// Helpers for the audio tests: a headless audio fixture and clip makers.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"

namespace audiotest {

constexpr int kRate = engine::AudioClip::kDefaultSampleRate;

// A mono clip holding one value throughout (sums are easy to read).
inline engine::AudioClipPtr Constant(const std::string& name, float value, double seconds) {
    return std::make_shared<engine::AudioClip>(name, 1, kRate, std::vector<float>(size_t(seconds * kRate), value));
}

// A mono sine of whole cycles, so it loops seamlessly; phase in radians.
inline engine::AudioClipPtr Sine(const std::string& name, float hz, int cycles, float amp = 0.5f, double phase = 0.0) {
    size_t frames = size_t(std::lround(cycles * kRate / hz));
    std::vector<float> s(frames);
    for (size_t i = 0; i < frames; ++i) s[i] = amp * float(std::sin(2.0 * M_PI * hz * double(i) / kRate + phase));
    return std::make_shared<engine::AudioClip>(name, 1, kRate, std::move(s));
}

// Headless audio with capture on; every test starts from silence at clock 0.
class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::AudioSystem::SetPaused(false);
        engine::AudioSystem::SetMasterVolume(1.0f);
        engine::AudioSystem::Init(true);
        engine::AudioSystem::Null()->SetCapture(true);
    }
    void TearDown() override { engine::AudioSystem::Shutdown(); }

    // Runs frames of dt (unscaled), as the app loop would.
    static void Run(double seconds, double dt = 1.0 / 60.0) {
        int frames = int(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) engine::AudioSystem::Update(float(dt));
    }
    // Left channel of the capture.
    static std::vector<float> Left() {
        const std::vector<float>& c = engine::AudioSystem::Null()->Captured();
        std::vector<float> l(c.size() / 2);
        for (size_t i = 0; i < l.size(); ++i) l[i] = c[2 * i];
        return l;
    }
    static float At(const std::vector<float>& l, double seconds) { return l.at(size_t(seconds * kRate)); }
    // Frames from the first to the last clearly non-zero sample (0 if silent).
    static size_t SoundingFrames(const std::vector<float>& l, float threshold = 1e-3f) {
        size_t first = l.size(), last = 0;
        for (size_t i = 0; i < l.size(); ++i)
            if (std::fabs(l[i]) > threshold) {
                first = std::min(first, i);
                last = i;
            }
        return first > last ? 0 : last - first + 1;
    }
    static float MaxStep(const std::vector<float>& l, size_t from, size_t to) {
        float m = 0;
        for (size_t i = std::max<size_t>(from, 1); i < std::min(to, l.size()); ++i) m = std::max(m, std::fabs(l[i] - l[i - 1]));
        return m;
    }
};

}  // namespace audiotest
