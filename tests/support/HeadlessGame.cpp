/*
 * Runs the game in a test by replacing the engine's global folders and clocks with ones the
 * fixture controls, then stepping frames by hand. The constructor prepares those globals, Start
 * builds the scene, and all stepping goes through Frame, which advances time and input before the
 * scene ticks. Step, StepSeconds and Reload build the scene first if it is not there yet. Because
 * the replaced state is shared by the whole process, two fixtures alive at once would overwrite
 * each other's clocks and folders.
 */
#include "HeadlessGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <unistd.h>

#include "RecordingUI.h"
#include "Core/GameManager.h"
#include "Core/SaveSystem.h"
#include "Ocean/OceanWaves.h"
#include "Scene/GameScene.h"
#include "Story/StoryManager.h"
#include "UI/UIManager.h"
#include "engine/core/Files.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/UISystem.h"
#include "engine/core/Time.h"

#ifndef BRINEVALE_SOURCE_DATA_DIR
#error "test_support_game needs BRINEVALE_SOURCE_DATA_DIR"
#endif

namespace test {

namespace {

// The process id keeps parallel test processes apart and the counter keeps fixtures within one
// process apart. A folder left by an earlier process with the same id is removed first, and its
// absence is no error.
std::string FreshDataDir() {
    static std::atomic<int> counter{0};
    const auto dir = std::filesystem::temp_directory_path() /
                     ("brinevale-game-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    return dir.string();
}

}  // namespace

HeadlessGame::HeadlessGame() : HeadlessGame(Options{}) {}

HeadlessGame::HeadlessGame(Options options) : options_(std::move(options)) {
    // Both folders must be read before they are replaced below, as the destructor puts these
    // values back.
    previousDataDir_ = engine::Files::DataDir();
    previousContentDir_ = engine::Files::ContentDir();
    dataDir_ = FreshDataDir();
    engine::Files::SetDataDir(dataDir_);
    engine::Files::SetContentDir(options_.contentDir.empty() ? std::string(BRINEVALE_SOURCE_DATA_DIR)
                                                             : options_.contentDir);
    game::SaveSystem::SetFileName(game::SaveSystem::kDefaultFileName);

    engine::Random::Seed(options_.seed);
    wallClock_ = options_.wallClock;
    // The clocks read the members at each call, so a change to wallClock_ shows at once. They hold
    // a pointer to this fixture, so the destructor has to detach them.
    engine::Time::SetWallClock([this] { return wallClock_; });
    engine::Time::SetRealClock([this] { return realTime_; });
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Scheduler::Clear();
    game::OceanWaves::ResetDefaults();
    // The null audio device, so sounds are recorded but nothing plays.
    if (!engine::AudioSystem::IsInitialized()) engine::AudioSystem::Init(true);
    // The audio system outlives a fixture, so sounds recorded by an earlier test are dropped here.
    engine::AudioSystem::ClearPlayed();
    // Synthesising the whole bank takes a noticeable part of a second, so it
    // happens once per test process and only for tests that ask for it.
    static bool soundsLoaded = false;
    if (options_.loadSounds && !soundsLoaded) {
        engine::SoundBank::I().LoadDefault();
        soundsLoaded = true;
    }
    engine::UISystem::ResetPointer();
}

HeadlessGame::~HeadlessGame() {
    // The scene goes first, while the clocks and the data folder it was using are still in place.
    // It is null if the test never started it.
    if (scene_) scene_->Clear();
    scene_.reset();
    // A save still being written goes into this fixture's folder, not after
    // it is gone (nor into the next fixture's).
    game::SaveSystem::FinishWrites();
    engine::Scheduler::Clear();
    engine::Time::SetWallClock(nullptr);
    engine::Time::SetRealClock(nullptr);
    engine::Time::Reset();
    engine::Input::Reset();
    game::OceanWaves::ResetDefaults();
    engine::Files::SetDataDir(previousDataDir_);
    engine::Files::SetContentDir(previousContentDir_);
    std::error_code ec;
    // The error code version does not throw on a failed removal, which matters in a destructor.
    std::filesystem::remove_all(dataDir_, ec);
}

void HeadlessGame::Start() {
    ASSERT_FALSE(scene_) << "HeadlessGame::Start called twice";
    scene_ = std::make_unique<engine::Scene>();
    // The scene keeps this builder and runs it again on a reload, so the options are applied to
    // every build.
    scene_->SetBuilder([this](engine::Scene& s) {
        if (options_.hubOnly) game::GameScene::BuildHub(s);
        else game::GameScene::Build(s);
        if (auto* hub = s.FindObjectOfType<game::GameManager>(true)) hub->beginWithoutTitle = options_.beginWithoutTitle;
        // Without watchPrologue a new game begins play at once: the prologue
        // chapters (trigger level 1) are left out of the story library.
        if (!options_.watchPrologue)
            if (auto* story = s.FindObjectOfType<game::StoryManager>(true)) {
                auto& chapters = story->library.chapters;
                chapters.erase(std::remove_if(chapters.begin(), chapters.end(),
                                              [](const game::StoryChapter& c) { return c.triggerLevel == 1; }),
                               chapters.end());
            }
        // This runs before the check below, so a RecordingUI added by afterBuild is found and the
        // real interface is removed.
        if (options_.afterBuild) options_.afterBuild(s);
        // A recording stand-in for the UI replaces the real interface, so the
        // hub talks to the stand-in.
        if (s.FindObjectOfType<RecordingUI>(true))
            if (auto* ui = s.FindObjectOfType<game::UIManager>(true)) s.Destroy(&ui->gameObject());
    });
    scene_->Load();
}

// Callers must make sure the scene exists. The order matters: fed input is latched and time
// advanced first, then the interface handles the pointer before the components tick.
void HeadlessGame::Frame(float dt) {
    realTime_ += dt;
    engine::Input::BeginFrame();
    engine::Time::BeginFrame(dt);
    engine::Scheduler::Tick();
    engine::AudioSystem::Update(dt);
    engine::UISystem::ProcessInput(*scene_);
    scene_->Tick();
}

// Step(0) on a new fixture builds the scene and runs no frame.
void HeadlessGame::Step(int frames, float dt) {
    if (!scene_) Start();
    for (int i = 0; i < frames; ++i) Frame(dt);
}

void HeadlessGame::StepSeconds(float seconds, float dt) {
    if (!scene_) Start();
    double left = seconds;
    // The small margin keeps a rounding remainder from costing an extra frame. With the default
    // dt, 0.04 s gives two full frames and a last one of about 0.0067 s. dt must be above zero, or
    // the loop does not end.
    while (left > 1e-6) {
        const float step = static_cast<float>(std::min<double>(dt, left));
        Frame(step);
        left -= step;
    }
}

void HeadlessGame::PointerDown(glm::vec2 screen) {
    // The position is fed before the button, so that the press lands at this point.
    engine::Input::FeedPointer(screen);
    engine::Input::FeedMouseButton(engine::MouseButton::Left, true);
}

void HeadlessGame::PointerUp() { engine::Input::FeedMouseButton(engine::MouseButton::Left, false); }

void HeadlessGame::Tap(glm::vec2 screen) {
    PointerDown(screen);
    // The frame between press and release lets the game see the button down.
    Step();
    PointerUp();
    Step();
}

void HeadlessGame::Wheel(glm::vec2 screen, float steps) {
    engine::Input::FeedPointer(screen);
    engine::Input::FeedWheel(steps);
    Step();
}

void HeadlessGame::Pause(bool paused) {
    if (scene_) scene_->SendApplicationPause(paused);
}

void HeadlessGame::Quit() {
    if (scene_) scene_->SendApplicationQuit();
}

void HeadlessGame::Reload() {
    if (!scene_) Start();
    // The request is carried out by the frame that follows, so the new scene is in place when this
    // returns.
    scene_->RequestReload();
    Frame(1.0f / 60.0f);
}

game::GameManager& HeadlessGame::Hub() {
    game::GameManager* hub = game::GameManager::I();
    // A reference cannot be null, so after recording the failure the process is aborted instead of
    // going on without a hub.
    EXPECT_NE(hub, nullptr) << "no live game hub (Start() not called?)";
    if (!hub) std::abort();
    return *hub;
}

std::string HeadlessGame::SavePath() const { return game::SaveSystem::FilePath(); }

bool HeadlessGame::SaveFileExists() const {
    game::SaveSystem::FinishWrites();
    return engine::Files::Exists(SavePath());
}

std::optional<game::SaveData> HeadlessGame::ReadSaveFile() const {
    game::SaveSystem::FinishWrites();
    std::string text;
    if (!engine::Files::ReadAll(SavePath(), text)) return std::nullopt;
    game::SaveData data;
    if (!game::SaveSystem::Parse(text, data)) return std::nullopt;
    return data;
}

void HeadlessGame::WriteSaveFile(game::SaveData data, int64_t savedAtUnix) {
    // Saving stamps the current wall clock, so the clock is moved for the call and then put back.
    // WiredGame passes the time less 10: with the default clock the file says 1799999990 while the
    // game starts at 1800000000, ten seconds later.
    const int64_t now = wallClock_;
    wallClock_ = savedAtUnix;
    game::SaveSystem::Save(data);
    wallClock_ = now;
}

}  // namespace test
