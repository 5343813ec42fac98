// AudioSource state and the AudioSystem lifecycle: play position, clip
// changes, looping flags, calls before Init, and the SDL device fallback.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "AudioTestUtil.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace {

using audiotest::AudioFixture;
using audiotest::Constant;
using audiotest::kRate;
using engine::AudioSource;
using engine::AudioSystem;

using SourceTest = AudioFixture;

// Both clips last 0.5 s, so one stretch of running takes the plain voice past its end and the loop
// past its wrap. The checks straddle 0.5 s, at 0.4 s and 0.6 s.
TEST_F(SourceTest, NonLoopingClipEndsAndLoopingClipKeepsPlaying) {
    AudioSource once, loop;
    once.SetClip(Constant("once", 0.1f, 0.5));
    loop.SetClip(Constant("loop", 0.1f, 0.5));
    loop.SetLoop(true);
    once.Play();
    loop.Play();
    EXPECT_TRUE(once.IsPlaying());  // at once, before any audio is mixed
    Run(0.4);
    EXPECT_TRUE(once.IsPlaying());
    Run(0.2);
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_TRUE(loop.IsPlaying());
    // 0.6 s played less one 0.5 s pass leaves 0.1 s, so Time is a position within the clip, not
    // the total time played.
    EXPECT_NEAR(loop.Time(), 0.1f, 0.002f);  // wrapped
    loop.SetLoop(false);                     // lets the current pass finish
    Run(0.5);
    EXPECT_FALSE(loop.IsPlaying());
}

TEST_F(SourceTest, TimeCanBeReadAndSet) {
    AudioSource src;
    src.SetClip(Constant("c", 0.1f, 2.0));
    src.SetTime(0.5f);  // while stopped: where the next Play starts
    EXPECT_FLOAT_EQ(src.Time(), 0.5f);
    src.Play();
    Run(0.25);
    EXPECT_NEAR(src.Time(), 0.75f, 0.001f);
    // An exact match is possible because Run(0.25) is 15 updates of 1/60 s, which add to the 0.5 s
    // start without losing a frame.
    EXPECT_EQ(src.TimeSamples(), int64_t(0.75 * kRate));
    src.SetTime(1.5f);  // while playing: jumps
    EXPECT_NEAR(src.Time(), 1.5f, 0.001f);
    Run(0.25);
    EXPECT_NEAR(src.Time(), 1.75f, 0.001f);
    // The clip is 2 s long and does not loop, so a position clamped to its end leaves nothing to
    // play and the next mix finishes the voice.
    src.SetTime(99.0f);  // clamped to the clip
    Run(0.1);
    EXPECT_FALSE(src.IsPlaying());
    src.Play();  // a fresh Play starts from the beginning again
    EXPECT_NEAR(src.Time(), 0.0f, 0.001f);
}

TEST_F(SourceTest, PlayRestartsAndNewClipStopsTheOld) {
    AudioSource src;
    src.SetClip(Constant("first", 0.1f, 2.0));
    src.Play();
    Run(0.5);
    // Play without a Stop first replaces the running voice: the position reads 0.1 s afterwards,
    // not 0.6 s.
    src.Play();
    Run(0.1);
    EXPECT_NEAR(src.Time(), 0.1f, 0.002f);
    src.SetClip(Constant("second", 0.2f, 2.0));
    EXPECT_FALSE(src.IsPlaying());
    src.Play();
    // Long enough for the first clip's stop ramp to finish. If that voice were still sounding, the
    // last sample would be 0.1 + 0.2 = 0.3.
    Run(0.2);
    EXPECT_NEAR(Left().back(), 0.2f, 1e-4);  // only the new clip sounds
    EXPECT_EQ(AudioSystem::Played().back().clip, "second");
}

TEST_F(SourceTest, StopAlsoEndsOneShots) {
    AudioSource src;
    src.PlayOneShot(Constant("a", 0.1f, 2.0));
    src.SetClip(Constant("b", 0.1f, 2.0));
    src.Play();
    Run(0.1);
    EXPECT_EQ(src.ActiveVoices(), 2);
    src.Stop();
    // Stop ramps voices down instead of cutting them, so some audio must be mixed before the count
    // and the output reach zero.
    Run(0.1);
    EXPECT_EQ(src.ActiveVoices(), 0);
    EXPECT_EQ(Left().back(), 0.0f);
}

TEST_F(SourceTest, BadValuesAreClampedAndNullClipsIgnored) {
    AudioSource src;
    src.SetVolume(3.0f);
    EXPECT_FLOAT_EQ(src.Volume(), 1.0f);
    src.SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(src.Volume(), 0.0f);
    src.SetVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(src.Volume(), 0.0f);
    src.SetPitch(-2.0f);
    EXPECT_FLOAT_EQ(src.Pitch(), 0.0f);
    // The pitch is 0 at this point, so reading 1 afterwards shows that NaN selects normal speed
    // and does not keep the previous value.
    src.SetPitch(std::nanf(""));
    EXPECT_FLOAT_EQ(src.Pitch(), 1.0f);
    src.Play();  // no clip
    src.PlayOneShot(nullptr);
    EXPECT_FALSE(src.IsPlaying());
    EXPECT_EQ(src.ActiveVoices(), 0);
    EXPECT_TRUE(AudioSystem::Played().empty());
}

// Uses no fixture, so it shuts audio down itself. Every call must then be harmless, and the
// queries must report an empty record and a clock at zero.
TEST(AudioSystemLifecycle, SourcesAreSilentNoOpsWithoutAudio) {
    AudioSystem::Shutdown();
    AudioSource src;
    src.SetClip(Constant("c", 0.1f, 1.0));
    src.Play();
    src.PlayOneShot(Constant("d", 0.1f, 1.0));
    EXPECT_FALSE(src.IsPlaying());
    EXPECT_EQ(src.ActiveVoices(), 0);
    AudioSystem::Update(0.016f);
    AudioSystem::SetPaused(true);
    AudioSystem::SetPaused(false);
    EXPECT_TRUE(AudioSystem::Played().empty());
    EXPECT_EQ(AudioSystem::Clock(), 0.0);
}

// Both values are set while no mixer exists, so AudioSystem has to hold them itself and hand them
// to the mixer that Init creates.
TEST(AudioSystemLifecycle, PauseAndMasterVolumeCarryAcrossInit) {
    AudioSystem::SetPaused(true);
    AudioSystem::SetMasterVolume(0.3f);
    AudioSystem::Init(true);
    EXPECT_TRUE(AudioSystem::Mixer()->Paused());
    EXPECT_FLOAT_EQ(AudioSystem::Mixer()->MasterVolume(), 0.3f);
    // These settings carry into the next Init, so the defaults are put back for later tests.
    AudioSystem::SetPaused(false);
    AudioSystem::SetMasterVolume(1.0f);
    AudioSystem::Shutdown();
}

TEST(AudioSystemLifecycle, UnavailableSdlAudioFallsBackToTheNullDevice) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer getenv returned. After this, old only tells
    // whether the variable was set at all.
    std::string saved = old ? old : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        engine::LogCapture log;
        AudioSystem::Init(false);
        EXPECT_TRUE(AudioSystem::IsInitialized());
        EXPECT_TRUE(AudioSystem::IsHeadless());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Audio"));
    }
    AudioSystem::Shutdown();
    if (old) ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else ::unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioSystemLifecycle, SdlDummyDriverPullsAudioFromTheMixer) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    std::string saved = old ? old : "";
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioSystem::Init(false);
    if (AudioSystem::IsHeadless()) {
        AudioSystem::Shutdown();
        GTEST_SKIP() << "SDL dummy audio driver is not available here";
    }
    AudioSource src;
    src.SetClip(Constant("c", 0.1f, 1.0));
    // Looping keeps the source playing however long the wait below takes, even beyond the 1 s
    // clip.
    src.SetLoop(true);
    src.Play();
    // The callback runs on SDL's thread at its own pace; wait (bounded) for it.
    for (int i = 0; i < 200 && AudioSystem::Clock() <= 0.05; ++i) {
        // At most 200 sleeps of 10 ms, so about 2 s before the clock check below fails.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        AudioSystem::Update(0.01f);
    }
    EXPECT_GT(AudioSystem::Clock(), 0.05);
    EXPECT_TRUE(src.IsPlaying());
    EXPECT_GT(src.Time(), 0.0f);
    AudioSystem::Shutdown();
    if (old) ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace

namespace {

// Destroying a source stops its voices, so a move must hand the voice over and leave the old
// object with nothing to stop.
TEST_F(SourceTest, SourcesCanLiveInAGrowingVectorAndKeepPlaying) {
    std::vector<AudioSource> voices;
    voices.emplace_back();
    voices[0].SetClip(Constant("held", 0.1f, 1.0));
    voices[0].Play();
    for (int i = 0; i < 16; ++i) voices.emplace_back();  // reallocates: sources move
    EXPECT_TRUE(voices[0].IsPlaying());
    Run(0.2);
    EXPECT_NEAR(voices[0].Time(), 0.2f, 0.002f);
    voices[0].SetVolume(0.5f);
    Run(0.2);
    // Clip level 0.1 times volume 0.5, read after the volume glide has settled. It also shows that
    // the moved source still controls its voice.
    EXPECT_NEAR(Left().back(), 0.05f, 1e-4);
    // Erasing the front move-assigns each later source down one slot and destroys the last. The
    // playing source is therefore overwritten, not destroyed, and the assignment itself has to
    // stop its voice.
    voices.erase(voices.begin());  // the moved-into slots still stop cleanly
    Run(0.1);
    EXPECT_EQ(AudioSystem::Mixer()->ActiveVoices(), 0);
}

}  // namespace
