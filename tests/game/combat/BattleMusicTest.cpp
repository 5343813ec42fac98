// The battle music in the full game scene: whoever else puts the main theme
// back (leaving the fishing seat, the end of a cutscene) while a storm blows
// or a pirate ship is afloat, the director's battle theme returns.

#include <gtest/gtest.h>

#include <memory>

#include "Audio/AudioManager.h"
#include "Combat/Enemy.h"
#include "Combat/EnemyDirector.h"
#include "Core/GameManager.h"
#include "Core/SaveData.h"
#include "Core/TutorialController.h"
#include "Core/WeatherDirector.h"
#include "Fishing/FishingController.h"
#include "HeadlessGame.h"
#include "Raft/RaftGrid.h"
#include "Story/CutsceneDefinition.h"
#include "Story/CutsceneShot.h"
#include "Story/StoryChapter.h"
#include "Story/StoryManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"

namespace test {
namespace {

// Runs the whole game from a prepared save with real sound clips. Each test starts a battle, lets
// something else take over the music, and then compares the playing clip with the battle theme.
class BattleMusic : public ::testing::Test {
protected:
    void SetUp() override {
        // Input is global and outlives a test, so it is cleared both before the game is built and
        // after it is gone.
        engine::Input::Reset();
        HeadlessGame::Options o;
        // Without loaded clips the themes would be null and could not be told apart.
        o.loadSounds = true;
        g = std::make_unique<HeadlessGame>(o);
        game::SaveData s;
        // A 5 × 5 raft, so (2, 0), where the fishing test sits down, is an edge cell.
        for (int x = -2; x <= 2; ++x)
            for (int y = -2; y <= 2; ++y) s.tiles.push_back({x, y});
        s.raftLevel = 7;  // fishing unlocked, storms and pirates about
        s.tutorialStep = 6;
        s.storySeen = {"prologue"};
        // The save has to be on disk before Start, dated 10 seconds before the game's clock.
        g->WriteSaveFile(s, g->WallClock() - 10);
        g->Start();
        g->Step();
        g->Hub().BeginGame();
        g->Step();
        if (auto* t = g->Hub().Tutorial()) t->SkipForTest();
        audio = g->Hub().Audio();
        // A failed ASSERT in SetUp keeps the test body from running, so the tests may use audio
        // and both clips unchecked.
        ASSERT_NE(audio, nullptr);
        ASSERT_TRUE(audio->sounds.musicMain && audio->sounds.musicBattle);
        // If both themes were the same clip, the comparisons could not notice the wrong one
        // playing.
        ASSERT_NE(audio->sounds.musicMain, audio->sounds.musicBattle);
    }
    void TearDown() override {
        g.reset();
        engine::Input::Reset();
    }

    // The clip of the music player the last cross-fade went to.
    engine::AudioClipPtr Music() const {
        // Null when there is no current player; since the themes are known not to be null, such a
        // comparison fails rather than passes.
        const engine::AudioSource* cur = audio->CurrentMusic();
        return cur ? cur->Clip() : nullptr;
    }

    std::unique_ptr<HeadlessGame> g;
    // Borrowed from the hub, so it is valid only until TearDown destroys the game.
    game::AudioManager* audio = nullptr;
};

TEST_F(BattleMusic, LeavingTheFishingSeatInAStormBringsTheBattleThemeBack) {
    game::WeatherDirector* weather = g->Hub().Weather();
    ASSERT_NE(weather, nullptr);
    weather->StartStorm();
    g->Step(2);
    // The battle theme must be on before anyone sits down, or its return later would prove
    // nothing.
    ASSERT_EQ(Music(), audio->sounds.musicBattle);

    game::FishingController& f = *g->Hub().Fishing();
    f.BeginChoosing();
    f.SitAt(g->Hub().Raft()->GetTile({2, 0}));
    ASSERT_EQ(f.Current(), game::FishingController::State::Ready);
    g->StepSeconds(1.0f);
    // The fishing clip is optional; without it only the return of the battle theme is checked.
    if (audio->sounds.musicFishing) {
        EXPECT_EQ(Music(), audio->sounds.musicFishing);
    }

    f.Exit();
    g->StepSeconds(0.5f);
    // A storm that had ended in the meantime would make the main theme the right one, so this is
    // settled before the music is compared.
    ASSERT_TRUE(weather->Stormy());
    EXPECT_EQ(Music(), audio->sounds.musicBattle) << "the storm still blows";
    ASSERT_NE(g->Hub().Enemies(), nullptr);
    EXPECT_TRUE(g->Hub().Enemies()->BattleMusic());
}

TEST_F(BattleMusic, TheEndOfACutsceneWithAShipAfloatBringsTheBattleThemeBack) {
    game::EnemyDirector* director = g->Hub().Enemies();
    ASSERT_NE(director, nullptr);
    ASSERT_NE(director->SpawnPirate(), nullptr);
    g->Step(2);
    ASSERT_EQ(Music(), audio->sounds.musicBattle);

    // A chapter built by hand with a single shot of one second, which keeps the test independent
    // of the game's own story data.
    game::StoryChapter chapter;
    chapter.id = "battle_music_test";
    chapter.cutscene = game::CutsceneDefinition{};
    chapter.cutscene->id = chapter.id;
    chapter.cutscene->music = "musicStory";
    game::CutsceneShot shot;
    shot.stage = "raft_small";
    shot.duration = 1.0f;
    shot.text = "远处传来号角声。";
    chapter.cutscene->shots = {shot};
    game::StoryManager* story = g->Hub().Story();
    ASSERT_NE(story, nullptr);
    story->Play(chapter, {});
    g->Step(5);
    ASSERT_TRUE(story->Playing());
    if (audio->sounds.musicStory) {
        EXPECT_EQ(Music(), audio->sounds.musicStory) << "the cutscene's own music";
    }
    // Waits for at most 30 simulated seconds, about 1800 frames, so that a cutscene that never
    // ends fails the next check instead of hanging the test.
    for (float t = 0; t < 30 && story->Playing(); t += 1.0f / 60.0f) g->Step();
    ASSERT_FALSE(story->Playing());
    g->StepSeconds(0.5f);
    // The ship must have survived the cutscene, otherwise there would be no battle to return to.
    ASSERT_TRUE(director->AnyPirate());
    EXPECT_EQ(Music(), audio->sounds.musicBattle) << "the ship is still afloat";

    // Once the ship is gone and no storm blows, the main theme follows.
    for (game::Enemy* e : director->Active()) e->Damage(1e6f, e->transform().Position());
    // Leaves the director time to notice that the battle is over and change the theme.
    g->StepSeconds(0.5f);
    EXPECT_FALSE(director->AnyPirate());
    EXPECT_EQ(Music(), audio->sounds.musicMain);
}

}  // namespace
}  // namespace test
