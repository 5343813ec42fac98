/*
 * Tests the sound library's table of roles and the audio manager's one-shots, music cross-fades,
 * loop, ambience and rain. The fixture puts an AudioManager in a scene, gives it generated tones,
 * and steps the clock, the scene and the audio system by hand, so a volume can be checked at an
 * exact moment of a fade. Results are read from the audio system's list of starts and from the
 * state of the manager's own sources. The clock, the tweens and the audio system are global, so
 * the fixture resets them both before and after a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Audio/AudioManager.h"
#include "Audio/SoundLibrary.h"
#include "Util/Tween.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {

using game::AudioManager;
using game::SoundLibrary;

// A quiet tone of `seconds` named `name`.
engine::AudioClipPtr Tone(const std::string& name, float seconds = 2.0f) {
    const int rate = engine::AudioClip::kDefaultSampleRate;
    std::vector<float> samples(static_cast<size_t>(seconds * rate));
    // The phase moves 0.05 radians per sample, so one cycle takes about 126 samples, and the peak
    // is 0.1.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.1f * std::sin(float(i) * 0.05f);
    return std::make_shared<engine::AudioClip>(name, 1, rate, std::move(samples));
}

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        game::Tween::KillAll();
        game::Tween::AdvanceAll(0, 0);
        engine::AudioSystem::Init(true);
        audio = scene.CreateObject("Audio")->AddComponent<AudioManager>();
        // Each clip carries the name of its field, because OneShots and Starts find clips by name
        // in the list of starts.
        audio->sounds.musicMain = Tone("musicMain");
        audio->sounds.musicBattle = Tone("musicBattle");
        audio->sounds.musicDeep = Tone("musicDeep");
        audio->sounds.ambienceOcean = Tone("ambienceOcean");
        audio->sounds.ambienceUnderwater = Tone("ambienceUnderwater");
        audio->sounds.ambienceRain = Tone("ambienceRain");
        audio->sounds.coin = Tone("coin", 0.3f);
        audio->sounds.reelLoop = Tone("reelLoop");
    }
    // The scene is cleared while the audio system is still up, so the manager's sources go before
    // the system they play through.
    void TearDown() override {
        scene.Clear();
        game::Tween::KillAll();
        game::Tween::AdvanceAll(0, 0);
        engine::AudioSystem::Shutdown();
        engine::Time::Reset();
    }
    // The order matters: the clock moves first so that the scene's tick sees the new time, and the
    // audio system runs last so that it picks up what the tick changed. dt is unscaled time; a
    // time scale set by a test does not shorten it for the fades.
    void Frame(float dt) {
        engine::Time::BeginFrame(dt);
        scene.Tick();
        engine::AudioSystem::Update(dt);
    }
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    // One-shot starts of a clip, in order, as the ids of the sources.
    static std::vector<uint64_t> OneShots(const std::string& clip) {
        std::vector<uint64_t> out;
        for (const auto& p : engine::AudioSystem::Played())
            if (p.oneShot && p.clip == clip) out.push_back(p.source);
        return out;
    }
    // Unlike OneShots this also counts starts that are not one-shots, which the music and loop
    // tests need to detect a restart.
    static int Starts(const std::string& clip) {
        int n = 0;
        for (const auto& p : engine::AudioSystem::Played())
            if (p.clip == clip) ++n;
        return n;
    }

    engine::Scene scene;
    // Owned by the scene; valid from SetUp until TearDown clears the scene.
    AudioManager* audio = nullptr;
};

// --- Library -----------------------------------------------------------------------

TEST(SoundLibraryTest, FillsEveryRoleFromTheBankAndMapsRelicQualities) {
    engine::SoundBank bank;
    // Naming each tone after its role lets the loop below prove that a field got its own clip and
    // not a neighbour's.
    for (const std::string& role : SoundLibrary::RoleNames()) bank.Add(role, Tone(role, 0.01f));
    SoundLibrary lib = SoundLibrary::FromBank(bank);
    // The count is pinned, so adding or removing a role means changing this number too.
    ASSERT_EQ(SoundLibrary::RoleNames().size(), 60u);
    for (const std::string& role : SoundLibrary::RoleNames()) {
        const SoundLibrary::Clip* field = lib.Field(role);
        ASSERT_NE(field, nullptr) << role;
        ASSERT_TRUE(*field) << role;
        EXPECT_EQ((*field)->Name(), role);
    }
    // An unknown name gives a null field pointer, which differs from a known role whose clip is
    // empty.
    EXPECT_EQ(lib.Field("nope"), nullptr);

    struct Case {
        game::RelicQuality q;
        const char* clip;
    };
    // The last case casts a raw 9, outside the four qualities named here, and expects the same
    // clip as Red.
    for (const Case& c : {Case{game::RelicQuality::Blue, "relicRare"}, Case{game::RelicQuality::Purple, "relicEpic"},
                          Case{game::RelicQuality::Gold, "relicLegend"}, Case{game::RelicQuality::Red, "relicMythic"},
                          Case{static_cast<game::RelicQuality>(9), "relicMythic"}})
        EXPECT_EQ(lib.RelicSound(c.q)->Name(), c.clip);
}

TEST(SoundLibraryTest, MissingRolesStayEmptyAndFallBack) {
    engine::SoundBank bank;
    bank.Add("coin", Tone("coin", 0.01f));
    SoundLibrary lib = SoundLibrary::FromBank(bank);
    EXPECT_FALSE(lib.Empty());
    EXPECT_FALSE(lib.musicFishing);
    // Or picks its first clip unless that is empty, and only then the second.
    EXPECT_EQ(SoundLibrary::Or(lib.musicFishing, lib.coin), lib.coin);
    EXPECT_EQ(SoundLibrary::Or(lib.coin, nullptr), lib.coin);
    EXPECT_TRUE(SoundLibrary::FromBank(engine::SoundBank()).Empty());
}

// --- One-shots ------------------------------------------------------------------------

TEST_F(AudioManagerTest, RepeatGuardDropsRestartsWithinTheInterval) {
    struct Case {
        float gap;
        int starts;
    };
    // The two gaps lie on either side of the guard: a repeat after 0.03 s is dropped, one after
    // 0.05 s starts.
    for (const Case& c : {Case{0.03f, 1}, Case{0.05f, 2}}) {
        SCOPED_TRACE(c.gap);
        engine::AudioSystem::ClearPlayed();
        Frame(1.0f);  // well past any earlier start of the clip
        // Read before playing, this is the voice the next start will use. The first case starts
        // once on voice 0; the second begins at voice 1 and also uses voice 2, so first + 1 never
        // wraps past the eight voices.
        const int first = audio->NextVoice();
        audio->Play(audio->sounds.coin);
        Frame(c.gap);
        audio->Play(audio->sounds.coin);
        std::vector<uint64_t> starts = OneShots("coin");
        ASSERT_EQ(static_cast<int>(starts.size()), c.starts);
        EXPECT_EQ(starts[0], audio->voices[static_cast<size_t>(first)].Id());
        if (c.starts == 2) {
            EXPECT_EQ(starts[1], audio->voices[static_cast<size_t>(first + 1)].Id());
        }
    }
}

TEST_F(AudioManagerTest, BurstOfOneClipInOneFrameStartsOnce) {
    for (int i = 0; i < 12; ++i) audio->Play(audio->sounds.coin);
    EXPECT_EQ(OneShots("coin").size(), 1u);
    // Dropped plays must not use up a voice: twelve calls move the index by one, not by twelve.
    EXPECT_EQ(audio->NextVoice(), 1);
}

TEST_F(AudioManagerTest, NinthOneShotReusesTheFirstVoiceWithoutCuttingIt) {
    ASSERT_EQ(audio->voices.size(), 8u);
    std::vector<engine::AudioClipPtr> clips;
    // Nine different clips are needed because the repeat guard works per clip and would drop
    // repeats of a single one within the same frame. At 2 seconds each they all still sound when
    // the voices are counted.
    for (int i = 0; i < 9; ++i) clips.push_back(Tone("shot" + std::to_string(i), 2.0f));
    for (const auto& c : clips) audio->Play(c);
    Frame(0.02f);
    EXPECT_EQ(audio->NextVoice(), 1);
    ASSERT_EQ(OneShots("shot8").size(), 1u);
    // Voices are handed out in turn: shot0 to shot7 take voices 0 to 7, and shot8 wraps round to
    // voice 0.
    EXPECT_EQ(OneShots("shot8")[0], audio->voices[0].Id());
    // Both the first and the ninth still sound on voice 0.
    EXPECT_EQ(audio->voices[0].ActiveVoices(), 2);
    for (size_t v = 1; v < 8; ++v) EXPECT_EQ(audio->voices[v].ActiveVoices(), 1) << v;
}

TEST_F(AudioManagerTest, PitchStaysWithinTheVariation) {
    for (int i = 0; i < 20; ++i) {
        audio->Play(audio->sounds.coin, 0.8f, 0.1f);
        // A gap of 0.05 s gets each play past the repeat guard.
        Frame(0.05f);
    }
    for (const auto& p : engine::AudioSystem::Played()) {
        EXPECT_GE(p.pitch, 0.9f - 1e-5f);
        EXPECT_LE(p.pitch, 1.1f + 1e-5f);
        EXPECT_NEAR(p.volume, 0.8f, 1e-5f);
    }
    // With no variation the pitch is 1. The frame before this call keeps the guard from dropping
    // it, so the last entry is this start.
    audio->Play(audio->sounds.coin, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(engine::AudioSystem::Played().back().pitch, 1.0f);
}

TEST_F(AudioManagerTest, AbsentClipsAndNoVoicesAreSkipped) {
    audio->Play(nullptr);
    audio->PlayLoop(nullptr);
    audio->PlayMusic(nullptr);
    EXPECT_EQ(audio->CurrentMusic(), nullptr);
    audio->voices.clear();
    audio->Play(audio->sounds.coin);
    EXPECT_TRUE(engine::AudioSystem::Played().empty());
}

// --- Music -------------------------------------------------------------------------------

TEST_F(AudioManagerTest, CrossFadeFollowsALinearCurveOnUnscaledTime) {
    audio->PlayMusic(audio->sounds.musicMain);
    EXPECT_EQ(audio->CurrentMusic(), &audio->musicA);
    EXPECT_FLOAT_EQ(audio->musicA.Volume(), 0.0f);
    // Slow motion must not slow the fade.
    engine::Time::SetTimeScale(0.05f);
    // A fade lasts 1.5 s and ends at 0.55, so each 0.15 s frame adds 0.055 and the tenth reaches
    // full volume. On scaled time a frame would count as only 0.0075 s.
    for (int i = 1; i <= 10; ++i) {
        Frame(0.15f);
        EXPECT_NEAR(audio->musicA.Volume(), 0.55f * (0.15f * i / 1.5f), 1e-4f) << i;
    }
    engine::Time::SetTimeScale(1.0f);

    audio->PlayMusic(audio->sounds.musicBattle);
    EXPECT_EQ(audio->CurrentMusic(), &audio->musicB);
    struct Step {
        float t;  // seconds into the fade
    };
    float t = 0;
    for (Step s : {Step{0.3f}, Step{0.75f}, Step{1.2f}}) {
        // t carries over between steps, which take 2, 3 and 3 frames. The small margin stops float
        // rounding from adding an extra frame.
        while (t + 1e-4f < s.t) {
            Frame(0.15f);
            t += 0.15f;
        }
        const float k = s.t / 1.5f;
        // At 0.3 s k is 0.2, so the new player is at 0.11 and the old one at 0.44; the two add up
        // to 0.55 throughout.
        EXPECT_NEAR(audio->musicB.Volume(), 0.55f * k, 1e-4f) << s.t;
        EXPECT_NEAR(audio->musicA.Volume(), 0.55f * (1 - k), 1e-4f) << s.t;
        EXPECT_TRUE(audio->musicA.IsPlaying());
    }
    // Eight frames have run, so three more bring the fade to 1.65 s, past its end, where the old
    // player is stopped.
    Frames(3, 0.15f);
    EXPECT_NEAR(audio->musicB.Volume(), 0.55f, 1e-5f);
    EXPECT_FALSE(audio->musicA.IsPlaying());
    EXPECT_TRUE(audio->musicB.IsPlaying());
}

TEST_F(AudioManagerTest, PlayMusicWithThePlayingClipDoesNothing) {
    audio->PlayMusic(audio->sounds.musicMain);
    Frames(12, 0.15f);
    const int starts = Starts("musicMain");
    // A needless second fade would show up as an extra tween even if the volume looked right.
    const size_t tweens = game::Tween::Active().size();
    audio->PlayMusic(audio->sounds.musicMain);
    EXPECT_EQ(audio->CurrentMusic(), &audio->musicA);
    EXPECT_EQ(game::Tween::Active().size(), tweens);
    Frame(0.15f);
    EXPECT_EQ(Starts("musicMain"), starts);
    EXPECT_NEAR(audio->musicA.Volume(), 0.55f, 1e-5f);
    EXPECT_FALSE(audio->musicB.IsPlaying());
}

TEST_F(AudioManagerTest, SwitchesWorkBeforeAnyMusicPlayed) {
    audio->SetMusicOn(false);
    audio->SetSfxOn(false);
    EXPECT_FALSE(audio->MusicOn());
    EXPECT_FALSE(audio->SfxOn());
    EXPECT_EQ(audio->CurrentMusic(), nullptr);
    // With music off PlayMusic still swaps players, at volume 0.
    audio->PlayMusic(audio->sounds.musicMain);
    Frames(12, 0.15f);
    EXPECT_EQ(audio->CurrentMusic(), &audio->musicA);
    EXPECT_TRUE(audio->musicA.IsPlaying());
    EXPECT_FLOAT_EQ(audio->musicA.Volume(), 0.0f);
    audio->SetMusicOn(true);
    // No frame runs in between: the switch sets the volume at once instead of fading.
    EXPECT_NEAR(audio->musicA.Volume(), 0.55f, 1e-6f);
}

TEST_F(AudioManagerTest, MusicOffMidFadeLeavesTheOldPlayerSilentUntilTheNextFade) {
    audio->PlayMusic(audio->sounds.musicMain);
    Frames(12, 0.15f);
    audio->PlayMusic(audio->sounds.musicBattle);
    // This is 0.6 s into the 1.5 s fade, with A at about 0.33 and B at about 0.22, so both players
    // are audible when the switch goes off.
    Frames(4, 0.15f);
    audio->SetMusicOn(false);
    EXPECT_FLOAT_EQ(audio->musicA.Volume(), 0.0f);
    EXPECT_FLOAT_EQ(audio->musicB.Volume(), 0.0f);
    // The fade is over: no more volume writes, and its end never stops A.
    Frames(20, 0.15f);
    EXPECT_FLOAT_EQ(audio->musicA.Volume(), 0.0f);
    EXPECT_FLOAT_EQ(audio->musicB.Volume(), 0.0f);
    EXPECT_TRUE(audio->musicA.IsPlaying());

    audio->SetMusicOn(true);
    // Only the current player gets its volume back; the one that was fading out stays at 0.
    EXPECT_NEAR(audio->musicB.Volume(), 0.55f, 1e-6f);
    EXPECT_FLOAT_EQ(audio->musicA.Volume(), 0.0f);
    // The next fade takes the silent player over and stops the current one.
    audio->PlayMusic(audio->sounds.musicDeep);
    EXPECT_EQ(audio->CurrentMusic(), &audio->musicA);
    EXPECT_EQ(audio->musicA.Clip(), audio->sounds.musicDeep);
    Frames(11, 0.15f);
    EXPECT_NEAR(audio->musicA.Volume(), 0.55f, 1e-5f);
    EXPECT_FALSE(audio->musicB.IsPlaying());
}

// --- Loop, ambience and rain -------------------------------------------------------------

TEST_F(AudioManagerTest, SoundOffSilencesTheLoopAndOnRestoresIt) {
    audio->PlayLoop(audio->sounds.reelLoop, 0.45f);
    EXPECT_TRUE(audio->loopSource.IsPlaying());
    EXPECT_FLOAT_EQ(audio->loopSource.Volume(), 0.45f);
    // Asking for the loop that already plays must not restart it, hence the single start.
    audio->PlayLoop(audio->sounds.reelLoop, 0.45f);
    EXPECT_EQ(Starts("reelLoop"), 1);

    audio->SetSfxOn(false);
    EXPECT_FLOAT_EQ(audio->loopSource.Volume(), 0.0f);
    // The loop is muted through its volume and keeps running, whereas a one-shot played with sound
    // off is not started at all.
    EXPECT_TRUE(audio->loopSource.IsPlaying());
    audio->Play(audio->sounds.coin);
    EXPECT_EQ(OneShots("coin").size(), 0u);
    audio->SetSfxOn(true);
    EXPECT_FLOAT_EQ(audio->loopSource.Volume(), 0.45f);

    audio->StopLoop();
    Frame(0.05f);
    EXPECT_FALSE(audio->loopSource.IsPlaying());
}

TEST_F(AudioManagerTest, AmbienceFollowsTheSoundSwitchAndDives) {
    audio->SetSfxOn(false);
    audio->PlayAmbience();
    EXPECT_TRUE(audio->ambience.IsPlaying());
    EXPECT_FLOAT_EQ(audio->ambience.Volume(), 0.0f);
    EXPECT_TRUE(audio->rain.IsPlaying());
    audio->SetSfxOn(true);
    EXPECT_NEAR(audio->ambience.Volume(), 0.35f, 1e-6f);

    // No frames run here, so the clip and the volume must change within the call. SetUnderwater
    // also switches the music, which this test never starts itself.
    audio->SetUnderwater(true);
    EXPECT_EQ(audio->ambience.Clip(), audio->sounds.ambienceUnderwater);
    EXPECT_TRUE(audio->ambience.IsPlaying());
    EXPECT_NEAR(audio->ambience.Volume(), 0.35f, 1e-6f);
    EXPECT_EQ(audio->CurrentMusic()->Clip(), audio->sounds.musicDeep);
    audio->SetUnderwater(false);
    EXPECT_EQ(audio->ambience.Clip(), audio->sounds.ambienceOcean);
    EXPECT_EQ(audio->CurrentMusic()->Clip(), audio->sounds.musicMain);
}

TEST_F(AudioManagerTest, RainEasesTowardsItsTargetAndFadesUnderwater) {
    audio->PlayAmbience();
    audio->rainTarget = 1.0f;
    // Up at 0.5 per second towards 0.6, on unscaled time.
    engine::Time::SetTimeScale(0.0f);
    // Each 0.1 s frame adds 0.05, so 0.6 is reached on frame 12; the last two frames check that
    // the volume stops there.
    for (int i = 1; i <= 14; ++i) {
        Frame(0.1f);
        EXPECT_NEAR(audio->rain.Volume(), std::min(0.05f * i, 0.6f), 1e-4f) << i;
    }
    engine::Time::SetTimeScale(1.0f);

    // Underwater: down to silence at the same pace even in a storm.
    audio->SetUnderwater(true);
    EXPECT_TRUE(audio->RainMuted());
    // Six frames take 0.3 off the 0.6. The next seven would take 0.35, so the volume has to stop
    // at 0 and not go below.
    Frames(6, 0.1f);
    EXPECT_NEAR(audio->rain.Volume(), 0.3f, 1e-4f);
    Frames(7, 0.1f);
    EXPECT_FLOAT_EQ(audio->rain.Volume(), 0.0f);
    audio->SetUnderwater(false);
    // rainTarget is still 1, so surfacing lets the rain rise again from 0, by 0.2 in four frames.
    Frames(4, 0.1f);
    EXPECT_NEAR(audio->rain.Volume(), 0.2f, 1e-4f);

    // Sound off silences it too; a lighter storm settles lower.
    audio->SetSfxOn(false);
    Frames(10, 0.1f);
    EXPECT_FLOAT_EQ(audio->rain.Volume(), 0.0f);
    audio->SetSfxOn(true);
    // Half rain settles at half of 0.6, reached after six of the twenty frames.
    audio->SetRain(0.5f);
    Frames(20, 0.1f);
    EXPECT_NEAR(audio->rain.Volume(), 0.3f, 1e-4f);
}

TEST_F(AudioManagerTest, DuckPausesAllAudio) {
    audio->Duck(true);
    EXPECT_TRUE(engine::AudioSystem::Paused());
    audio->Duck(false);
    EXPECT_FALSE(engine::AudioSystem::Paused());
}

}  // namespace
