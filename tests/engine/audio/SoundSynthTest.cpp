// Recipe rendering: note names, broken recipes, determinism, sweeps,
// filters and seamless loop folding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/SoundSynth.h"

namespace {

using engine::AudioClipPtr;
using engine::Json;
using engine::SoundSynth;

constexpr int kRate = engine::AudioClip::kDefaultSampleRate;

AudioClipPtr Render(const std::string& recipe, std::string* error = nullptr, const std::string& instruments = "{}") {
    static Json inst;
    inst = Json::parse(instruments);
    SoundSynth synth(&inst);
    std::string err;
    AudioClipPtr clip = synth.Render("test", Json::parse(recipe), &err);
    if (error) *error = err;
    return clip;
}

int RisingCrossings(const engine::AudioClip& c, int64_t from, int64_t to) {
    int n = 0;
    for (int64_t i = from + 1; i < to; ++i)
        if (c.Sample(i - 1, 0) < 0 && c.Sample(i, 0) >= 0) ++n;
    return n;
}

TEST(SoundSynth, NoteNames) {
    struct Case {
        const char* name;
        float hz;
    };
    for (Case c : {Case{"A4", 440.0f}, Case{"A3", 220.0f}, Case{"C4", 261.626f}, Case{"F#3", 184.997f}, Case{"Bb2", 116.541f},
                   Case{"c5", 523.251f}, Case{"C-1", 8.176f}}) {
        float hz = 0;
        EXPECT_TRUE(SoundSynth::NoteFrequency(c.name, hz)) << c.name;
        EXPECT_NEAR(hz, c.hz, 0.01f) << c.name;
    }
    for (const char* bad : {"", "C", "H4", "C10", "4C", "C#", "Cx4"}) {
        float hz = 0;
        EXPECT_FALSE(SoundSynth::NoteFrequency(bad, hz)) << bad;
    }
}

TEST(SoundSynth, BrokenRecipesAreReportedWithTheField) {
    struct Case {
        const char* recipe;
        const char* mentions;
    };
    const Case cases[] = {
        {R"({"layers": [{"wave": "sine"}]})", "length"},
        {R"({"length": -1, "layers": [{"wave": "sine"}]})", "length"},
        {R"({"length": 0.5})", "layers"},
        {R"({"length": 0.5, "layers": [{"wave": "kazoo"}]})", "kazoo"},
        {R"({"length": 0.5, "layers": [{"freq": "high"}]})", "freq"},
        {R"({"length": 0.5, "layers": [{"wave": "sine"}, {"note": "Q9"}]})", "layers[1]"},
        {R"({"length": 0.5, "layers": [{"inst": "nothing"}]})", "nothing"},
        {R"({"length": 0.5, "layers": [{"filter": {"type": "notch"}}]})", "notch"},
        {R"({"length": 0.5, "layers": [{"gain": 0}]})", "silent"},
        {R"({"loop": true, "fold": "add", "length": 0.00001875, "crossfade": 0.00001875, "layers": [{"wave": "sine"}]})", "silent"},
        {R"({"length": 0.5, "layers": [{"seq": "C4 E4"}]})", "seq"},
        {R"({"music": {"tempo": 100, "bars": 2, "tracks": [{"pattern": "C4 Z9"}]}})", "Z9"},
        {R"({"music": {"tempo": 100, "bars": 2, "tracks": [{"pattern": "C4:abc"}]}})", "duration"},
        {R"({"music": {"tempo": 100, "bars": 2, "tracks": [{"pattern": ""}]}})", "pattern"},
        {R"({"music": {"tempo": 0, "bars": 2, "tracks": [{"pattern": "C4"}]}})", "tempo"},
        {R"({"music": {"tempo": 100, "bars": 2}})", "tracks"},
        {R"([1, 2])", "object"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Render(c.recipe, &error), nullptr) << c.recipe;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.recipe << " -> " << error;
    }
}

TEST(SoundSynth, RenderingIsDeterministic) {
    const char* recipe = R"({"length": 0.3, "layers": [{"wave": "pink"}, {"wave": "saw", "unison": 3, "detune": 10}]})";
    AudioClipPtr a = Render(recipe), b = Render(recipe);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->SampleCount(), b->SampleCount());
    EXPECT_TRUE(std::equal(a->Data(), a->Data() + a->SampleCount(), b->Data()));
}

TEST(SoundSynth, LengthPeakAndEndFade) {
    AudioClipPtr c = Render(R"({"length": 0.5, "peak": 0.6, "layers": [{"wave": "square", "freq": 300}]})");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Frames(), int64_t(0.5 * kRate));
    EXPECT_EQ(c->Channels(), 1);
    EXPECT_NEAR(c->Peak(), 0.6f, 1e-4);
    EXPECT_EQ(c->Sample(c->Frames() - 1, 0), 0.0f);  // cut-off tails fade out
}

TEST(SoundSynth, PitchSweepMovesTheFrequency) {
    AudioClipPtr c = Render(R"({"length": 1.0, "layers": [{"wave": "sine", "freq": 500, "freqEnd": 2000, "sweepTime": 0.5}]})");
    ASSERT_TRUE(c);
    // First 0.1 s near 500 Hz, last 0.3 s at 2000 Hz.
    EXPECT_NEAR(RisingCrossings(*c, 0, kRate / 10) * 10, 560, 80);
    EXPECT_NEAR(RisingCrossings(*c, kRate * 6 / 10, kRate * 9 / 10) / 0.3, 2000, 20);
}

TEST(SoundSynth, LowPassRemovesHighs) {
    auto roughness = [](const engine::AudioClip& c) {
        double d = 0;
        for (int64_t i = 1; i < c.Frames(); ++i) d += std::fabs(c.Sample(i, 0) - c.Sample(i - 1, 0));
        return d / double(c.Rms());
    };
    AudioClipPtr raw = Render(R"({"length": 0.5, "layers": [{"wave": "white"}]})");
    AudioClipPtr low = Render(R"({"length": 0.5, "layers": [{"wave": "white", "filter": {"type": "lowpass", "freq": 500}}]})");
    AudioClipPtr high = Render(R"({"length": 0.5, "layers": [{"wave": "white", "filter": {"type": "highpass", "freq": 8000}}]})");
    ASSERT_TRUE(raw && low && high);
    EXPECT_LT(roughness(*low), roughness(*raw) * 0.2);
    EXPECT_GT(roughness(*high), roughness(*raw));
}

TEST(SoundSynth, InstrumentsAreOverriddenByTheLayer) {
    const char* inst = R"({"beep": {"wave": "sine", "freq": 1000, "gain": 0.5}})";
    AudioClipPtr c = Render(R"({"length": 0.5, "layers": [{"inst": "beep", "freq": 250}]})", nullptr, inst);
    ASSERT_TRUE(c);
    EXPECT_NEAR(RisingCrossings(*c, 0, kRate / 2) * 2, 250, 6);
}

TEST(SoundSynth, MusicLoopsAreWholeBarsWithTailsWrapped) {
    // One long note on the last beat rings over the loop end; its tail must
    // reappear at the start so the wrap is seamless. Long loops are mixed a
    // piece at a time, so the tail is folded onto a start mixed long before.
    for (int bars : {2, 8}) {
        SCOPED_TRACE(bars);
        const std::string rest = std::to_string(bars * 4 - 1);
        AudioClipPtr c = Render(R"({"music": {"tempo": 120, "bars": )" + std::to_string(bars) + R"(, "tracks": [
              {"wave": "sine", "env": {"a": 0.01, "d": 0.1, "s": 0.8, "r": 1.0}, "pattern": "r:)" + rest + R"( A4:1", "gate": 1.0}]}})");
        ASSERT_TRUE(c);
        EXPECT_EQ(c->Channels(), 2);
        EXPECT_EQ(c->Frames(), int64_t(bars * 2.0 * kRate));  // bars of 4 beats at 120 bpm
        float early = 0;
        for (int64_t i = 0; i < kRate / 4; ++i) early = std::max(early, std::fabs(c->Sample(i, 0)));
        EXPECT_GT(early, 0.2f);
        float jump = std::fabs(c->Sample(c->Frames() - 1, 0) - c->Sample(0, 0));
        EXPECT_LT(jump, 2.0f * 0.8f * 2.0f * 3.1416f * 440.0f / kRate);  // no bigger than one step of the tone
    }
}

TEST(SoundSynth, LongClipsKeepLevelsAndPhaseAcrossTheirPieces) {
    // A quiet tone through 6.5 s, and in one mix a loud one from 5 s: the
    // clip is normalised to the loud part, which is mixed last, so the
    // quiet start must come out at one scale throughout, and the tone must
    // run on unbroken wherever one piece of the mix ends and the next begins.
    const std::string quiet = R"({"wave": "sine", "freq": 221.3, "dur": 6.5, "gain": 0.25})";
    AudioClipPtr alone = Render(R"({"length": 7, "layers": [)" + quiet + "]}");
    AudioClipPtr mixed = Render(R"({"length": 7, "layers": [)" + quiet + R"(, {"wave": "sine", "freq": 660, "start": 5, "dur": 1}]})");
    ASSERT_TRUE(alone && mixed);
    EXPECT_NEAR(mixed->Peak(), 0.8f, 1e-4);
    float step = 0;
    for (int64_t i = 1; i < int64_t(6.4 * kRate); ++i) step = std::max(step, std::fabs(alone->Sample(i, 0) - alone->Sample(i - 1, 0)));
    EXPECT_LT(step, 0.81f * 2.0f * 3.1416f * 222.0f / kRate);
    const float scale = mixed->Sample(kRate / 880, 0) / alone->Sample(kRate / 880, 0);  // a crest of the quiet tone
    EXPECT_GT(scale, 0.1f);
    EXPECT_LT(scale, 0.5f);
    float worst = 0;
    for (int64_t i = 0; i < 5 * kRate; ++i) worst = std::max(worst, std::fabs(mixed->Sample(i, 0) - scale * alone->Sample(i, 0)));
    EXPECT_LT(worst, 3.0f / 32767.0f);
}

TEST(SoundSynth, RepeatedNotesSoundAlikeWherever) {
    // A note repeated through a long loop is rendered once and reused; each
    // sounding is the same, in whichever piece of the mix it falls, and the
    // one at 3.75 s runs on over the end of a piece.
    AudioClipPtr c = Render(R"({"music": {"tempo": 120, "bars": 4, "tracks": [
          {"wave": "saw", "env": {"a": 0.001, "d": 0.05, "s": 0.5, "r": 0.05}, "pattern": "C5:0.5 r:1", "gate": 1.5}]}, "tail": 0})");
    ASSERT_TRUE(c);
    const int64_t period = kRate * 3 / 4, len = int64_t(0.425 * kRate);
    for (int n : {2, 5, 9}) {
        SCOPED_TRACE(n);
        float worst = 0;
        for (int64_t i = 0; i < len; ++i) worst = std::max(worst, std::fabs(c->Sample(n * period + i, 0) - c->Sample(i, 0)));
        EXPECT_LE(worst, 1.0f / 32767.0f);
    }
}

TEST(SoundSynth, AmbienceLoopsCrossFadeSeamlessly) {
    AudioClipPtr c = Render(R"({"loop": true, "length": 2, "crossfade": 0.5,
                                "layers": [{"wave": "brown", "env": {"a": 0, "r": 0}}]})");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Frames(), int64_t(2 * kRate));
    double maxStep = 0;
    for (int64_t i = 1; i < c->Frames(); ++i) maxStep = std::max(maxStep, double(std::fabs(c->Sample(i, 0) - c->Sample(i - 1, 0))));
    EXPECT_LE(std::fabs(c->Sample(c->Frames() - 1, 0) - c->Sample(0, 0)), maxStep * 1.5);
}

TEST(SoundSynth, SequencesAndGrainsPlaceNotes) {
    AudioClipPtr seq = Render(R"({"length": 1.0, "layers": [{"wave": "sine", "seq": ["A4", null, 880], "step": 0.3, "dur": 0.1,
                                  "env": {"a": 0.001, "d": 0.1, "s": 1, "r": 0.01}}]})");
    ASSERT_TRUE(seq);
    auto loudAt = [&](double t) {
        float m = 0;
        for (int64_t i = int64_t(t * kRate); i < int64_t((t + 0.05) * kRate); ++i) m = std::max(m, std::fabs(seq->Sample(i, 0)));
        return m;
    };
    EXPECT_GT(loudAt(0.02), 0.3f);
    EXPECT_EQ(loudAt(0.35), 0.0f);  // the rest
    EXPECT_GT(loudAt(0.62), 0.3f);
    AudioClipPtr grains = Render(R"({"length": 1.0, "layers": [{"wave": "sine", "env": {"a": 0.001, "d": 0.02, "s": 0, "r": 0.01},
                                     "grains": {"rate": 40, "freqMin": 1000, "freqMax": 3000, "dur": 0.02}}]})");
    ASSERT_TRUE(grains);
    EXPECT_GT(grains->Rms(), 0.02f);
}

}  // namespace
