// A whole trailer run in the game scene with a fake screen grabber and
// short clips: the frames number on without gaps across the nine clips,
// game time is fixed only while a clip records, and the run quits at its
// end; a stills run writes one still per clip and no frames, each taken
// while the scene shows what its clip is about.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Core/GameManager.h"
#include "Core/SaveSystem.h"
#include "Diving/DiveController.h"
#include "Fishing/FishingController.h"
#include "Raft/RaftGrid.h"
#include "Story/StoryManager.h"
#include "DevTools/AutoPlayer.h"
#include "HeadlessGame.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/ImageRGBA.h"

namespace {

namespace fs = std::filesystem;

class TrailerRun : public ::testing::Test {
protected:
    void TearDown() override {
        engine::CommandLine::Reset();
        game::AutoPlayer::HostHooks() = {};
        game::SaveSystem::SetFileName(game::SaveSystem::kDefaultFileName);
    }
};

// What the scene showed when a picture was taken.
struct SceneAtCapture {
    bool diving = false;
    bool seated = false;
    bool cutscene = false;
    int highestStorey = 0;
    int buildings = 0;
};

struct RunResult {
    bool quit = false;
    std::vector<SceneAtCapture> captures;
    std::vector<int> rates;
    std::vector<std::string> jpgs;
    std::vector<std::string> pngs;
    std::string frameDir;
};

// Runs the game with `modeSwitch` until the runner quits (bounded).
// Capture the log before calling.
RunResult RunTrailer(const std::string& modeSwitch) {
    RunResult r;
    bool& quit = r.quit;
    std::vector<int>& rates = r.rates;
    std::vector<SceneAtCapture>& captures = r.captures;
    game::AutoPlayer::HostHooks().quit = [&quit] { quit = true; };
    game::AutoPlayer::HostHooks().captureFrameRate = [&rates](int fps) { rates.push_back(fps); };

    test::HeadlessGame::Options o;
    o.watchPrologue = true;
    o.afterBuild = [&captures](engine::Scene& scene) {
        auto* runner = scene.FindObjectOfType<game::AutoPlayer>(true);
        ASSERT_NE(runner, nullptr);
        runner->clipSecondsOverride = 0.1;  // 3 frames a clip
        runner->stagingWaitScale = 0.0;
        runner->capture = [&captures](engine::ImageRGBA& img, int superSize, std::string*) {
            game::GameManager* hub = game::GameManager::I();
            SceneAtCapture c;
            c.diving = hub->Dive()->Active();
            c.seated = hub->Fishing()->Seated();
            c.cutscene = hub->Story()->Playing();
            c.highestStorey = hub->Raft()->HighestLayer();
            c.buildings = static_cast<int>(hub->Raft()->Buildings().size());
            captures.push_back(c);
            img.width = 4 * superSize;
            img.height = 2 * superSize;
            img.rgba.assign(static_cast<size_t>(img.width) * img.height * 4, 90);
            return true;
        };
    };
    test::HeadlessGame g(o);
    r.frameDir = engine::Files::Join(g.DataDir(), "frames");
    engine::CommandLine::Set({"brinevale", modeSwitch, "-framedir", r.frameDir});
    g.Start();
    for (int i = 0; i < 20000 && !quit; ++i) g.Step();
    for (const auto& e : fs::directory_iterator(r.frameDir)) {
        if (e.path().extension() == ".jpg") r.jpgs.push_back(e.path().filename().string());
        if (e.path().extension() == ".png") r.pngs.push_back(e.path().filename().string());
    }
    std::sort(r.jpgs.begin(), r.jpgs.end());
    std::sort(r.pngs.begin(), r.pngs.end());
    game::AutoPlayer::HostHooks() = {};
    return r;
}

TEST_F(TrailerRun, NineShortClipsNumberOnAndTheRunQuits) {
    engine::LogCapture log;
    RunResult r = RunTrailer("-trailer");
    ASSERT_TRUE(r.quit) << "the trailer run did not end";
    const std::string& frames = r.frameDir;
    const std::vector<int>& rates = r.rates;
    const std::vector<std::string>& names = r.jpgs;

    const int perClip = game::AutoPlayer::ClipFrames(0.1);
    const int total = perClip * static_cast<int>(game::AutoPlayer::TrailerClips().size());
    EXPECT_TRUE(r.pngs.empty());
    ASSERT_EQ(static_cast<int>(names.size()), total);
    for (int i = 0; i < total; ++i) EXPECT_EQ(names[static_cast<size_t>(i)], game::AutoPlayer::FrameFileName(i));

    // Fixed 30 fps while each clip records, free time in between.
    std::vector<int> expected;
    for (size_t i = 0; i < game::AutoPlayer::TrailerClips().size(); ++i) {
        expected.push_back(game::AutoPlayer::Fps);
        expected.push_back(0);
    }
    EXPECT_EQ(rates, expected);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                             "[Trailer] done: " + std::to_string(total) + " frames -> " + frames));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "[Trailer] dive did not start"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[AutoPlayer] finished OK"));
    EXPECT_EQ(game::AutoPlayer::ExitStatus(), 0);
}

TEST_F(TrailerRun, StillsModeWritesOneStillPerClipAndNoFrames) {
    engine::LogCapture log;
    RunResult r = RunTrailer("-stills");
    ASSERT_TRUE(r.quit) << "the stills run did not end";
    EXPECT_TRUE(r.jpgs.empty());
    std::vector<std::string> expected;
    for (const auto& c : game::AutoPlayer::TrailerClips()) expected.push_back(std::string("still_") + c.name + ".png");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(r.pngs, expected);
    // Game time keeps its normal rate in stills mode.
    EXPECT_TRUE(r.rates.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[Trailer] done: 0 frames -> " + r.frameDir));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

    // One capture per clip, in clip order, each of its own scene.
    ASSERT_EQ(r.captures.size(), 9u);
    EXPECT_TRUE(r.captures[0].cutscene) << "s1_flood: the prologue";
    EXPECT_TRUE(r.captures[4].diving) << "s5_dive: under water";
    EXPECT_FALSE(r.captures[4].seated);
    EXPECT_TRUE(r.captures[5].seated) << "s6_fish: fishing from a seat";
    EXPECT_FALSE(r.captures[5].diving);
    EXPECT_GE(r.captures[6].highestStorey, 2) << "s7_city: upper storeys";
    EXPECT_GT(r.captures[6].buildings, r.captures[2].buildings);
    EXPECT_TRUE(r.captures[7].cutscene) << "s8_abyss: the cutscene";
}

TEST(TrailerClips, NineClipsOfNineHundredFrames) {
    const auto& clips = game::AutoPlayer::TrailerClips();
    ASSERT_EQ(clips.size(), 9u);
    EXPECT_STREQ(clips.front().name, "s1_flood");
    EXPECT_STREQ(clips.back().name, "s9_title");
    int total = 0;
    for (const auto& c : clips) total += game::AutoPlayer::ClipFrames(c.seconds);
    EXPECT_EQ(total, 900);
}

}  // namespace
