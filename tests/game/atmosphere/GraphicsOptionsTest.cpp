// Graphics options: the presets and what they apply, the "gfx_" keys
// round-tripping through the key-value store, stored values the game does
// not know, the resolution list, and the boot step in the game scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Core/GraphicsOptions.h"
#include "HeadlessGame.h"
#include "Scene/GameScene.h"
#include "Scene/SceneWiring.h"
#include "UI/TitleScreen.h"
#include "engine/platform/App.h"
#include "engine/render/RenderBackend.h"
#include "engine/core/Files.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderQuality.h"

namespace test {
namespace {

using game::GraphicsOptions;
using Preset = GraphicsOptions::Preset;
using Shadows = GraphicsOptions::Shadows;

// A fresh data folder with an empty store, and the options at their start.
class GraphicsOptionsTest : public ::testing::Test {
protected:
    // The options, the store and the render quality are shared by the whole process, so each test
    // starts by resetting them. The data folder is moved before the store is reloaded, which keeps
    // the tests away from the settings in the previous folder.
    void SetUp() override {
        previousDir_ = engine::Files::DataDir();
        // The test's name is part of the folder's name, so tests running side by side in separate
        // processes do not share a store.
        dir_ = (std::filesystem::temp_directory_path() /
                ("brinevale-gfx-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                   .string();
        // A run that was stopped early may have left its folder behind, and its stored keys would
        // spoil the first-launch tests.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::Files::SetDataDir(dir_);
        engine::Prefs::Reload();
        GraphicsOptions::Reset();
        // Pinned to 0 so that the results do not depend on the machine. This comes after Reset,
        // which clears the overrides.
        GraphicsOptions::lowEndOverride = 0;
        GraphicsOptions::weakDeviceOverride = 0;
        engine::RenderQuality::Reset();
        engine::Time::Reset();
    }
    void TearDown() override {
        GraphicsOptions::Reset();
        engine::RenderQuality::Reset();
        engine::Time::Reset();
        // The old folder has to be back in place before the reload, or the store would go on
        // holding this test's keys.
        engine::Files::SetDataDir(previousDir_);
        engine::Prefs::Reload();
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be deleted does
        // not fail the test.
        std::filesystem::remove_all(dir_, ec);
    }
    // The store as the next launch reads it.
    static void Relaunch() {
        // Reloading drops what is held in memory, so only keys that reached the file survive. The
        // options go back to their start as well, and a following Load has to bring the values
        // from the store.
        engine::Prefs::Reload();
        // Reset would clear these two, but the pretended device has to stay the same across a
        // launch.
        const int lowEnd = GraphicsOptions::lowEndOverride;
        const int weak = GraphicsOptions::weakDeviceOverride;
        GraphicsOptions::Reset();
        GraphicsOptions::lowEndOverride = lowEnd;
        GraphicsOptions::weakDeviceOverride = weak;
    }

    std::string dir_;
    std::string previousDir_;
};

// --- Presets ---------------------------------------------------------------

TEST_F(GraphicsOptionsTest, EachPresetAppliesItsQuality) {
    // The values expected in the engine, not the indexes kept in the options. Smooth turns shadows
    // off through a distance of 0 alone; its map size still reads 4096.
    struct Row {
        Preset preset;
        float scale;
        int msaa;
        float shadowDistance;
        int shadowMap;
        bool post;
        bool ssao;
        int fps;
    };
    const Row rows[] = {
        {Preset::Smooth, 0.67f, 1, 0.0f, 4096, false, false, 60},
        {Preset::Balanced, 0.85f, 2, 35.0f, 1024, true, false, 60},
        {Preset::HD, 1.0f, 4, 90.0f, 4096, true, true, 60},
        {Preset::Ultra, 1.25f, 8, 90.0f, 4096, true, true, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(GraphicsOptions::PresetName(static_cast<int>(r.preset)));
        GraphicsOptions::ApplyPreset(r.preset);
        // Vsync belongs to no preset, so it is set by hand. ApplyPreset only changes the options,
        // and ApplyQuality then copies them to the engine, so this line has to come before it.
        GraphicsOptions::vsync = false;
        GraphicsOptions::ApplyQuality();
        const auto& q = engine::RenderQuality::I();
        EXPECT_EQ(GraphicsOptions::preset, r.preset);
        EXPECT_FLOAT_EQ(q.renderScale, r.scale);
        EXPECT_EQ(q.msaa, r.msaa);
        EXPECT_FLOAT_EQ(q.shadowDistance, r.shadowDistance);
        EXPECT_EQ(q.shadowMapSize, r.shadowMap);
        EXPECT_EQ(q.postProcessing, r.post);
        EXPECT_EQ(q.ambientOcclusion, r.ssao);
        EXPECT_FALSE(q.vsync);
        EXPECT_EQ(engine::Time::TargetFrameRate(), r.fps);
    }
}

TEST_F(GraphicsOptionsTest, CustomLeavesTheQualityAlone) {
    GraphicsOptions::ApplyPreset(Preset::Smooth);
    GraphicsOptions::shadows = Shadows::Medium;
    GraphicsOptions::ApplyPreset(Preset::Custom);
    EXPECT_EQ(GraphicsOptions::preset, Preset::Custom);
    EXPECT_EQ(GraphicsOptions::shadows, Shadows::Medium);
    // An index into the list of scales: 1 is the 0.67 that Smooth chose, and switching to Custom
    // has kept it.
    EXPECT_EQ(GraphicsOptions::renderScale, 1);
    GraphicsOptions::ApplyQuality();
    // Medium lies between the 35 and 1024 of Balanced and the 90 and 4096 of HD, so the hand-made
    // change is what reached the engine.
    EXPECT_FLOAT_EQ(engine::RenderQuality::I().shadowDistance, 60.0f);
    EXPECT_EQ(engine::RenderQuality::I().shadowMapSize, 2048);
}

TEST_F(GraphicsOptionsTest, DetectPresetNamesAMixThatEqualsAPreset) {
    // Ultra's values set one by one.
    GraphicsOptions::ApplyPreset(Preset::Smooth);
    // These are indexes: scale 5 is 1.25, msaa 3 is 8 samples and fps 3 is a target of -1, as in
    // Ultra's row of the preset test.
    GraphicsOptions::renderScale = 5;
    GraphicsOptions::msaa = 3;
    GraphicsOptions::shadows = Shadows::High;
    GraphicsOptions::postFx = true;
    GraphicsOptions::ssao = true;
    GraphicsOptions::fps = 3;
    GraphicsOptions::DetectPreset();
    EXPECT_EQ(GraphicsOptions::preset, Preset::Ultra);
    EXPECT_EQ(GraphicsOptions::renderScale, 5) << "detection changes no setting";

    // Medium shadows belong to no preset; neither do vsync or the window.
    GraphicsOptions::shadows = Shadows::Medium;
    // One difference is enough for Custom, although the other five settings still equal Ultra's.
    GraphicsOptions::DetectPreset();
    EXPECT_EQ(GraphicsOptions::preset, Preset::Custom);
    GraphicsOptions::ApplyPreset(Preset::Balanced);
    GraphicsOptions::vsync = false;
    GraphicsOptions::mode = 0;
    GraphicsOptions::DetectPreset();
    EXPECT_EQ(GraphicsOptions::preset, Preset::Balanced);
}

// --- The key-value store -------------------------------------------------------

TEST_F(GraphicsOptionsTest, FirstLaunchPicksThePlatformsPreset) {
    // The last two cases show the order of the rules: a weak device gets Smooth whether or not it
    // is also low-end.
    struct Case {
        int lowEnd;
        int weakDevice;  // a software rasteriser draws the frames
        Preset want;
    };
    for (const Case c : {Case{1, 0, Preset::Balanced}, Case{0, 0, Preset::HD}, Case{0, 1, Preset::Smooth},
                         Case{1, 1, Preset::Smooth}}) {
        SCOPED_TRACE(std::to_string(c.lowEnd) + " " + std::to_string(c.weakDevice));
        // Both overrides have to be set before Load, which picks a preset from them when none is
        // stored.
        GraphicsOptions::lowEndOverride = c.lowEnd;
        GraphicsOptions::weakDeviceOverride = c.weakDevice;
        GraphicsOptions::Load();
        EXPECT_EQ(GraphicsOptions::preset, c.want);
        EXPECT_TRUE(GraphicsOptions::vsync);
        // The loop depends on this as well: if Load stored its choice, the next case would read
        // that instead of choosing anew.
        EXPECT_FALSE(engine::Prefs::HasKey("gfx_preset")) << "nothing is written by reading";
    }
    // A weak device changes only the first preset: a desktop keeps its window choices.
    GraphicsOptions::lowEndOverride = 0;
    GraphicsOptions::weakDeviceOverride = 1;
    EXPECT_TRUE(GraphicsOptions::DesktopDisplay());
    // The phone's first launch, applied.
    GraphicsOptions::weakDeviceOverride = 0;
    GraphicsOptions::lowEndOverride = 1;
    GraphicsOptions::Load();
    // Load only fills in the options, and this call passes them to the engine. The values below
    // are those of Balanced.
    GraphicsOptions::ApplyQuality();
    const auto& q = engine::RenderQuality::I();
    EXPECT_FLOAT_EQ(q.renderScale, 0.85f);
    EXPECT_EQ(q.msaa, 2);
    EXPECT_FLOAT_EQ(q.shadowDistance, 35.0f);
    EXPECT_EQ(q.shadowMapSize, 1024);
    EXPECT_TRUE(q.postProcessing);
    EXPECT_FALSE(q.ambientOcclusion);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
}

TEST_F(GraphicsOptionsTest, SettingsRoundTripThroughTheStore) {
    GraphicsOptions::preset = Preset::Custom;
    GraphicsOptions::renderScale = 2;
    GraphicsOptions::msaa = 0;
    GraphicsOptions::shadows = Shadows::Medium;
    GraphicsOptions::postFx = false;
    GraphicsOptions::ssao = true;
    GraphicsOptions::fps = 2;
    GraphicsOptions::vsync = false;
    ASSERT_TRUE(GraphicsOptions::Save());
    EXPECT_TRUE(std::filesystem::exists(engine::Prefs::FilePath())) << "the store is flushed";

    // Without this the checks could be met from memory, and the file would not be tested.
    Relaunch();
    // The keys as stored: integers, flags as 1 or 0.
    const std::pair<const char*, int> keys[] = {{"gfx_preset", 4}, {"gfx_scale", 2}, {"gfx_msaa", 0},
                                                {"gfx_shadows", 2}, {"gfx_post", 0},  {"gfx_ssao", 1},
                                                {"gfx_fps", 2},     {"gfx_vsync", 0}};
    // A missing key reads as -99, which is none of the saved values. The shadows and ssao keys
    // need this check most: their saved values equal the defaults, so loading them would look
    // right even if they had not been written.
    for (const auto& [key, value] : keys) EXPECT_EQ(engine::Prefs::GetInt(key, -99), value) << key;

    GraphicsOptions::Load();
    EXPECT_EQ(GraphicsOptions::preset, Preset::Custom);
    EXPECT_EQ(GraphicsOptions::renderScale, 2);
    EXPECT_EQ(GraphicsOptions::msaa, 0);
    EXPECT_EQ(GraphicsOptions::shadows, Shadows::Medium);
    EXPECT_FALSE(GraphicsOptions::postFx);
    EXPECT_TRUE(GraphicsOptions::ssao);
    EXPECT_EQ(GraphicsOptions::fps, 2);
    EXPECT_FALSE(GraphicsOptions::vsync);
}

TEST_F(GraphicsOptionsTest, MissingKeysReadTheirDefaults) {
    // Only the preset is stored: the rest read HD-like defaults.
    engine::Prefs::SetInt("gfx_preset", 0);
    // Smooth's values are put in place first, to show that Load overwrites them with defaults
    // where a key is missing: the scale goes from index 1 to 4. The stored preset is only a label
    // here, and its own values are not filled in.
    GraphicsOptions::ApplyPreset(Preset::Smooth);
    GraphicsOptions::Load();
    EXPECT_EQ(GraphicsOptions::preset, Preset::Smooth);
    EXPECT_EQ(GraphicsOptions::renderScale, 4);
    EXPECT_EQ(GraphicsOptions::msaa, 2);
    EXPECT_EQ(GraphicsOptions::shadows, Shadows::Medium);
    EXPECT_TRUE(GraphicsOptions::postFx);
    EXPECT_TRUE(GraphicsOptions::ssao);
    EXPECT_EQ(GraphicsOptions::fps, 1);
    EXPECT_TRUE(GraphicsOptions::vsync);
}

TEST_F(GraphicsOptionsTest, UnknownStoredValuesApplySafelyAndAreKept) {
    engine::Prefs::SetInt("gfx_preset", 42);
    engine::Prefs::SetInt("gfx_scale", 9);
    engine::Prefs::SetInt("gfx_msaa", -3);
    engine::Prefs::SetInt("gfx_shadows", 7);
    engine::Prefs::SetInt("gfx_post", 5);
    engine::Prefs::SetString("gfx_ssao", "yes");  // not an integer: its default
    engine::Prefs::SetInt("gfx_fps", 99);
    GraphicsOptions::Load();
    EXPECT_EQ(GraphicsOptions::preset, Preset::Custom) << "an unknown preset is a custom mix";
    EXPECT_EQ(GraphicsOptions::PresetName(static_cast<int>(GraphicsOptions::preset)), "自定义");
    EXPECT_FALSE(GraphicsOptions::postFx) << "only 1 is on";
    EXPECT_TRUE(GraphicsOptions::ssao);

    GraphicsOptions::ApplyQuality();
    const auto& q = engine::RenderQuality::I();
    // Out-of-range indexes are clamped on use: scale 9 takes the last entry, 1.25, msaa -3 the
    // first, 1 sample, shadows 7 the highest level and fps 99 the last entry, -1.
    EXPECT_FLOAT_EQ(q.renderScale, 1.25f);
    EXPECT_EQ(q.msaa, 1);
    EXPECT_FLOAT_EQ(q.shadowDistance, 90.0f);
    EXPECT_EQ(q.shadowMapSize, 4096);
    EXPECT_EQ(engine::Time::TargetFrameRate(), -1);
    EXPECT_EQ(GraphicsOptions::ShadowName(static_cast<int>(GraphicsOptions::shadows)), "高");

    // Saved back as read, unless changed.
    ASSERT_TRUE(GraphicsOptions::Save());
    Relaunch();
    // The raw numbers survive because clamping does not write back to the options. The preset and
    // post keys are not checked here, since Load has already turned 42 into Custom and 5 into off.
    EXPECT_EQ(engine::Prefs::GetInt("gfx_scale"), 9);
    EXPECT_EQ(engine::Prefs::GetInt("gfx_msaa"), -3);
    EXPECT_EQ(engine::Prefs::GetInt("gfx_shadows"), 7);
    EXPECT_EQ(engine::Prefs::GetInt("gfx_fps"), 99);
}

TEST_F(GraphicsOptionsTest, UnreadableStoreStartsAsAFirstLaunch) {
    {
        // The inner block closes the stream, so the text is on disk before the store is reloaded.
        std::ofstream f(engine::Prefs::FilePath());
        f << "{ \"gfx_preset\": 0, not json";
    }
    engine::Prefs::Reload();
    GraphicsOptions::Load();
    // The broken text names preset 0, which is Smooth. Getting HD shows that nothing was picked
    // out of it and that the first-launch choice was made for a device neither low-end nor weak.
    EXPECT_EQ(GraphicsOptions::preset, Preset::HD);
    EXPECT_EQ(GraphicsOptions::renderScale, 4);
}

// --- Display ------------------------------------------------------------------------

TEST_F(GraphicsOptionsTest, ResolutionListOnA1366By768Display) {
    // The probe takes the place of asking the real display, so the list is the same on every
    // machine.
    GraphicsOptions::displayProbe = [] {
        GraphicsOptions::DisplayFacts f;
        f.supported = {{1024, 768}, {1366, 768}, {800, 600}, {1280, 1024}, {1366, 768}};
        f.desktop = {1366, 768};
        f.screen = {1366, 768};
        f.current = engine::DisplayMode::BorderlessFullscreen;
        return f;
    };
    // The repeated 1366 × 768 appears once, 800 × 600 is left out, and 1280 × 720 is added
    // although the display did not list it. The order is by width and then by height, so 1366 ×
    // 768 comes before 1280 × 1024, which has more pixels.
    const std::vector<glm::ivec2> want = {{1366, 768}, {1280, 1024}, {1280, 720}, {1024, 768}};
    EXPECT_EQ(GraphicsOptions::Resolutions(), want);
    EXPECT_EQ(GraphicsOptions::ResolutionName(0), "1366 × 768");
    EXPECT_EQ(GraphicsOptions::ResolutionName(99), "1024 × 768") << "clamped";
    GraphicsOptions::Load();
    // With no display choice stored, Load takes it from the probe: the screen's size is entry 0,
    // and borderless is mode 1.
    EXPECT_EQ(GraphicsOptions::resolution, 0);
    EXPECT_EQ(GraphicsOptions::mode, 1);
    EXPECT_EQ(GraphicsOptions::ModeName(GraphicsOptions::mode), "无边框窗口");
}

TEST_F(GraphicsOptionsTest, NearestResolutionAndTheFallbackList) {
    glm::ivec2 screen{1300, 730};
    // The screen is captured by reference, so changing the variable below moves the screen without
    // a new probe. The probe must not be called once the variable is gone.
    GraphicsOptions::displayProbe = [&screen] {
        GraphicsOptions::DisplayFacts f;
        f.supported = {{640, 480}};
        f.desktop = {1920, 1080};
        f.screen = screen;
        return f;
    };
    // The only supported size, 640 × 480, is not offered, so the list is filled with common sizes
    // that fit the desktop.
    const std::vector<glm::ivec2> want = {{1920, 1080}, {1600, 900}, {1280, 720}};
    EXPECT_EQ(GraphicsOptions::Resolutions(), want);
    // 1300 × 730 is only 20 by 10 away from 1280 × 720, the entry at index 2.
    EXPECT_EQ(GraphicsOptions::CurrentResolutionIndex(), 2);
    screen = {1760, 990};  // as far from 1920x1080 as from 1600x900: the first
    // The distance is 160 by 90 to either neighbour, and the earlier entry wins the tie.
    EXPECT_EQ(GraphicsOptions::CurrentResolutionIndex(), 0);

    // Nothing on offer at all: the screen's own size.
    GraphicsOptions::Reset();
    GraphicsOptions::displayProbe = [] {
        GraphicsOptions::DisplayFacts f;
        f.supported = {{800, 600}};
        f.desktop = {800, 600};
        f.screen = {800, 600};
        return f;
    };
    EXPECT_EQ(GraphicsOptions::Resolutions(), (std::vector<glm::ivec2>{{800, 600}}));
}

TEST_F(GraphicsOptionsTest, ApplyDisplayAsksForTheWindowOnDesktopOnly) {
    GraphicsOptions::displayProbe = [] {
        GraphicsOptions::DisplayFacts f;
        f.supported = {{1920, 1080}, {1280, 720}};
        f.desktop = {1920, 1080};
        f.screen = {1280, 720};
        return f;
    };
    auto& q = engine::RenderQuality::I();
    GraphicsOptions::desktopOverride = 0;
    GraphicsOptions::ApplyDisplay();
    // This is a counter that rises with each request, and SetUp has put it back to 0. Off the
    // desktop it must not move, so no window change is asked for.
    EXPECT_EQ(q.displayRequest, 0u);

    GraphicsOptions::desktopOverride = 1;
    GraphicsOptions::resolution = 5;  // clamped to the last entry
    GraphicsOptions::mode = -2;       // clamped to exclusive full screen
    GraphicsOptions::ApplyDisplay();
    EXPECT_EQ(q.displayRequest, 1u);
    EXPECT_EQ(q.displayMode, engine::DisplayMode::ExclusiveFullscreen);
    EXPECT_EQ(q.displayWidth, 1280);
    EXPECT_EQ(q.displayHeight, 720);
}

// The names need no store, so this test does without the fixture.
TEST(GraphicsOptionNames, NamesForEveryValue) {
    const char* presets[] = {"流畅", "均衡", "高清", "极致", "自定义", "自定义"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(GraphicsOptions::PresetName(i), presets[i]) << i;
    // Any preset number outside the list reads as Custom, below it as well as above. The shadow
    // and window names take their last entry when the number is too high.
    EXPECT_EQ(GraphicsOptions::PresetName(-1), "自定义");
    const char* shadows[] = {"关闭", "低", "中", "高", "高"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(GraphicsOptions::ShadowName(i), shadows[i]) << i;
    const char* modes[] = {"全屏", "无边框窗口", "窗口", "窗口"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(GraphicsOptions::ModeName(i), modes[i]) << i;
}

// --- In the game scene -----------------------------------------------------------------

TEST_F(GraphicsOptionsTest, SceneBootAppliesTheStoredOptionsOverTheHubsCap) {
    HeadlessGame g;
    // HeadlessGame moved the data folder: the store lives there now.
    engine::Prefs::Reload();
    engine::Prefs::SetInt("gfx_preset", 4);
    engine::Prefs::SetInt("gfx_fps", 2);
    engine::Prefs::SetInt("gfx_post", 0);
    engine::Prefs::SetInt("gfx_scale", 0);
    // The keys have to be stored before this call, because the boot step reads them while the
    // scene starts.
    g.Start();
    EXPECT_EQ(engine::Time::TargetFrameRate(), 120) << "applied after the hub capped at 60";
    EXPECT_FLOAT_EQ(engine::RenderQuality::I().renderScale, 0.5f);
    engine::Camera* cam = engine::Camera::Main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FALSE(cam->postProcessing);
    // Start has already run the boot step, so a second call returns false.
    EXPECT_FALSE(GraphicsOptions::Boot()) << "once per process";

    // A reload (progress reset) keeps the player's options.
    g.Step();
    g.Reload();
    EXPECT_EQ(engine::Time::TargetFrameRate(), 120);
    // The camera is looked up again, because the reload may have replaced the one that cam points
    // to.
    ASSERT_NE(engine::Camera::Main(), nullptr);
    EXPECT_FALSE(engine::Camera::Main()->postProcessing);
    // These keys went into the folder of HeadlessGame, not into dir_, so removing dir_ in TearDown
    // would not clear them.
    engine::Prefs::DeleteAll();
}

// The player's start: the game scene is built on a helper thread while the
// window opens, and wakes once the renderer is up, so the first launch
// still picks its preset from the device that draws.
TEST_F(GraphicsOptionsTest, TheGameBuiltWhileItsWindowOpensBootsOnTheDeviceThatDraws) {
    // The last argument of 0 keeps a driver already chosen in the environment. Both have to be set
    // before SDL starts, and they let the test run without a screen or a sound device.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    GraphicsOptions::weakDeviceOverride = -1;  // the real device decides
    engine::Scene scene;
    // Declared after the scene it refers to, so it is destroyed first.
    engine::App app(scene);
    game::GameScene::Install(scene);
    engine::AppConfig cfg;
    cfg.width = 320;
    cfg.height = 180;
    std::string error;
    // From here the scene is built on the helper thread while this one opens the window, so the
    // scene is left alone until WaitForBuild returns.
    scene.BeginLoad();
    const bool opened = app.OpenWindow(cfg, &error);
    // This waits even if the window did not open. Otherwise the skip below would leave the test
    // and destroy the scene while it was still being built.
    scene.WaitForBuild();
    if (!opened || !app.StartRenderer(&error)) GTEST_SKIP() << "no window here: " << error;
    EXPECT_EQ(scene.LoadCount(), 0) << "nothing wakes before the renderer is up";
    // The scene wakes here, and with it the boot step, which can now ask the renderer for its
    // device.
    scene.FinishLoad();

    // The expected preset comes from the name of the device in use, so the test fits both a
    // software rasteriser and a real graphics card. The low-end override is still 0, which leaves
    // HD as the other choice.
    const bool weak = engine::RenderBackend::IsWeakDevice(app.Renderer().DeviceName());
    EXPECT_EQ(GraphicsOptions::preset, weak ? Preset::Smooth : Preset::HD) << app.Renderer().DeviceName();
    EXPECT_FLOAT_EQ(engine::RenderQuality::I().renderScale, weak ? 0.67f : 1.0f);
    // One frame lets the objects start, and only then are all the links expected to be filled.
    app.StepFrame(1.0f / 60.0f);
    EXPECT_EQ(game::SceneWiring::EmptySlots(scene), std::vector<std::string>{}) << "every link, once the scene has started";
    auto* title = scene.FindObjectOfType<game::TitleScreen>();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->Shown());
    app.Shutdown();
}

}  // namespace
}  // namespace test
