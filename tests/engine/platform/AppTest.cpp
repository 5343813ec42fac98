// The frame loop: phase and hook order, the frame limit, pause and quit,
// teardown; and the player binary's demo screenshot under the offscreen
// driver.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/platform/Display.h"
#include "engine/platform/OffscreenGL.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"

using namespace engine;

namespace {

// Steps the application loop and checks the order of its events, its pause and quit rules and its
// teardown. Components and hooks append words to one shared log, reached through this pointer,
// which the fixture sets before a test body and clears after it. Most tests run headless; the
// focus test needs a window and is skipped where none can be made. The player tests are built only
// when the binary's path is defined, and judge a child process by its exit code and the picture it
// leaves.
std::vector<std::string>* g_log = nullptr;

class Recorder : public Component {
public:
    // The hooks write through g_log directly, so a Recorder needs the fixture's SetUp to have run
    // before its first callback.
    void Start() override { g_log->push_back("start"); }
    void Update() override { g_log->push_back("update"); }
    void OnApplicationPause(bool p) override { g_log->push_back(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { g_log->push_back("quit"); }
    void OnDestroy() override { g_log->push_back("destroy"); }
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is shared by the whole process; without the reset, frame counts and times from
        // an earlier test would break the exact values expected here.
        Time::Reset();
        g_log = &log;
    }
    // Scenes and apps are locals of the test bodies and are gone before this runs, so a destroy
    // event at the end of a body still finds the log.
    void TearDown() override { g_log = nullptr; }
    std::vector<std::string> log;
};

TEST_F(AppTest, HeadlessFrameRunsHooksAroundTheSceneInOrder) {
    Scene scene;
    scene.CreateObject("R")->AddComponent<Recorder>();
    scene.CreateObject("Cam")->AddComponent<Camera>();
    App app(scene);
    AppConfig cfg;
    cfg.headless = true;
    cfg.width = 800;
    cfg.height = 600;
    std::string err;
    ASSERT_TRUE(app.Init(cfg, &err)) << err;
    EXPECT_TRUE(app.Renderer().IsNull());
    EXPECT_EQ(RenderBackend::Current(), &app.Renderer());
    bool scheduled = false;
    Scheduler::NextTick([&] { log.push_back("scheduler"); scheduled = true; });
    app.AddFrameHook([&] { log.push_back("frame hook"); });
    app.AddOverlayHook([&](IDraw2D& d, int w, int h) {
        log.push_back("overlay " + std::to_string(w) + "x" + std::to_string(h));
        // An empty list is enough to be counted, which is what the drawLists2D check below relies
        // on.
        d.SubmitDrawList(DrawList2D{});
    });
    app.AddEndOfFrameHook([&] { log.push_back("end"); });
    app.StepFrame(0.25f);
    EXPECT_TRUE(scheduled);
    // Start and update fall in the same frame, after the frame hooks and before the overlay. Work
    // queued for the next tick comes ahead of them all.
    const std::vector<std::string> want = {"scheduler", "frame hook", "start", "update", "overlay 800x600", "end"};
    EXPECT_EQ(log, want);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.25f);
    EXPECT_EQ(Time::FrameCount(), 1);
    EXPECT_EQ(Input::ScreenSize(), glm::vec2(800, 600));
    EXPECT_EQ(app.Renderer().Stats().drawLists2D, 1);
    EXPECT_EQ(app.Renderer().LastFrame().camera, scene.FindObjectOfType<Camera>());
}

TEST_F(AppTest, FrameLimitQuitsLikeAPlayerAndShutdownRunsOnce) {
    Scene scene;
    scene.CreateObject("R")->AddComponent<Recorder>();
    App app(scene);
    AppConfig cfg;
    cfg.headless = true;
    cfg.maxFrames = 5;
    ASSERT_TRUE(app.Init(cfg));
    int shutdowns = 0;
    app.AddShutdownHook([&] {
        ++shutdowns;
        log.push_back("shutdown hook");
    });
    app.Run();
    EXPECT_EQ(app.FramesRun(), 5);
    EXPECT_TRUE(app.QuitRequested());
    EXPECT_NEAR(Time::UnscaledTime(), 5.0 / 60.0, 1e-6);  // headless frames are a fixed 1/60 s
    // Drops the start and update entries of the five frames, so that only teardown is compared.
    log.clear();
    app.Shutdown();
    // The second call must add nothing to the log. The expected order also shows that shutdown
    // hooks run while the scene's objects still exist.
    app.Shutdown();
    const std::vector<std::string> want = {"pause", "quit", "shutdown hook", "destroy"};
    EXPECT_EQ(log, want);
    EXPECT_EQ(shutdowns, 1);
    EXPECT_EQ(scene.ObjectCount(), 0u);
    EXPECT_EQ(RenderBackend::Current(), nullptr);
    app.StepFrame(0.1f);  // a frame after shutdown does nothing
    EXPECT_EQ(app.FramesRun(), 5);
}

TEST_F(AppTest, RequestQuitStopsTheLoop) {
    Scene scene;
    App app(scene);
    AppConfig cfg;
    cfg.headless = true;
    ASSERT_TRUE(app.Init(cfg));
    app.AddFrameHook([&] {
        // The request comes in the middle of the third frame, and that frame still counts, so
        // FramesRun ends at 3.
        if (Time::FrameCount() == 3) app.RequestQuit();
    });
    app.Run();
    EXPECT_EQ(app.FramesRun(), 3);
}

// A window that loses focus pauses the game, unless the app runs in the
// background (automation), which keeps it running and resumes a paused one.
TEST_F(AppTest, FocusLossPausesUnlessRunningInTheBackground) {
    // The final 0 keeps a video driver that the environment has already chosen.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Scene scene;
    scene.CreateObject("R")->AddComponent<Recorder>();
    App app(scene);
    AppConfig cfg;
    cfg.width = 160;
    cfg.height = 90;
    std::string err;
    if (!app.Init(cfg, &err)) GTEST_SKIP() << "no window here: " << err;
    auto focus = [&app](bool gained) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        // The event names the app's own window, as a real focus change would. It only sits in
        // SDL's queue until StepFrame handles it.
        e.window.windowID = SDL_GetWindowID(app.Window());
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&e);
        app.StepFrame(0.02f);
    };
    app.StepFrame(0.02f);
    focus(false);
    EXPECT_TRUE(app.Paused());
    // The switch resumes a paused game at once, with no frame in between.
    app.SetRunInBackground(true);
    EXPECT_FALSE(app.Paused());
    focus(false);
    EXPECT_FALSE(app.Paused());
    // The last focus event was a loss, and it is remembered even while it had no effect. Turning
    // the switch off therefore pauses straight away.
    app.SetRunInBackground(false);
    EXPECT_TRUE(app.Paused());
    focus(true);
    EXPECT_FALSE(app.Paused());
    app.Shutdown();
}

#ifdef BRINEVALE_EXE
// `brinevale --demo-scene --frames 30 --screenshot PATH` under the offscreen
// driver writes a real picture of the scene.
TEST(PlayerBinaryTest, DemoSceneScreenshotUnderOffscreenDriver) {
    {
        std::string why;
        // This context only answers whether GL works here; it is released at the end of the block,
        // before the player starts.
        auto gl = OffscreenGL::Create(64, 64, &why);
        if (!gl) GTEST_SKIP() << "no GL 3.3 context here: " << why;
    }
    std::string shot = Files::DataPath("demo.png");
    // Variables set in front of the command hold for the child process only.
    std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy BRINEVALE_DATA_DIR=") + Files::DataDir() + " \"" +
                      BRINEVALE_EXE + "\" --demo-scene --frames 30 --width 320 --height 180 --screenshot \"" + shot + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    int w = 0, h = 0, n = 0;
    // The last argument forces three channels, so the pixel stride below is 3 whatever the file
    // holds.
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr) << "no PNG at " << shot;
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 180);
    // Sky at the top, sea (blue-dominant) at the bottom, and something warm in between.
    const unsigned char* bottom = px + (static_cast<size_t>(h - 2) * w + w / 2) * 3;
    // Rows come top first, so this is column 160 of row 178, at byte (178 * 320 + 160) * 3 =
    // 171360.
    EXPECT_GT(bottom[2], bottom[0] + 40);
    int warm = 0;
    for (int i = 0; i < w * h; ++i)
        if (px[i * 3] > px[i * 3 + 2] + 40) ++warm;
    // One per cent of 320 x 180 is 576 pixels.
    EXPECT_GT(warm, w * h / 100);  // the raft
    stbi_image_free(px);
}

TEST(PlayerBinaryTest, HeadlessScreenshotFailsLoudly) {
    std::string shot = Files::DataPath("none.png");
    std::string cmd = std::string("BRINEVALE_DATA_DIR=") + Files::DataDir() + " \"" + BRINEVALE_EXE +
                      "\" --headless --demo-scene --frames 2 --screenshot \"" + shot + "\" 2>/dev/null";
    // Without a renderer there is no picture to save, so the run must end with an error code and
    // leave no file behind.
    int rc = std::system(cmd.c_str());
    EXPECT_NE(rc, 0);
    EXPECT_FALSE(Files::Exists(shot));
}
#endif

}  // namespace

namespace {

TEST(DisplayTest, HeadlessReportsTheFrameSizeAsTheOnlyMode) {
    Scene scene;
    App app(scene);
    AppConfig cfg;
    cfg.headless = true;
    cfg.width = 1024;
    cfg.height = 576;
    ASSERT_TRUE(app.Init(cfg));
    EXPECT_FALSE(Display::HasWindow());
    // With no window to ask, the configured frame size stands in for the mode list and the desktop
    // size alike.
    auto modes = Display::SupportedResolutions();
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0], glm::ivec2(1024, 576));
    EXPECT_EQ(Display::DesktopSize(), glm::ivec2(1024, 576));
    EXPECT_EQ(Display::CurrentMode(), DisplayMode::Windowed);
}

}  // namespace
