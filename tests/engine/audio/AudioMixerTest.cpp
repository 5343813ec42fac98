// Mixing through the null device: overlapping one-shots, pitch, loops,
// ramps, pause, master volume, the limiter and the played-sound record.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "AudioTestUtil.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoftLimiter.h"

namespace {

using audiotest::AudioFixture;
using audiotest::Constant;
using audiotest::kRate;
using audiotest::Sine;
using engine::AudioMixer;
using engine::AudioSource;
using engine::AudioSystem;

using MixerTest = AudioFixture;

TEST_F(MixerTest, OverlappingOneShotsOnOneSourceSum) {
    AudioSource src;
    auto a = Constant("a", 0.2f, 0.5);
    auto b = Constant("b", 0.3f, 0.5);
    src.PlayOneShot(a);
    Run(0.1, 0.05);
    src.PlayOneShot(b);  // must not cut a
    EXPECT_EQ(src.ActiveVoices(), 2);
    Run(0.7, 0.05);
    auto l = Left();
    EXPECT_NEAR(At(l, 0.05), 0.2f, 1e-4);   // a alone
    EXPECT_NEAR(At(l, 0.3), 0.5f, 1e-4);    // both, summed
    EXPECT_NEAR(At(l, 0.55), 0.3f, 1e-4);   // a ended at 0.5, b goes on
    EXPECT_NEAR(At(l, 0.65), 0.0f, 1e-6);   // both ended
    EXPECT_EQ(src.ActiveVoices(), 0);
}

TEST_F(MixerTest, SameClipOneShotsOverlapWithTheirOwnVolumes) {
    AudioSource src;
    src.SetVolume(0.5f);
    auto c = Constant("c", 0.4f, 0.4);
    src.PlayOneShot(c, 1.0f);
    Run(0.1, 0.05);
    src.PlayOneShot(c, 0.5f);
    Run(0.2, 0.05);
    // 0.4 x 0.5 x 1 + 0.4 x 0.5 x 0.5
    EXPECT_NEAR(At(Left(), 0.2), 0.3f, 1e-4);
}

TEST_F(MixerTest, PitchScalesPlayedLengthAndFrequency) {
    struct Case {
        float pitch;
        double expectedSeconds;
    };
    for (Case c : {Case{0.5f, 1.0}, Case{1.0f, 0.5}, Case{2.0f, 0.25}}) {
        SCOPED_TRACE(c.pitch);
        AudioSystem::Init(true);
        AudioSystem::Null()->SetCapture(true);
        AudioSource src;
        auto sine = Sine("s", 400.0f, 200);  // 0.5 s
        src.PlayOneShot(sine, 1.0f, c.pitch);
        Run(1.5);
        auto l = Left();
        EXPECT_NEAR(double(SoundingFrames(l)) / kRate, c.expectedSeconds, 0.002);
        // Rising zero crossings over the sounding part: 400 Hz x pitch.
        int crossings = 0;
        for (size_t i = 1; i < l.size(); ++i)
            if (l[i - 1] < 0 && l[i] >= 0) ++crossings;
        EXPECT_NEAR(crossings / c.expectedSeconds, 400.0 * c.pitch, 400.0 * c.pitch * 0.01);
    }
}

TEST_F(MixerTest, LoopWrapsWithoutGapOrClick) {
    for (float pitch : {1.0f, 1.7f}) {  // 1.7: positions fall between the last and first frames
        SCOPED_TRACE(pitch);
        AudioSystem::Init(true);
        AudioSystem::Null()->SetCapture(true);
        AudioSource src;
        // A cosine, so the wrap joins the clip's largest samples.
        src.SetClip(Sine("loop", 100.0f, 10, 0.5f, M_PI / 2));  // 0.1 s, 4800 frames
        src.SetLoop(true);
        src.SetPitch(pitch);
        src.Play();
        Run(1.0);
        EXPECT_TRUE(src.IsPlaying());
        auto l = Left();
        // After the start ramp every sample is the ideal sine: ten wraps
        // passed without a gap, a repeated frame or a jump.
        float worst = 0;
        for (size_t i = AudioMixer::kStartRampFrames; i < l.size(); ++i) {
            float ideal = 0.5f * float(std::cos(2.0 * M_PI * 100.0 * pitch * double(i) / kRate));
            worst = std::max(worst, std::fabs(l[i] - ideal));
        }
        EXPECT_LT(worst, 2e-3f);
    }
}

TEST_F(MixerTest, StartAndStopAreRamped) {
    AudioSource src;
    src.SetClip(Constant("dc", 0.5f, 1.0));
    src.SetLoop(true);
    src.Play();
    Run(0.1, 0.05);
    src.Stop();
    EXPECT_FALSE(src.IsPlaying());
    Run(0.1, 0.05);
    auto l = Left();
    // No step larger than a ramp increment: neither the start nor the stop clicks.
    EXPECT_LT(std::fabs(l[0]), 0.5f / AudioMixer::kStartRampFrames * 1.5f);
    EXPECT_LE(MaxStep(l, 0, l.size()), 0.5f / AudioMixer::kStartRampFrames * 1.01f);
    size_t stopAt = size_t(0.1 * kRate);
    EXPECT_NEAR(l[stopAt - 1], 0.5f, 1e-4);
    EXPECT_LE(MaxStep(l, stopAt - 1, l.size()), 0.5f / AudioMixer::kStopRampFrames * 1.01f);
    EXPECT_EQ(l[stopAt + AudioMixer::kStopRampFrames + 1], 0.0f);
}

TEST_F(MixerTest, VolumeChangesGlideInsteadOfStepping) {
    AudioSource src;
    src.SetClip(Constant("dc", 0.5f, 2.0));
    src.Play();
    Run(0.1, 0.05);
    src.SetVolume(0.0f);  // a hard mute from the game is smoothed by the mixer
    Run(0.1, 0.05);
    auto l = Left();
    EXPECT_LE(MaxStep(l, 200, l.size()), 0.5f / 400.0f);
    EXPECT_EQ(l.back(), 0.0f);
    EXPECT_TRUE(src.IsPlaying());  // muted, not stopped
}

TEST_F(MixerTest, PauseSilencesAndResumesWhereItWas) {
    AudioSource src;
    auto clip = Sine("tone", 200.0f, 400);  // 2 s
    src.SetClip(clip);
    src.Play();
    Run(0.5);
    float before = src.Time();
    EXPECT_NEAR(before, 0.5f, 0.002f);
    AudioSystem::SetPaused(true);
    EXPECT_TRUE(AudioSystem::Paused());
    size_t pausedAt = AudioSystem::Null()->Captured().size() / 2;
    Run(1.0);
    // Silent once the short fade is over; the voice did not move meanwhile.
    auto l = Left();
    float loudest = 0;
    for (size_t i = pausedAt + AudioMixer::kPauseRampFrames + AudioMixer::kBlockFrames; i < l.size(); ++i)
        loudest = std::max(loudest, std::fabs(l[i]));
    EXPECT_EQ(loudest, 0.0f);
    EXPECT_LE(MaxStep(l, pausedAt, l.size()), 0.5f * 2 * float(M_PI) * 200 / kRate + 0.5f / AudioMixer::kPauseRampFrames);
    EXPECT_NEAR(src.Time(), before, 0.025f);
    EXPECT_TRUE(src.IsPlaying());
    // A one-shot started during the pause waits too.
    AudioSource other;
    other.PlayOneShot(Constant("late", 0.1f, 0.2));
    Run(0.5);
    EXPECT_EQ(other.ActiveVoices(), 1);

    AudioSystem::SetPaused(false);
    Run(0.25);
    EXPECT_NEAR(src.Time(), before + 0.25f, 0.025f);
    auto after = Left();
    double sum = 0;
    for (size_t i = after.size() - 4800; i < after.size(); ++i) sum += double(after[i]) * after[i];
    EXPECT_NEAR(std::sqrt(sum / 4800), 0.5 / std::sqrt(2.0), 0.01);  // the tone is back at full level
    Run(0.25);
    EXPECT_EQ(other.ActiveVoices(), 0);
}

TEST_F(MixerTest, MasterVolumeScalesTheBus) {
    AudioSystem::SetMasterVolume(0.5f);
    AudioSource src;
    src.PlayOneShot(Constant("dc", 0.4f, 1.0));
    Run(0.5);
    EXPECT_NEAR(At(Left(), 0.4), 0.2f, 1e-4);
    EXPECT_FLOAT_EQ(AudioSystem::MasterVolume(), 0.5f);
}

TEST_F(MixerTest, LimiterKeepsManyVoicesBelowFullScale) {
    AudioSource src;
    auto loud = Sine("loud", 220.0f, 220, 0.8f);  // 1 s
    for (int i = 0; i < 40; ++i) src.PlayOneShot(loud);
    Run(1.0);
    auto& c = AudioSystem::Null()->Captured();
    float peak = 0;
    for (float s : c) {
        ASSERT_TRUE(std::isfinite(s));
        peak = std::max(peak, std::fabs(s));
    }
    EXPECT_LT(peak, 1.0f);
    EXPECT_GT(peak, 0.8f);  // limited, not muted
}

TEST(SoftLimiter, SaturationIsSmoothBoundedAndMonotonic) {
    const float t = 0.85f;
    EXPECT_FLOAT_EQ(engine::SoftLimiter::Saturate(0.5f, t), 0.5f);
    EXPECT_FLOAT_EQ(engine::SoftLimiter::Saturate(-0.85f, t), -0.85f);
    float prev = 0;
    for (float x = 0; x < 50; x += 0.01f) {
        float y = engine::SoftLimiter::Saturate(x, t);
        EXPECT_GE(y, prev);
        EXPECT_LT(y, 1.0f);
        EXPECT_FLOAT_EQ(engine::SoftLimiter::Saturate(-x, t), -y);
        prev = y;
    }
}

TEST_F(MixerTest, NullDeviceRecordsWhatPlayedAndWhen) {
    AudioSource src;
    src.SetVolume(0.8f);
    Run(0.25);
    src.PlayOneShot(Constant("coinish", 0.1f, 0.1), 0.5f, 1.2f);
    Run(0.25);
    src.SetClip(Constant("song", 0.1f, 1.0));
    src.SetLoop(true);
    src.Play();
    const auto& played = AudioSystem::Played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].clip, "coinish");
    EXPECT_NEAR(played[0].time, 0.25, 1.0 / kRate);
    EXPECT_FLOAT_EQ(played[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(played[0].pitch, 1.2f);
    EXPECT_TRUE(played[0].oneShot);
    EXPECT_FALSE(played[0].loop);
    EXPECT_EQ(played[0].source, src.Id());
    EXPECT_EQ(played[1].clip, "song");
    EXPECT_NEAR(played[1].time, 0.5, 1.0 / kRate);
    EXPECT_TRUE(played[1].loop);
    EXPECT_FALSE(played[1].oneShot);
    // The clock follows the frame times exactly, fractions carried over.
    Run(1.0, 1.0 / 61.0);
    EXPECT_NEAR(AudioSystem::Clock(), 1.5, 1.5 / kRate);
    AudioSystem::ClearPlayed();
    EXPECT_TRUE(AudioSystem::Played().empty());
}

TEST_F(MixerTest, FullVoicePoolDropsNewSoundsSafely) {
    AudioSource src;
    auto c = Constant("c", 0.001f, 1.0);
    for (int i = 0; i < AudioMixer::kMaxVoices + 10; ++i) src.PlayOneShot(c);
    EXPECT_EQ(src.ActiveVoices(), AudioMixer::kMaxVoices);
    Run(1.2);
    EXPECT_EQ(src.ActiveVoices(), 0);
    src.PlayOneShot(c);  // slots are free again
    EXPECT_EQ(src.ActiveVoices(), 1);
}

TEST_F(MixerTest, PlayingClipOutlivesTheGameReferenceAndIsReleasedAfter) {
    AudioSource src;
    auto clip = Constant("temp", 0.2f, 0.2);
    std::weak_ptr<const engine::AudioClip> watch = clip;
    src.PlayOneShot(clip);
    clip.reset();
    Run(0.1);
    EXPECT_FALSE(watch.expired());  // still playing: the mixer holds it
    EXPECT_NEAR(At(Left(), 0.05), 0.2f, 1e-4);
    Run(0.2);
    EXPECT_TRUE(watch.expired());   // finished and collected
}

TEST_F(MixerTest, DestroyingASourceFadesOutItsVoices) {
    auto clip = Constant("dc", 0.5f, 2.0);
    {
        AudioSource src;
        src.PlayOneShot(clip);
        Run(0.1, 0.05);
    }
    Run(0.1, 0.05);
    auto l = Left();
    EXPECT_EQ(l.back(), 0.0f);
    EXPECT_LE(MaxStep(l, 200, l.size()), 0.5f / AudioMixer::kStopRampFrames * 1.01f);
    EXPECT_EQ(AudioSystem::Mixer()->ActiveVoices(), 0);
}

}  // namespace
