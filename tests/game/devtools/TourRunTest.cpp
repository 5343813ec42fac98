// The screenshot tours played whole in the headless game scene, with a
// screen grabber that records what the scene showed: every stage reaches
// its goal (the run exits 0 and logs no error), every named screenshot is
// taken, and the game ends in the state the tour built.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Core/AchievementManager.h"
#include "Core/ExpeditionManager.h"
#include "Core/GameManager.h"
#include "Core/Inventory.h"
#include "Core/SaveData.h"
#include "Core/SaveSystem.h"
#include "Data/GameConfig.h"
#include "DevTools/AutoPlayer.h"
#include "Diving/DiveController.h"
#include "HeadlessGame.h"
#include "Raft/RaftGrid.h"
#include "Relics/RelicManager.h"
#include "Survivors/SurvivorManager.h"
#include "TourExpectations.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/ImageRGBA.h"

namespace {

class TourRun : public ::testing::Test {
protected:
    void TearDown() override {
        engine::CommandLine::Reset();
        game::AutoPlayer::HostHooks() = {};
        game::SaveSystem::SetFileName(game::SaveSystem::kDefaultFileName);
    }

    // Plays the tour with `args` until the runner quits (bounded), keeping
    // the scene for the checks.
    void Play(std::vector<std::string> args, bool watchPrologue,
              std::function<void(game::GameConfig&)> changeContent = {}) {
        game::AutoPlayer::HostHooks().quit = [this] { quit_ = true; };
        test::HeadlessGame::Options o;
        o.watchPrologue = watchPrologue;
        o.afterBuild = [changeContent](engine::Scene& scene) {
            if (changeContent) changeContent(scene.FindObjectOfType<game::GameManager>(true)->config);
            auto* runner = scene.FindObjectOfType<game::AutoPlayer>(true);
            ASSERT_NE(runner, nullptr);
            runner->capture = [](engine::ImageRGBA& img, int superSize, std::string*) {
                img.width = 4 * superSize;
                img.height = 2 * superSize;
                img.rgba.assign(static_cast<size_t>(img.width) * img.height * 4, 120);
                return true;
            };
        };
        game_ = std::make_unique<test::HeadlessGame>(o);
        shots_ = engine::Files::Join(game_->DataDir(), "shots");
        args.insert(args.begin(), "brinevale");
        args.push_back("-shotdir");
        args.push_back(shots_);
        engine::CommandLine::Set(args);
        game_->Start();
        // Frames of 1/30 s: every wait of the tour is real time on the
        // fixture's virtual clock, so this runs as fast as the scene steps.
        for (int i = 0; i < 60 * 30 * 20 && !quit_; ++i) game_->Step(1, 1.0f / 30.0f);
        runner_ = game_->Scene().FindObjectOfType<game::AutoPlayer>(true);
    }

    std::vector<std::string> ShotsOnDisk() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(shots_))
            if (e.path().extension() == ".png") names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    void ExpectEveryShot(const std::vector<std::string>& expected) {
        ASSERT_NE(runner_, nullptr);
        const std::vector<std::string>& taken = runner_->ShotNames();
        for (const std::string& name : expected)
            EXPECT_NE(std::find(taken.begin(), taken.end(), name), taken.end()) << "no screenshot " << name;
        EXPECT_EQ(ShotsOnDisk().size(), taken.size());
    }

    game::GameManager& Hub() { return game_->Hub(); }

    std::unique_ptr<test::HeadlessGame> game_;
    game::AutoPlayer* runner_ = nullptr;
    std::string shots_;
    bool quit_ = false;
};

// The late game both tours end in (the expansion tour's outcome).
void ExpectExpansionOutcome(game::GameManager& hub) {
    game::RaftGrid& raft = *hub.Raft();
    EXPECT_EQ(hub.RaftLevelIndex(), static_cast<int>(hub.Config().levels.size())) << "raft level";
    EXPECT_GT(hub.Save().boughtTiles, 0) << "tiles bought";
    EXPECT_GT(raft.TilesOnFloor(1), 0) << "plates on storey 1";
    EXPECT_GT(raft.TilesOnFloor(2), 0) << "plates on storey 2";
    EXPECT_TRUE(raft.HasBuilding("apartment"));
    EXPECT_TRUE(raft.HasBuilding("kitchen"));
    EXPECT_TRUE(raft.HasBuilding("harbor"));
    EXPECT_GE(hub.Survivors()->Count(), 6) << "survivors rescued";
    EXPECT_FALSE(hub.Inventory().Fish().empty()) << "a fish caught and stored";
    EXPECT_TRUE(hub.Expeditions()->Running().empty()) << "the expedition came back";
    EXPECT_GT(hub.Achievements()->DoneCount(), 0);
    int claimed = 0;
    for (const auto& a : hub.Achievements()->All()) claimed += hub.Achievements()->IsClaimed(&a) ? 1 : 0;
    EXPECT_GT(claimed, 0) << "achievements claimed";
}

TEST_F(TourRun, QuickTourReachesEveryGoal) {
    engine::LogCapture log;
    Play({"-autotest", "-quick"}, false);
    ASSERT_TRUE(quit_) << "the quick tour did not end";
    EXPECT_EQ(game::AutoPlayer::ExitStatus(), 0);
    EXPECT_TRUE(runner_->FailedStages().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[AutoPlayer] finished OK"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    ExpectEveryShot(test::QuickTourShots());
    ExpectExpansionOutcome(Hub());
    for (const char* chapter : {"ch1", "ch2"})
        EXPECT_NE(std::find(Hub().Save().storySeen.begin(), Hub().Save().storySeen.end(), chapter),
                  Hub().Save().storySeen.end())
            << chapter << " played";
}

// Content the tour counts on but the catalogues lack: the stages that need
// it say so by name, the tour still goes to its end, and the run fails.
TEST_F(TourRun, MissingContentFailsTheStagesThatNeedIt) {
    engine::LogCapture log;
    auto drop = [](auto& list, const std::string& id) {
        list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& d) { return d && d->id == id; }),
                   list.end());
    };
    Play({"-autotest", "-quick"}, false, [&drop](game::GameConfig& c) {
        drop(c.buildings, "recycler");
        drop(c.regions, "coral_isles");
    });
    ASSERT_TRUE(quit_) << "the quick tour did not end";
    EXPECT_EQ(game::AutoPlayer::ExitStatus(), 1);
    EXPECT_EQ(runner_->FailedStages(), (std::vector<std::string>{"first buildings", "expedition"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[AutoPlayer] missing building recycler"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[AutoPlayer] stage 'expedition' failed: missing region coral_isles"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[AutoPlayer] finished with 2 failed stage(s): first buildings, expedition"));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "[AutoPlayer] finished OK"));
    // The stages after the failures still ran.
    ExpectEveryShot(test::QuickTourShots());
}

TEST_F(TourRun, FullTourReachesEveryGoal) {
    engine::LogCapture log;
    Play({"-autotest"}, true);
    ASSERT_TRUE(quit_) << "the full tour did not end";
    EXPECT_EQ(game::AutoPlayer::ExitStatus(), 0);
    EXPECT_TRUE(runner_->FailedStages().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[AutoPlayer] finished OK"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    ExpectEveryShot(test::FullTourShots());
    ExpectExpansionOutcome(Hub());
    EXPECT_GT(Hub().Relics()->OwnedCount(), 0) << "relics";
    EXPECT_GT(Hub().Save().dives, 0) << "a dive finished";
}

}  // namespace
