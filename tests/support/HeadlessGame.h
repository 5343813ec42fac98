#pragma once
// HeadlessGame: the real game scene in a test, with no window, GL or audio.
//
// Each fixture gets a fresh temp data folder (removed afterwards), the
// content folder (the source tree's data/ unless told otherwise), a fixed
// random seed, reset clocks, a settable wall clock and a virtual real-time
// clock that advances with the stepped frames. Everything global it changes
// is put back by the destructor.
//
//   HeadlessGame g;                // scene not built yet
//   g.Start();                     // builds the scene (Awake); no frame yet
//   g.Step();                      // first frame: raft rebuilt, title shown
//   g.Hub().BeginGame();
//   g.StepSeconds(20);             // 20 s of frames (unscaled)
//   EXPECT_TRUE(g.SaveFileExists());
//
// Options::afterBuild runs inside every build of the scene (also reloads),
// after the game's own builder and before any Awake: tests add stand-in
// components there or change the hub's configuration.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "Core/SaveData.h"

namespace engine {
class Scene;
}

namespace game {
class GameManager;
}

namespace test {

class HeadlessGame {
public:
    struct Options {
        // Content folder; empty = the source tree's data/.
        std::string contentDir;
        uint64_t seed = 12345;
        // Starting wall clock, UTC Unix seconds.
        int64_t wallClock = 1'800'000'000;
        // Start playing on the first frame instead of waiting for BeginGame.
        bool beginWithoutTitle = false;
        std::function<void(engine::Scene&)> afterBuild;
        // Build only the hub (GameScene::BuildHub) instead of the whole game
        // scene, for tests that add their own stand-ins for the managers.
        bool hubOnly = false;
        // Synthesise the sound bank (once per process) so clips exist.
        bool loadSounds = false;
        // Keep the story's prologue, so BeginGame on a new game plays it
        // first; otherwise it is left out and play begins at once.
        bool watchPrologue = false;
    };

    HeadlessGame();
    explicit HeadlessGame(Options options);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Builds the scene (every component's Awake runs). No frame is stepped.
    void Start();
    // Runs `frames` frames of dt unscaled seconds each.
    void Step(int frames = 1, float dt = 1.0f / 60.0f);
    // Runs frames of dt until `seconds` of unscaled time have passed (the
    // last frame may be shorter).
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f);

    // Real input, fed as the platform layer feeds it (screen pixels, origin
    // bottom left); the next stepped frame latches it. Tap is a press, a
    // frame, the release and a frame; Wheel moves the pointer to `screen`
    // and turns the wheel by `steps`, then steps a frame.
    void PointerDown(glm::vec2 screen);
    void PointerUp();
    void Tap(glm::vec2 screen);
    void Wheel(glm::vec2 screen, float steps);

    // The injected wall clock.
    void SetWallClock(int64_t unixSeconds) { wallClock_ = unixSeconds; }
    void AdvanceWallClock(int64_t seconds) { wallClock_ += seconds; }
    int64_t WallClock() const { return wallClock_; }

    // App events, as the platform layer sends them.
    void Pause(bool paused);
    void Quit();
    // Requests a scene reload and steps the frame that performs it.
    void Reload();

    // The hub of the live scene (fails the test when there is none).
    game::GameManager& Hub();
    engine::Scene& Scene() { return *scene_; }

    // The per-fixture data folder and the save file in it. Both checks
    // first wait for the saves being written in the background.
    const std::string& DataDir() const { return dataDir_; }
    std::string SavePath() const;
    bool SaveFileExists() const;
    // The save file as written, or nothing when absent or unreadable.
    std::optional<game::SaveData> ReadSaveFile() const;
    // Writes a save file as a previous run would have left it: the wall
    // clock is stamped into lastSaveUnix. Call before Start().
    void WriteSaveFile(game::SaveData data, int64_t savedAtUnix);

private:
    void Frame(float dt);

    Options options_;
    std::unique_ptr<engine::Scene> scene_;
    std::string dataDir_;
    std::string previousDataDir_;
    std::string previousContentDir_;
    int64_t wallClock_ = 0;
    double realTime_ = 0;
};

}  // namespace test
