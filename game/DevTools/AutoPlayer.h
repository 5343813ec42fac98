#pragma once
// AutoPlayer: lets the game play itself for screenshots and trailer footage.
//
// Dormant (the component disables itself in Awake) unless the program was
// started with one of its switches, read from engine::CommandLine:
//   -autotest        run the screenshot tour
//   -quick           the tour's short path (does not switch the runner on)
//   -trailer         record the trailer instead of the tour
//   -stills          trailer run taking one still per clip instead of frames
//   -framedir DIR    folder of trailer frames and stills
//   -shotdir DIR     folder of the numbered screenshots
// Switched on, it plays on a fresh save file of its own ("autotest_save.json"
// or "trailer_save.json", deleted in Awake so the hub starts a new game),
// makes one run from the first frame and quits the app at its end.
//
// Its Awake runs at execution order −200, before the hub's (−100) reads the
// save, which is what lets it switch the save file in time.
//
// Output files: shots "{0:00}_{1}.png" in shotDir (01_title.png, …,
// 100_x.png), trailer frames "f_{0:00000}.jpg" (JPEG quality 93) and stills
// "still_<name>.png" (twice the screen size) in frameDir.
//
// The runs are lists of named stages (AutoPlayerTour.cpp for the full,
// quick and expansion tours, AutoPlayerTrailer.cpp for the trailer). They
// act through the operations a player's input reaches and check each
// stage's goal; a missed goal logs an error naming the stage, and the run
// ends with ExitStatus() 1 instead of "[AutoPlayer] finished OK". The free
// building is CityBuilder's.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Async.h"
#include "engine/core/Component.h"

namespace engine {
struct ImageRGBA;
class Transform;
}  // namespace engine

namespace game {

class Building;
class BuildingDefinition;

class AutoPlayer : public engine::Component {
public:
    // What the runner needs from the app around it; main fills it. Each
    // entry may be empty (tests, a host that cannot do it).
    struct Host {
        std::function<void()> quit;
        // Keep running while the window has no focus.
        std::function<void(bool)> runInBackground;
        // Fixed frame rate of game time (every frame advances 1/fps s); 0
        // lets game time follow the clock again.
        std::function<void(int)> captureFrameRate;
        // Set by a host that may skip drawing frames nobody looks at: the
        // runner turns drawing off and back on only around its captures.
        std::function<void(bool)> drawFrames;
    };
    static Host& HostHooks();

    // Reads the last finished frame, optionally re-rendered at superSize.
    using CaptureFn = std::function<bool(engine::ImageRGBA&, int superSize, std::string* error)>;

    // --- State -------------------------------------------------------------
    static constexpr int Fps = 30;
    std::string frameDir;
    int frameIndex = 0;
    bool recording = false;
    bool stills = false;
    bool active = false;
    bool quick = false;
    bool trailer = false;
    std::string shotDir;
    int shotIndex = 0;
    int storyShotLimit = 14;
    // The screen grabber; empty = the current render backend.
    CaptureFn capture;

    // --- Trailer -------------------------------------------------------------
    // One trailer clip: its name (used in logs and still file names) and
    // its length in seconds of game time.
    struct TrailerClip {
        const char* name;
        double seconds;
    };
    // The nine clips in recording order (900 frames in all).
    static const std::vector<TrailerClip>& TrailerClips();
    // > 0: every clip lasts this long instead (short test runs).
    double clipSecondsOverride = 0.0;
    // Scales the real-time staging waits between clips (0 in tests).
    double stagingWaitScale = 1.0;

    // --- Switches and files ------------------------------------------------
    // Applies the switches among args (args[0] is the program). Flags only
    // turn on; a folder switch given twice keeps the later value; a folder
    // switch as the last argument is ignored.
    void ParseSwitches(const std::vector<std::string>& args);
    static std::string SaveFileFor(bool trailerRun);
    // "{0:00}_{1}.png" and "f_{0:00000}.jpg".
    static std::string ShotFileName(int index, const std::string& name);
    static std::string FrameFileName(int index);
    // Frames a clip of `seconds` records: seconds × 30 to the nearest
    // integer, half to even.
    static int ClipFrames(double seconds);

    // --- Routines (awaited by their caller) ----------------------------------
    engine::Task<> Wait(double seconds);
    engine::Task<> GWait(double seconds);
    engine::Task<> Shot(std::string name);
    engine::Task<> Rec(std::string name, double seconds);
    engine::Task<> Still(std::string name, double seconds);
    // First step of a trailer run: the frame folder, old frames removed,
    // the frame writer started.
    void PrepareFrameFolder();
    // Writes one trailer frame when recording (the frame writer's body).
    void WriteFrame();

    // --- Pressing and clearing -----------------------------------------------
    // Runs the click handlers of the button on the component's object, even
    // when it is not interactable; nothing for a missing component or button.
    static void Press(const engine::Component* component);
    // Depth-first, the node itself first.
    static engine::Transform* FindDeep(engine::Transform* node, const std::string& name);
    void CloseAll();
    void Clean();

    // --- Tour helpers ----------------------------------------------------------
    // Screenshots through one cutscene ("<prefix>_01", …, at most
    // storyShotLimit), then skips through the rest and checks that the HUD
    // came back. Waits up to waitForStart real seconds for it to begin.
    engine::Task<> WatchStory(std::string prefix, double waitForStart);
    // The picture after a reward offer opened, then the simulated ad is
    // completed.
    engine::Task<> WatchAd(std::string name);
    // Hooks thrown at the nearest drifting item for `seconds` of real time
    // (survivors included); the number of throws that left.
    engine::Task<int> HookFor(double seconds);
    // Like the relic's auto-hook: every `interval` game seconds a throw
    // near the nearest salvage (survivors skipped), for `seconds` of game
    // time.
    engine::Task<> AutoHook(double seconds, double interval);
    // Ground tiles bought (paid from a topped-up bank, a frame apart) until
    // raft level `level`, at most 300 purchases.
    engine::Task<> GrowTo(int level);
    // The same until the last raft level, at most 600 tries.
    engine::Task<> GrowToMax();
    // A built-up raft with a tower, two upper storeys and their buildings
    // (CityBuilder::BuildCity, a frame between the purchases).
    engine::Task<> BuildCity();
    // The late-game tour: survivors, research, the tower and upper
    // storeys, walls, docks, an expedition, achievements, settings, the
    // warehouse and shop, fishing, the display stand and the codex.
    engine::Task<> ExpansionTour();
    // The hero's hand (the raft's root without a hero).
    glm::vec3 HandPosition() const;

    // --- Stage outcomes --------------------------------------------------------
    // A tour is a list of named stages; a stage that misses its goal logs
    // "[AutoPlayer] stage '<name>' failed: <why>" (an error) and the run
    // ends with exit status 1 instead of "finished OK".
    void BeginStage(std::string name);
    void Fail(const std::string& why);
    // Counts the current stage as failed (its own error line already
    // logged); answers the stage's name.
    std::string MarkFailed();
    // Fail(why) unless ok; answers ok.
    bool Check(bool ok, const std::string& why);
    const std::vector<std::string>& FailedStages() const { return failed_; }
    // The names of the screenshots taken, in order.
    const std::vector<std::string>& ShotNames() const { return shotNames_; }
    // What the app should exit with after the run: 0, or 1 when a stage
    // failed (process-wide; main reads it after the loop ends).
    static int& ExitStatus();

    // --- Free building and materials -----------------------------------------
    // CityBuilder's, on the hub of the running scene.
    Building* Place(const std::string& id, int layer, bool nearCenter);
    void GrantMaterials(int n);
    void SpawnFlotsam(int n, float dist);

    // --- Component phases ----------------------------------------------------
    int ExecutionOrder() const override { return -200; }
    void Awake() override;
    void Start() override;

private:
    // A folder switch value the runner can use: empty when it is unusable
    // (empty, or an existing non-folder), with the reason logged.
    static std::string UsableFolder(const std::string& value, const char* switchName);
    bool CaptureTo(const std::string& path, int superSize, bool jpeg);
    void Quit();
    void SetCaptureRate(int fps);
    // Drawing on or off through the host (nothing without the hook).
    void DrawFrames(bool on);
    engine::Task<> Recorder();
    engine::Task<> Run();
    engine::Task<> RunFull();
    engine::Task<> RunQuick();
    engine::Task<> Finish();
    // Every manager the tours use exists; fails the set-up stage otherwise.
    bool ManagersPresent();
    // Rescues at the hand; the number that arrived.
    int RescueAtHand(int n);
    // Places `id` as a stage step: a building that could not be placed
    // fails the stage.
    Building* PlaceOrFail(const std::string& id, int layer, bool nearCenter);
    // Build mode's own placement, paid from the bank (topped up with the
    // price first when topUp), at a random free ground tile the building
    // may stand on; false when none or refused.
    bool PlaceFromBank(const BuildingDefinition* def, bool topUp);
    void GiveResources(double wood, double scrap, double food, double gold);
    engine::Task<> RunTrailer();
    // Trailer helpers: a staging wait, a clip by its index in TrailerClips(),
    // waiting until no cutscene plays (bounded), and the side routines.
    engine::Task<> StageWait(double seconds);
    engine::Task<> RecClip(size_t index);
    engine::Task<> WaitStoryEnd();
    engine::Task<> BuildSequence();
    engine::Task<> HarpoonRoutine(double seconds);
    engine::Task<> SwimRoutine(double seconds);
    engine::Task<> FightRoutine();
    engine::Task<> OrbitRoutine(double seconds);

    std::string stage_;
    std::vector<std::string> failed_;
    std::vector<std::string> shotNames_;
};

}  // namespace game
