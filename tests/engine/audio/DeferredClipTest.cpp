// Clips whose samples come later: 16-bit storage, waiting and making on
// demand, and the mixer playing a clip that was not ready when it started.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <thread>

#include "AudioTestUtil.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

namespace {

using audiotest::AudioFixture;
using audiotest::kRate;
using engine::AudioClip;
using engine::AudioSource;

TEST(AudioClip, FloatSamplesAreRoundedToSixteenBits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    AudioClip c("q", 1, kRate, std::vector<float>{0.0f, 0.5f, -0.25f, 1.5f, -2.0f, nan, 1e-6f});
    ASSERT_EQ(c.Frames(), 7);
    const int16_t want[] = {0, 16384, -8192, 32767, -32767, 0, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(c.Data()[i], want[i]) << i;
    EXPECT_NEAR(c.Sample(1, 0), 0.5f, 1.0f / 32767);
    EXPECT_FLOAT_EQ(c.Peak(), 1.0f);
    EXPECT_EQ(c.Bytes(), 14u);
}

TEST(AudioClip, StereoDropsAPartialFrame) {
    AudioClip c("s", 2, kRate, std::vector<float>{0.1f, 0.2f, 0.3f});
    EXPECT_EQ(c.Frames(), 1);
    EXPECT_EQ(c.SampleCount(), 2u);
    EXPECT_NEAR(c.Sample(0, 1), 0.2f, 1e-4);
    EXPECT_EQ(c.Sample(5, 0), 0.0f);
}

TEST(AudioClip, DeferredClipIsMadeOnDemandWhenRead) {
    std::shared_ptr<AudioClip> clip;
    int demanded = 0;
    clip = AudioClip::Deferred(
        "later", kRate,
        [&] {
            ++demanded;
            clip->Fill(1, std::vector<int16_t>(480, 1000));
        },
        {});
    EXPECT_FALSE(clip->Ready());
    EXPECT_EQ(clip->Name(), "later");
    EXPECT_EQ(clip->SampleRate(), kRate);  // known without waiting
    EXPECT_EQ(demanded, 0);
    EXPECT_EQ(clip->Frames(), 480);  // reading makes it
    EXPECT_EQ(demanded, 1);
    EXPECT_TRUE(clip->Ready());
    EXPECT_FALSE(clip->Fill(1, std::vector<int16_t>(10, 0)));  // once only
    EXPECT_EQ(clip->Frames(), 480);
}

TEST(AudioClip, ReadingWaitsForAClipAnotherThreadIsMaking) {
    auto clip = AudioClip::Deferred("slow", kRate, {}, {});
    std::thread maker([clip] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        clip->Fill(2, std::vector<int16_t>(96, 7));
    });
    EXPECT_EQ(clip->Channels(), 2);  // blocks until filled
    EXPECT_EQ(clip->Frames(), 48);
    maker.join();
}

TEST(AudioClip, AClipFilledEmptyEndsEveryWait) {
    auto clip = AudioClip::Deferred("gone", kRate, {}, {});
    clip->FillEmpty();
    EXPECT_TRUE(clip->Ready());
    EXPECT_EQ(clip->Frames(), 0);
    EXPECT_EQ(clip->Peak(), 0.0f);
}

using DeferredMixTest = AudioFixture;

// A clip asked for before it exists: the voice waits silently, asks for the
// clip once, and plays it from the start when it arrives.
TEST_F(DeferredMixTest, AVoiceStartedBeforeItsClipIsReadyPlaysItFromTheStart) {
    int requests = 0;
    auto clip = AudioClip::Deferred("late", kRate, {}, [&] { ++requests; });
    AudioSource src;
    src.PlayOneShot(clip);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(src.ActiveVoices(), 1);
    ASSERT_FALSE(engine::AudioSystem::Played().empty());
    EXPECT_EQ(engine::AudioSystem::Played().back().clip, "late");
    Run(0.2, 0.05);
    auto before = Left();
    EXPECT_EQ(SoundingFrames(before), 0u);
    EXPECT_EQ(src.ActiveVoices(), 1);  // still waiting, not dropped

    clip->Fill(1, std::vector<int16_t>(size_t(0.3 * kRate), 16384));
    Run(0.5, 0.05);
    auto l = Left();
    EXPECT_NEAR(At(l, 0.35), 0.5f, 1e-3);   // 0.15 s into the clip
    EXPECT_NEAR(At(l, 0.55), 0.0f, 1e-6);   // whole 0.3 s played, then done
    EXPECT_NEAR(double(SoundingFrames(l)), 0.3 * kRate, 2.0);
    EXPECT_EQ(src.ActiveVoices(), 0);
}

TEST_F(DeferredMixTest, StoppingAWaitingVoiceEndsItAndAnEmptyClipNeverSounds) {
    auto a = AudioClip::Deferred("a", kRate, {}, {});
    auto b = AudioClip::Deferred("b", kRate, {}, {});
    AudioSource sa, sb;
    sa.SetClip(a);
    sa.SetLoop(true);
    sa.Play();
    sb.PlayOneShot(b);
    Run(0.1, 0.05);
    EXPECT_TRUE(sa.IsPlaying());
    sa.Stop();
    b->FillEmpty();
    Run(0.1, 0.05);
    a->Fill(1, std::vector<int16_t>(kRate, 10000));
    Run(0.2, 0.05);
    EXPECT_EQ(sa.ActiveVoices(), 0);
    EXPECT_EQ(sb.ActiveVoices(), 0);
    EXPECT_EQ(SoundingFrames(Left()), 0u);
}

TEST_F(DeferredMixTest, ATimeSetBeforeTheClipIsReadyIsKeptAndBroughtIntoTheClip) {
    auto clip = AudioClip::Deferred("loop", kRate, {}, {});
    AudioSource src;
    src.SetClip(clip);
    src.SetLoop(true);
    src.Play();
    src.SetTime(1.25f);  // the clip turns out 1 s long: a loop wraps to 0.25 s
    std::vector<int16_t> ramp(kRate);
    for (int i = 0; i < kRate; ++i) ramp[size_t(i)] = int16_t(i * 32000 / kRate);
    clip->Fill(1, ramp);
    Run(0.05, 0.05);
    EXPECT_NEAR(src.Time(), 0.30f, 0.01f);
}

}  // namespace
