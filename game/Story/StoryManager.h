#pragma once
// StoryManager: the story told in chapters, each a cutscene played once.
//
// It holds the authored StoryLibrary. The prologue (the first chapter of
// trigger level 1) plays before the tutorial of a new game through
// PlayPrologue, which GameManager::BeginGame calls; every other chapter is
// queued when the raft reaches its trigger level (GameEvents::LevelUp) and
// plays by itself once the game is quiet: gameplay has begun and no popup
// is modal, no dive runs and no enemy is about. Chapters already in the
// save's storySeen list are never queued; queued chapters are not saved, so
// a level reached before a restart does not queue its chapter again.
//
// Playing a chapter runs a step-by-step routine on unscaled time: the
// letterboxed CutsceneView opens over a black screen, each shot shows one
// set piece of the CutsceneStage, eases the camera along its path and types
// its line; a tap reveals the whole line, the next tap (or the line's time,
// duration + 1.2 s) ends the shot, and the skip button jumps to the final
// fade. At the end the chapter is marked seen, the camera, ocean centre and
// HUD return to normal, the view closes and the game saves (the end of
// every cutscene is a save point); then the completion callback runs.
//
// While Playing the whole game treats the interface as modal; Mood tells
// the lighting and the weather the current shot's mood (Day when idle).
// Managers it needs and that may be absent are found when the scene starts
// (camera, UI hub, audio, build mode) or reached through optional links.
// Main thread only.

#include <deque>
#include <functional>
#include <string>

#include "Core/CutsceneMood.h"
#include "Story/StoryLibrary.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace game {

class CameraController;
class CutsceneStage;
class CutsceneView;
class UIManager;

class StoryManager : public engine::Component {
public:
    // Timing of the run routine, unscaled seconds.
    static constexpr float kOpenFade = 0.01f;
    static constexpr float kFadeIn = 0.6f;
    static constexpr float kShotFadeOut = 0.5f;
    static constexpr float kFinalFade = 0.4f;
    static constexpr float kReturnFade = 0.5f;
    static constexpr float kLineHold = 1.2f;
    static constexpr float kShakeSeconds = 0.6f;

    StoryManager();
    ~StoryManager() override;

    // --- Authored values (set by the scene builder) ------------------------
    StoryLibrary library;
    // Characters revealed per second; zero or less shows lines whole.
    float typeSpeed = 28.0f;
    // Found at scene start when left null (inactive objects included).
    CutsceneStage* stage = nullptr;
    CutsceneView* view = nullptr;

    // --- Optional links (empty: the fallback beside each) -------------------
    // A shark or pirate ship is active. Empty: none.
    std::function<bool()> enemyActive;
    // A dive is active. Empty: UILinks' diveActive, else none.
    std::function<bool()> diveActive;
    // Hides the tutorial's hints for the cutscene. Empty: the scene's
    // TutorialController's view is hidden (when there is one).
    std::function<void()> hideTutorial;

    // --- Properties ----------------------------------------------------------
    const StoryLibrary& Library() const { return library; }
    bool Playing() const { return playing_; }
    CutsceneMood Mood() const { return mood_; }
    bool AutoPlay() const { return autoPlay_; }
    void SetAutoPlay(bool on) { autoPlay_ = on; }
    int ShotIndex() const { return shotIndex_; }
    // Ids of the chapters waiting to play, oldest first.
    std::deque<std::string> PendingIds() const;
    // The id of the chapter playing ("" when idle).
    const std::string& PlayingId() const { return playingId_; }

    // --- Playing -------------------------------------------------------------
    // Plays a chapter; `done` (may be empty) runs when it ends, or at once
    // when it cannot play (a cutscene already runs, or it has none).
    void Play(const StoryChapter& chapter, std::function<void()> done);
    // Plays the first chapter with that id; false (done not called) when
    // there is none.
    bool PlayById(const std::string& id, std::function<void()> done);
    // A prologue exists and the save has not seen it.
    bool HasUnseenPrologue() const;
    // Plays the prologue, seen or not; `done` at once when there is none.
    void PlayPrologue(std::function<void()> done);
    // Ends the running cutscene after its current frame (the skip button).
    void Skip() { skip_ = true; }
    // Reveals the line or ends the shot, as a tap does (automation).
    void DebugAdvance() { advance_ = true; }
    // Queues every unseen chapter of trigger level `level` (2 and up).
    void OnLevelUp(int level);

    // Whether the save lists the chapter id as seen (false without a save).
    static bool Seen(const std::string& id);

    // --- Component phases ----------------------------------------------------
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Finds the stage, view, camera and UI hub once (Start, or the first
    // Play when the hub begins the game before this Start).
    void Bind();
    engine::Task<> Run(StoryChapter chapter, std::function<void()> done);
    bool Quiet() const;
    void Finish(const std::string& id);

    std::deque<std::string> pending_;
    bool skip_ = false;
    bool advance_ = false;
    bool playing_ = false;
    bool autoPlay_ = true;
    CutsceneMood mood_ = CutsceneMood::Day;
    int shotIndex_ = -1;
    std::string playingId_;
    int levelUpHandler_ = 0;
    bool bound_ = false;
    CameraController* cam_ = nullptr;
    UIManager* ui_ = nullptr;
};

}  // namespace game
