// The runner in the real game scene: dormant without its switches, and
// when switched on it plays on its own save file, deleted before the hub
// reads it, leaving the player's save alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Core/GameManager.h"
#include "Core/SaveData.h"
#include "Core/SaveSystem.h"
#include "DevTools/AutoPlayer.h"
#include "HeadlessGame.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {

constexpr int kMarkerTiles = 7;

class AutoPlayerSetup : public ::testing::Test {
protected:
    void TearDown() override {
        engine::CommandLine::Reset();
        game::AutoPlayer::HostHooks() = {};
        game::SaveSystem::SetFileName(game::SaveSystem::kDefaultFileName);
    }

    // A save from earlier play, recognisable by its bought tiles.
    static game::SaveData Marked() {
        game::SaveData s;
        s.tutorialStep = 6;
        s.boughtTiles = kMarkerTiles;
        return s;
    }
    // The player's save, and a stale runner save under `runnerFile`.
    void WriteSaves(test::HeadlessGame& g, const std::string& runnerFile) {
        g.WriteSaveFile(Marked(), g.WallClock());
        game::SaveSystem::SetFileName(runnerFile);
        g.WriteSaveFile(Marked(), g.WallClock());
        game::SaveSystem::SetFileName(game::SaveSystem::kDefaultFileName);
    }
    std::string PlayerSave(const test::HeadlessGame& g) const {
        return engine::Files::Join(g.DataDir(), game::SaveSystem::kDefaultFileName);
    }
};

TEST_F(AutoPlayerSetup, WithoutItsSwitchesTheRunnerStaysDormant) {
    for (std::vector<std::string> args : {std::vector<std::string>{"brinevale"},
                                          std::vector<std::string>{"brinevale", "-quick", "-shotdir", "x"}}) {
        SCOPED_TRACE(args.size());
        test::HeadlessGame g;
        WriteSaves(g, "autotest_save.json");
        engine::CommandLine::Set(args);
        g.Start();
        g.Step();
        auto* runner = g.Scene().FindObjectOfType<game::AutoPlayer>(true);
        ASSERT_NE(runner, nullptr);
        EXPECT_FALSE(runner->Enabled());
        EXPECT_FALSE(runner->active);
        EXPECT_EQ(game::SaveSystem::FileName(), game::SaveSystem::kDefaultFileName);
        // The player's game was loaded and nothing was deleted.
        EXPECT_EQ(g.Hub().Save().boughtTiles, kMarkerTiles);
        EXPECT_TRUE(engine::Files::Exists(engine::Files::Join(g.DataDir(), "autotest_save.json")));
    }
}

struct RunCase {
    const char* flag;
    const char* saveFile;
};

class AutoPlayerOwnSave : public AutoPlayerSetup, public ::testing::WithParamInterface<RunCase> {};

TEST_P(AutoPlayerOwnSave, IsDeletedBeforeTheHubLoadsAndThenUsed) {
    const RunCase& c = GetParam();
    test::HeadlessGame g;
    WriteSaves(g, c.saveFile);
    std::string shots = engine::Files::Join(g.DataDir(), "shots/run1");
    engine::CommandLine::Set({"brinevale", c.flag, "-shotdir", shots});
    engine::LogCapture log;
    g.Start();

    EXPECT_EQ(game::SaveSystem::FileName(), c.saveFile);
    // A new game: the stale runner save was gone when the hub read it.
    EXPECT_EQ(g.Hub().Save().boughtTiles, 0);
    EXPECT_FALSE(engine::Files::Exists(engine::Files::Join(g.DataDir(), c.saveFile)));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[AutoPlayer] screenshots -> " + shots));
    EXPECT_TRUE(std::filesystem::is_directory(shots));

    g.Step();
    g.Hub().SaveNow();
    game::SaveSystem::FinishWrites();
    EXPECT_TRUE(engine::Files::Exists(engine::Files::Join(g.DataDir(), c.saveFile)));
    // The player's own save is untouched.
    std::string text;
    ASSERT_TRUE(engine::Files::ReadAll(PlayerSave(g), text));
    game::SaveData player;
    ASSERT_TRUE(game::SaveSystem::Parse(text, player));
    EXPECT_EQ(player.boughtTiles, kMarkerTiles);
}

INSTANTIATE_TEST_SUITE_P(Runs, AutoPlayerOwnSave,
                         ::testing::Values(RunCase{"-autotest", "autotest_save.json"},
                                           RunCase{"-trailer", "trailer_save.json"},
                                           RunCase{"-stills", "trailer_save.json"}),
                         [](const ::testing::TestParamInfo<RunCase>& p) {
                             return std::string(p.param.flag + 1);
                         });

TEST_F(AutoPlayerSetup, DefaultShotFolderIsUnderTheDataFolder) {
    test::HeadlessGame g;
    engine::CommandLine::Set({"brinevale", "-autotest"});
    g.Start();
    auto* runner = g.Scene().FindObjectOfType<game::AutoPlayer>();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->shotDir, engine::Files::Join(g.DataDir(), "autotest"));
    EXPECT_TRUE(std::filesystem::is_directory(runner->shotDir));
}

// Screens that cannot be captured (the null renderer has no pixels) are
// stages that missed their goal: the tour still runs to its end and quits,
// but reports the failure instead of success.
TEST_F(AutoPlayerSetup, ATourWhoseShotsCannotBeWrittenEndsInFailure) {
    test::HeadlessGame g;
    int quits = 0;
    game::AutoPlayer::HostHooks().quit = [&quits] { ++quits; };
    engine::CommandLine::Set({"brinevale", "-autotest", "-quick"});
    engine::LogCapture log;
    g.Start();
    auto* runner = g.Scene().FindObjectOfType<game::AutoPlayer>();
    ASSERT_NE(runner, nullptr);
    EXPECT_TRUE(runner->quick);
    g.StepSeconds(2.0f);
    EXPECT_EQ(quits, 0);
    for (int i = 0; i < 1200 && quits == 0; ++i) g.StepSeconds(0.5f, 0.05f);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(g.Hub().RaftLevelIndex(), static_cast<int>(g.Hub().Config().levels.size()));
    EXPECT_EQ(runner->storyShotLimit, 80);
    EXPECT_GE(runner->shotIndex, 1);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "[AutoPlayer] finished OK"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[AutoPlayer] stage 'title' failed: screenshot title not written"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[AutoPlayer] finished with"));
    EXPECT_EQ(game::AutoPlayer::ExitStatus(), 1);
}

}  // namespace
