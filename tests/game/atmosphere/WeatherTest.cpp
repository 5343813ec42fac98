// The weather in the headless game scene: when storms come and go, the
// intensity ramp and what it drives (waves, lighting, rain, spawn rate),
// thunder on scaled time, and the effect of levels without storms and of
// cutscenes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AtmosphereScene.h"
#include "Audio/AudioManager.h"
#include "Core/AchievementManager.h"
#include "Ocean/OceanWaves.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

namespace test {
namespace {

using game::WeatherDirector;

// Runs the weather director frame by frame in a headless scene and checks both its own state and
// what other systems take from it. A test begins play, lets time pass or starts a storm by hand,
// and then reads timers and intensity. The scene's UI recorder, the achievement counter and the
// list of played sounds show how the storm was announced, survived and heard. The helpers pick out
// storm entries by title, message or clip name, since other systems write to the same lists.
class WeatherTest : public AtmosphereScene {
protected:
    // The time scale is global, so a test that slowed or froze time would hand it on to the next
    // one. It is put back before the scene goes down.
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        AtmosphereScene::TearDown();
    }
    // Storm banners shown (other systems show banners of their own).
    int Banners() const {
        int n = 0;
        for (const auto& b : ui->banners) n += b.title == WeatherDirector::kStormTitle ? 1 : 0;
        return n;
    }
    const RecordingUI::Banner* LastStormBanner() const {
        // Goes from newest to oldest, so the first match is the latest storm banner. The pointer
        // leads into the recorded list: read it before more banners come in.
        for (auto it = ui->banners.rbegin(); it != ui->banners.rend(); ++it)
            if (it->title == WeatherDirector::kStormTitle) return &*it;
        return nullptr;
    }
    int StormOverToasts() const {
        int n = 0;
        for (const auto& t : ui->toasts) n += t.message == WeatherDirector::kStormOverToast ? 1 : 0;
        return n;
    }
    double StormsSurvived() { return Hub().Achievements()->Value(game::AchStat::StormsSurvived); }
    int ThunderSounds() const {
        int n = 0;
        // Counts from the last ClearPlayed on, so a test that compares exact numbers clears the
        // list before its storm.
        for (const auto& p : engine::AudioSystem::Played()) n += p.clip == "thunder" ? 1 : 0;
        return n;
    }
};

TEST_F(WeatherTest, FirstStormComesAfterTheDelayAndIsAnnounced) {
    Begin();
    ASSERT_FALSE(Hub().Save().seenStorm);
    // Coarse steps keep 99 seconds cheap. Their rounding adds up, hence the wider tolerance on the
    // timer.
    StepSeconds(99.0f, 0.1f);
    EXPECT_FALSE(weather->Stormy());
    EXPECT_NEAR(weather->Timer(), 1.0f, 0.05f);
    EXPECT_EQ(Banners(), 0);

    float t = 99.0f;
    // The last second goes by single frames to catch the moment closely. The limit of 101 s ends
    // the loop if no storm ever comes.
    while (!weather->Stormy() && t < 101.0f) {
        Step();
        t += kDt;
    }
    ASSERT_TRUE(weather->Stormy());
    EXPECT_NEAR(t, 100.0f, 1.5f * kDt) << "100 s of play";
    // Read on the frame the storm began, so nothing has been taken off the timer yet.
    EXPECT_FLOAT_EQ(weather->StormTimer(), weather->stormDuration);
    EXPECT_FLOAT_EQ(weather->ThunderTimer(), WeatherDirector::kFirstThunder);
    // Fatal on failure, because the pointer fetched next would be null without a storm banner.
    ASSERT_EQ(Banners(), 1);
    const RecordingUI::Banner* b = LastStormBanner();
    EXPECT_EQ(b->title, "风暴来袭！");
    EXPECT_EQ(b->subtitle, "大量物资正在漂来\n抓紧时间疯狂捞取！");
    EXPECT_EQ(b->style, game::BannerStyle::Storm);
    EXPECT_TRUE(Hub().Save().seenStorm);

    // Starting again while one runs changes nothing.
    weather->StartStorm();
    EXPECT_EQ(Banners(), 1);

    // The flag reaches the file with the next save point.
    Hub().SaveNow();
    auto saved = game_->ReadSaveFile();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->seenStorm);
}

TEST_F(WeatherTest, StormLastsItsDurationThenTheNextComesWithinTheInterval) {
    Begin();
    weather->StartStorm();
    // The two steps bracket the 35 s duration: still stormy at 34.9 s, over at 35.1 s.
    StepSeconds(34.9f);
    EXPECT_TRUE(weather->Stormy());
    StepSeconds(0.2f);
    EXPECT_FALSE(weather->Stormy());
    EXPECT_EQ(StormOverToasts(), 1);
    EXPECT_EQ(ui->toasts.back().message, "风暴过去了，天空放晴");
    EXPECT_FLOAT_EQ(ui->toasts.back().duration, 2.0f);
    EXPECT_DOUBLE_EQ(StormsSurvived(), 1.0);
    // The new wait lies between 200 and 300 s. The storm ends inside the last 0.2 s of stepping,
    // so that much of the wait may already have run.
    EXPECT_GE(weather->Timer(), 200.0f - 0.2f);
    EXPECT_LE(weather->Timer(), 300.0f);

    // The second storm is announced too.
    const float next = weather->Timer();
    // Goes a little past the end so that rounding cannot leave the countdown just above zero.
    StepSeconds(next + 0.1f, 0.1f);
    EXPECT_TRUE(weather->Stormy());
    EXPECT_EQ(Banners(), 2);
}

TEST_F(WeatherTest, ThunderComesTwoSecondsInThenEveryTenToEighteen) {
    Begin({.storms = true, .loadSounds = true});
    engine::AudioSystem::ClearPlayed();
    weather->StartStorm();
    // Frame by frame, noting when each clap comes (the thunder timer jumps up).
    std::vector<float> claps;
    float t = 0, last = weather->ThunderTimer();
    // A storm lasts 35 s, so the 40 s limit matters only if it fails to end.
    while (weather->Stormy() && t < 40.0f) {
        Step();
        t += kDt;
        if (weather->ThunderTimer() > last) {
            claps.push_back(t);
            // Flash and shake are read on the frame of the clap itself, before they can fade.
            if (claps.size() == 1) {
                EXPECT_GT(lighting->flash, 0.9f) << "the lighting flashes";
                EXPECT_GT(ctl->ShakeStrength(), 0.1f) << "the camera shakes";
            }
        }
        // Updated on every frame, clap or not, so the comparison sees one frame's change. A
        // running timer only falls, and a rise means it was set anew.
        last = weather->ThunderTimer();
    }
    // Two claps fit into every 35 s storm: the first at 2 s, the second at 20 s at the latest.
    ASSERT_GE(claps.size(), 2u);
    EXPECT_NEAR(claps[0], 2.0f, 1.5f * kDt);
    for (size_t i = 1; i < claps.size(); ++i) {
        const float gap = claps[i] - claps[i - 1];
        // Each clap is timed to the frame only, so the gap between two may be off by about a frame
        // either way.
        EXPECT_GE(gap, 10.0f - 1.5f * kDt) << "clap " << i;
        EXPECT_LE(gap, 18.0f + 1.5f * kDt) << "clap " << i;
    }
    EXPECT_EQ(ThunderSounds(), static_cast<int>(claps.size()));
    const auto& played = engine::AudioSystem::Played();
    for (const auto& p : played)
        if (p.clip == "thunder") {
            EXPECT_NEAR(p.pitch, 1.0f, 0.1f + 1e-4f);
        }
}

TEST_F(WeatherTest, TimersRunOnScaledTimeAndTheRampOnUnscaledTime) {
    Begin();
    weather->StartStorm();
    engine::Time::SetTimeScale(0.5f);
    // Two real seconds at half speed take one second off the scaled timers, 2 to 1 for thunder and
    // 35 to 34 for the storm. The ramp gets the full two of its four seconds.
    StepSeconds(2.0f);
    EXPECT_NEAR(weather->ThunderTimer(), 1.0f, 0.02f) << "two real seconds are one of storm time";
    EXPECT_NEAR(weather->StormTimer(), 34.0f, 0.02f);
    EXPECT_NEAR(weather->Intensity(), 0.5f, 0.01f) << "the ramp does not slow down";

    // Frozen time (hit-stop) holds the storm.
    engine::Time::SetTimeScale(0.0f);
    // With the two seconds before, this passes the four of the ramp, so the intensity is full
    // although the storm timer has not moved.
    StepSeconds(3.0f);
    EXPECT_NEAR(weather->StormTimer(), 34.0f, 0.02f);
    EXPECT_FLOAT_EQ(weather->Intensity(), 1.0f);
}

TEST_F(WeatherTest, IntensityRampsOverFourSecondsAndDrivesWavesLightRainAndSpawns) {
    Begin();
    engine::ParticleSystem* rain = weather->Rain();
    ASSERT_NE(rain, nullptr) << "the camera's rain";
    EXPECT_FALSE(rain->IsPlaying());
    EXPECT_FLOAT_EQ(game::OceanWaves::Scale(), 1.0f);
    EXPECT_FLOAT_EQ(weather->SpawnMultiplier(), 1.0f);

    weather->StartStorm();
    StepSeconds(2.0f);
    EXPECT_NEAR(weather->Intensity(), 0.5f, 0.01f);
    EXPECT_TRUE(rain->IsPlaying());
    StepSeconds(2.0f);
    EXPECT_NEAR(weather->Intensity(), 1.0f, 1e-5f);
    Step();  // the float sum of 240 frame steps lands a hair short of 4 s
    EXPECT_FLOAT_EQ(weather->Intensity(), 1.0f);
    // At intensity 1 every driven value stands at its storm end: waves go from 1 to 2.1 and the
    // spawn rate from 1 to 3.5.
    EXPECT_FLOAT_EQ(game::OceanWaves::Scale(), 2.1f);
    EXPECT_FLOAT_EQ(weather->SpawnMultiplier(), 3.5f);
    EXPECT_FLOAT_EQ(lighting->storm, 1.0f);
    EXPECT_FLOAT_EQ(Hub().Audio()->rainTarget, 1.0f);
    EXPECT_FLOAT_EQ(rain->rateOverTime, 900.0f);
    EXPECT_GT(rain->ParticleCount(), 100);

    // After the end the intensity falls back over four seconds and the rain
    // stops once it is down to 0.01.
    weather->EndStorm();
    bool stoppedAbove = false, playingBelow = false;
    // Four seconds at 60 frames each, plus two frames for rounding. The flags gather what happened
    // over the whole fall, so a mismatch is reported once and not for every frame.
    for (int i = 0; i < 4 * 60 + 2; ++i) {
        Step();
        const float k = weather->Intensity();
        if (k > WeatherDirector::kRainThreshold && !rain->IsPlaying()) stoppedAbove = true;
        if (k <= WeatherDirector::kRainThreshold && rain->IsPlaying()) playingBelow = true;
    }
    EXPECT_FALSE(stoppedAbove);
    EXPECT_FALSE(playingBelow);
    EXPECT_FLOAT_EQ(weather->Intensity(), 0.0f);
    EXPECT_FLOAT_EQ(game::OceanWaves::Scale(), 1.0f);
    EXPECT_FLOAT_EQ(lighting->storm, 0.0f);
    EXPECT_FALSE(rain->IsPlaying());
    // Stopping the rain ends only the emission. Drops already in the air need this time to run
    // out.
    StepSeconds(1.5f);
    EXPECT_EQ(rain->ParticleCount(), 0) << "live drops fall out";
}

TEST_F(WeatherTest, LevelsWithoutStormsHoldTheCountdownAndEndARunningStorm) {
    Begin({.storms = false});
    const float start = weather->Timer();
    // Longer than the 100 s a first storm takes, so a countdown that ran here would have brought
    // one.
    StepSeconds(150.0f, 0.1f);
    EXPECT_FALSE(weather->Stormy());
    EXPECT_FLOAT_EQ(weather->Timer(), start) << "the countdown waits";

    // Reaching a level with storms starts the countdown where it stood.
    for (auto& level : Hub().config.levels) level.storms = true;
    StepSeconds(50.0f, 0.1f);
    EXPECT_NEAR(weather->Timer(), start - 50.0f, 0.05f);

    // A storm running where storms stop being allowed ends at once and
    // counts as survived.
    weather->StartStorm();
    // A frame with storms still allowed shows that the storm keeps going by itself; only the
    // change of the flag ends it.
    Step();
    ASSERT_TRUE(weather->Stormy());
    for (auto& level : Hub().config.levels) level.storms = false;
    Step();
    EXPECT_FALSE(weather->Stormy());
    EXPECT_EQ(StormOverToasts(), 1);
    EXPECT_DOUBLE_EQ(StormsSurvived(), 1.0);
}

TEST_F(WeatherTest, CutsceneEndsTheStormAndItsMoodSetsTheIntensityFast) {
    Begin();
    weather->StartStorm();
    // Slightly over the four seconds of the ramp, as an exact sum of frame steps can fall just
    // short.
    StepSeconds(4.1f);
    ASSERT_FLOAT_EQ(weather->Intensity(), 1.0f);

    bool playing = true;
    game::CutsceneMood mood = game::CutsceneMood::Day;
    // Both hooks read the locals by reference, so the test steers the cutscene by plain
    // assignment. The locals must outlive the last step.
    weather->cutscenePlaying = [&playing] { return playing; };
    weather->cutsceneMood = [&mood] { return mood; };
    Step();
    EXPECT_FALSE(weather->Stormy()) << "ends at once";
    EXPECT_EQ(StormOverToasts(), 1);
    EXPECT_DOUBLE_EQ(StormsSurvived(), 1.0);
    // The storm's end has already set the next wait. It is kept to show that the cutscene holds
    // it.
    const float calm = weather->Timer();

    // A Day shot calms the sea in 0.8 s, a Storm shot makes it stormy as fast.
    StepSeconds(0.8f);
    EXPECT_FLOAT_EQ(weather->Intensity(), 0.0f);
    mood = game::CutsceneMood::Storm;
    // Half of the 0.8 s ramp gives 0.5. The next 0.45 s go just past its end and give 1.
    StepSeconds(0.4f);
    EXPECT_NEAR(weather->Intensity(), 0.5f, 0.03f);
    StepSeconds(0.45f);
    EXPECT_NEAR(weather->Intensity(), 1.0f, 1e-5f);
    EXPECT_FALSE(weather->Stormy()) << "a storm shot is only a look";
    EXPECT_FLOAT_EQ(weather->Timer(), calm) << "no countdown during the cutscene";

    // After the cutscene the look goes with the usual ramp.
    playing = false;
    // Two of the usual four seconds bring the intensity from 1 down to 0.5, and the countdown runs
    // again.
    StepSeconds(2.0f);
    EXPECT_NEAR(weather->Intensity(), 0.5f, 0.01f);
    EXPECT_LT(weather->Timer(), calm);
}

TEST_F(WeatherTest, NothingRunsBeforeGameplayBegins) {
    HeadlessGame::Options o;
    // Storms are allowed on all levels, so the levels cannot be what holds the weather back.
    o.afterBuild = [](engine::Scene& s) {
        if (auto* hub = s.FindObjectOfType<game::GameManager>(true))
            for (auto& level : hub->config.levels) level.storms = true;
    };
    game_ = std::make_unique<HeadlessGame>(o);
    game_->Start();
    // Past the 100 s delay, though play has not begun, so the timer must still show its full
    // starting value.
    game_->StepSeconds(120.0f, 0.1f);
    auto* w = game_->Scene().FindObjectOfType<WeatherDirector>();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(game_->Hub().Started());
    EXPECT_FALSE(w->Stormy());
    EXPECT_FLOAT_EQ(w->Timer(), w->firstStormDelay);
}

}  // namespace
}  // namespace test
