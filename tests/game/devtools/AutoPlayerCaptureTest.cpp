// What the runner writes: numbered screenshots, trailer frame sequences
// that number on across clips, the frame folder clean-up, and the helpers
// for pressing buttons and finding objects.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DevTools/AutoPlayer.h"
#include "HeadlessGame.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/ImageRGBA.h"
#include "engine/ui/Button.h"

namespace {

namespace fs = std::filesystem;

// Exercises game::AutoPlayer directly, without any command-line switches. The static helpers are
// checked by value, while Shot and Rec hand back tasks that move on only as the headless game is
// stepped, so each test starts a task, steps, and then looks at files, counters and log lines. The
// fixture swaps the runner's capture hook for a fake that notes its calls and succeeds or fails by
// fail_. The clip tests call PrepareFrameFolder before Rec, because that call settles frameDir.
TEST(AutoPlayerNames, ShotsFramesAndClipLengths) {
    struct ShotCase {
        int index;
        const char* name;
        const char* file;
    };
    // Two digits is a minimum width, not a limit: 9 becomes "09" but 100 keeps all three digits.
    for (const ShotCase& c : {ShotCase{1, "title", "01_title.png"}, ShotCase{9, "ch1_01", "09_ch1_01.png"},
                              ShotCase{42, "shop_rods", "42_shop_rods.png"}, ShotCase{100, "city", "100_city.png"}})
        EXPECT_EQ(game::AutoPlayer::ShotFileName(c.index, c.name), c.file);

    EXPECT_EQ(game::AutoPlayer::FrameFileName(0), "f_00000.jpg");
    EXPECT_EQ(game::AutoPlayer::FrameFileName(107), "f_00107.jpg");
    // Past five digits the number widens instead of being cut, so frame names stay unique.
    EXPECT_EQ(game::AutoPlayer::FrameFileName(123456), "f_123456.jpg");

    // Clips count 30 frames to the second: 3.6 s gives 108 and 2.8 s gives 84.
    struct ClipCase {
        double seconds;
        int frames;
    };
    // Halves round to even: 0.25 s is 7.5 frames, 0.75 s is 22.5.
    for (const ClipCase& c : {ClipCase{3.6, 108}, ClipCase{2.8, 84}, ClipCase{3.4, 102}, ClipCase{0.25, 8},
                              ClipCase{0.75, 22}, ClipCase{0, 0}})
        EXPECT_EQ(game::AutoPlayer::ClipFrames(c.seconds), c.frames) << c.seconds;
}

// A dormant runner in a small scene, with a screen grabber that hands out
// a 4×2 picture (or fails when told to).
class AutoPlayerCapture : public ::testing::Test {
protected:
    void SetUp() override {
        test::HeadlessGame::Options o;
        o.hubOnly = true;
        game_ = std::make_unique<test::HeadlessGame>(o);
        game_->Start();
        runner_ = game_->Scene().CreateObject("Runner")->AddComponent<game::AutoPlayer>();
        // This fixture passes no switches, so the shot folder is chosen and created by hand.
        runner_->shotDir = engine::Files::Join(game_->DataDir(), "shots");
        fs::create_directories(runner_->shotDir);
        runner_->capture = [this](engine::ImageRGBA& img, int superSize, std::string* error) {
            // Noted before the failure check, so failed grabs are counted too.
            lastSuperSize_ = superSize;
            ++captures_;
            if (fail_) {
                if (error) *error = "no frame";
                return false;
            }
            // The size follows superSize: 2 gives an 8×4 picture, which is 8 * 4 * 4 = 128 bytes
            // of RGBA.
            img.width = 4 * superSize;
            img.height = 2 * superSize;
            img.rgba.assign(static_cast<size_t>(img.width) * img.height * 4, 200);
            return true;
        };
    }
    // Destroys the scene, and with it the runner whose capture hook points back at this fixture,
    // while the fixture's counters still exist. runner_ must not be used after this.
    void TearDown() override { game_.reset(); }

    // Full path of a file in the shot folder. Unlike the runner's own Shot, it takes a finished
    // file name and captures nothing.
    std::string Shot(const std::string& file) const { return engine::Files::Join(runner_->shotDir, file); }

    std::unique_ptr<test::HeadlessGame> game_;
    // Owned by its game object in the scene, so it is valid only while game_ lives.
    game::AutoPlayer* runner_ = nullptr;
    bool fail_ = false;
    int captures_ = 0;
    int lastSuperSize_ = 0;
};

TEST_F(AutoPlayerCapture, ShotsAreNumberedFromOneAndLogged) {
    engine::LogCapture log;
    engine::Task<> first = runner_->Shot("title");
    // Shot cannot finish within the call itself; the task needs frames to run.
    EXPECT_FALSE(first.IsDone());
    game_->Step(4);
    ASSERT_TRUE(first.IsDone());
    EXPECT_TRUE(fs::exists(Shot("01_title.png")));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[AutoPlayer] shot " + Shot("01_title.png")));
    EXPECT_EQ(lastSuperSize_, 1);

    // The index is raised before the file is named, so starting from 99 gives shot 100, just as a
    // fresh runner starts with 01.
    runner_->shotIndex = 99;
    engine::Task<> hundredth = runner_->Shot("city");
    game_->Step(4);
    EXPECT_TRUE(hundredth.IsDone());
    EXPECT_EQ(runner_->shotIndex, 100);
    EXPECT_TRUE(fs::exists(Shot("100_city.png")));
}

TEST_F(AutoPlayerCapture, AFailedCaptureIsReportedAndWritesNothing) {
    fail_ = true;
    engine::LogCapture log;
    engine::Task<> t = runner_->Shot("title");
    game_->Step(4);
    EXPECT_TRUE(t.IsDone());
    // A failed shot still uses up its number, so later shots keep the numbers they would have had.
    EXPECT_EQ(runner_->shotIndex, 1);
    EXPECT_FALSE(fs::exists(Shot("01_title.png")));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not written: no frame"));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "[AutoPlayer] shot "));
}

TEST_F(AutoPlayerCapture, FrameFolderLosesOnlyOldFramesAndClipsNumberOn) {
    std::string frames = engine::Files::Join(runner_->shotDir, "frames");
    fs::create_directories(frames);
    // Two names fit the frame pattern and two do not. f_00999 lies far beyond the frames recorded
    // below, so it can only go by its name, not by being overwritten.
    for (const char* old : {"f_00000.jpg", "f_00999.jpg", "still_sea.png", "notes.txt"})
        ASSERT_TRUE(engine::Files::WriteAtomic(engine::Files::Join(frames, old), "old"));
    // A screenshot one level up, to show that the clean-up stays inside the frame folder.
    ASSERT_TRUE(engine::Files::WriteAtomic(Shot("01_title.png"), "old"));

    runner_->PrepareFrameFolder();
    EXPECT_EQ(runner_->frameDir, frames);
    EXPECT_FALSE(fs::exists(engine::Files::Join(frames, "f_00000.jpg")));
    EXPECT_FALSE(fs::exists(engine::Files::Join(frames, "f_00999.jpg")));
    EXPECT_TRUE(fs::exists(engine::Files::Join(frames, "still_sea.png")));
    EXPECT_TRUE(fs::exists(engine::Files::Join(frames, "notes.txt")));
    EXPECT_TRUE(fs::exists(Shot("01_title.png")));

    // Nothing is written while no clip records.
    game_->Step(5);
    EXPECT_EQ(captures_, 0);

    engine::LogCapture log;
    engine::Task<> a = runner_->Rec("open", 0.1);  // 3 frames
    // More steps than the clip has frames: if recording ran on, the next clip would not start at
    // frame 3.
    game_->Step(10);
    ASSERT_TRUE(a.IsDone());
    engine::Task<> b = runner_->Rec("sail", 3.4);  // 102 frames
    game_->Step(110);
    ASSERT_TRUE(b.IsDone());
    EXPECT_FALSE(runner_->recording);
    // Holds the next free number, not the last one written: 3 + 102 = 105 frames, numbered 0 to
    // 104.
    EXPECT_EQ(runner_->frameIndex, 105);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[Trailer] open: frames 0-2"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[Trailer] sail: frames 3-104"));
    EXPECT_TRUE(fs::exists(engine::Files::Join(frames, "f_00000.jpg")));
    EXPECT_TRUE(fs::exists(engine::Files::Join(frames, "f_00104.jpg")));
    EXPECT_FALSE(fs::exists(engine::Files::Join(frames, "f_00105.jpg")));
    // Real JPEG data, not the placeholder text.
    std::string head;
    // The first frame of the second clip.
    ASSERT_TRUE(engine::Files::ReadAll(engine::Files::Join(frames, "f_00003.jpg"), head));
    ASSERT_GE(head.size(), 2u);
    // JPEG data starts with the bytes FF D8. The cast is needed because a signed char would hold
    // FF as -1 and never equal 0xFF.
    EXPECT_EQ(static_cast<unsigned char>(head[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(head[1]), 0xD8);
}

TEST_F(AutoPlayerCapture, AClipEndsOnTimeEvenWhenFramesCannotBeGrabbed) {
    fail_ = true;
    runner_->PrepareFrameFolder();
    engine::Task<> clip = runner_->Rec("dark", 0.2);
    game_->Step(10);
    EXPECT_TRUE(clip.IsDone());
    // 0.2 s is 6 frames. The index moves on even when a grab fails, which is what lets the clip
    // end on time.
    EXPECT_EQ(runner_->frameIndex, 6);
}

TEST_F(AutoPlayerCapture, StillsModeTakesOneDoubleSizedStillPerClip) {
    runner_->stills = true;
    runner_->PrepareFrameFolder();
    engine::LogCapture log;
    engine::Task<> clip = runner_->Rec("harbor", 1.0);
    // Runs past the 1.0 s clip length, so the task has time to finish.
    game_->StepSeconds(1.5f);
    EXPECT_TRUE(clip.IsDone());
    // The still is named after its clip and takes no number from the frame sequence.
    EXPECT_EQ(runner_->frameIndex, 0);
    EXPECT_EQ(lastSuperSize_, 2);
    EXPECT_TRUE(fs::exists(engine::Files::Join(runner_->frameDir, "still_harbor.png")));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[Trailer] still harbor"));
}

TEST_F(AutoPlayerCapture, PressClicksEvenADisabledButtonAndFindDeepSearchesTheSubtree) {
    engine::Scene& scene = game_->Scene();
    engine::GameObject* root = scene.CreateObject("Panel");
    engine::GameObject* tabs = scene.CreateObject("Tabs", &root->transform());
    engine::GameObject* tab0 = scene.CreateObject("Tab0", &tabs->transform());
    engine::GameObject* tab1 = scene.CreateObject("Tab1", &tabs->transform());
    scene.CreateObject("Tab1", &root->transform());  // later in depth-first order
    auto* button = tab1->AddComponent<engine::Button>();
    int clicks = 0;
    button->OnClick().AddListener([&clicks] { ++clicks; });
    button->SetInteractable(false);

    game::AutoPlayer::Press(button);
    // A button without listeners and a null button must both be harmless, so the count stays at
    // the one click from Tab1.
    game::AutoPlayer::Press(tab0->AddComponent<engine::Button>());
    game::AutoPlayer::Press(nullptr);
    EXPECT_EQ(clicks, 1);

    // The search includes the starting transform itself.
    EXPECT_EQ(game::AutoPlayer::FindDeep(&root->transform(), "Panel"), &root->transform());
    // The nested Tab1 wins over the one directly under the root, which a breadth-first search
    // would have found first.
    EXPECT_EQ(game::AutoPlayer::FindDeep(&root->transform(), "Tab1"), &tab1->transform());
    // Names are compared with case.
    EXPECT_EQ(game::AutoPlayer::FindDeep(&root->transform(), "tab1"), nullptr);
    EXPECT_EQ(game::AutoPlayer::FindDeep(nullptr, "Tab1"), nullptr);
}

}  // namespace
