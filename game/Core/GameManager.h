#pragma once
// GameManager: the hub of the game scene, reachable as GameManager::I().
//
// Scene start (Awake): resets the event hub and the pool, caps the frame
// rate, finds the other managers once, loads the save (or starts a new
// game), repairs it and builds the bank and the inventory over it.
// First frame (Start): rebuilds the raft from the save, computes the
// offline reward and shows the title screen, whose start action is
// BeginGame. Every frame (Update): drives the ocean wave model and, during
// gameplay, autosaves every autosaveInterval seconds of unscaled time.
// SaveNow is the one routine that copies the live state into the save and
// writes the file (the flushed write on the save writer's thread); it also
// runs when the app is paused or quits during gameplay and at every raft
// level-up. Quitting waits for the write, and a write that failed is
// logged on the next frame.
//
// It also carries the progression rules: the raft level and level-ups,
// the production and item-value multipliers, the global upgrades, the
// timed production boost, reward packs and the offline earnings. Wall-clock
// rules use engine::Time::WallClock() (UTC Unix seconds), so they run on
// while the app is closed.
//
// Execution order −100: in every phase the hub runs before the game's
// components of the default order, so their first-frame work finds the
// raft already rebuilt.
//
// Managers are found by type; one whose component is not in the scene is
// nullptr and every use of it is skipped. The raft, the UI and the relic
// bonuses are reached through small interfaces (IHubRaft, IHubUI,
// IHubRelics) that their components implement.
//
// Save() stays readable for the whole life of the scene, also after
// ResetProgress has retired it (HasSave() false), so per-frame readers of
// the closing frame never see a dangling record; nothing writes a retired
// save to the file.

#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "Core/Cost.h"
#include "Core/ResourceBank.h"
#include "Core/SaveData.h"
#include "Data/Enums.h"
#include "Data/GameConfig.h"
#include "Data/RaftLevel.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class IHubRaft;
class IHubRelics;
class IHubUI;
class Inventory;

// Managers of the scene. Each stays nullptr until its component exists.
class RaftGrid;
class HookController;
class FloatingSpawner;
class SurvivorManager;
class EnemyDirector;
class WeatherDirector;
class FXManager;
class AudioManager;
class SoundLibrary;
class UIManager;
class CameraController;
class BuildController;
class TutorialController;
class LightingController;
class RelicManager;
class DiveController;
class StoryManager;
class ResearchManager;
class ExpeditionManager;
class FishingController;
class AchievementManager;

class GameManager : public engine::Component {
public:
    // Texts of the progression rules.
    static constexpr const char* kLevelUpTitle = "木筏升级！";
    static constexpr const char* kLevelUpSubtitle = "{0}\n<size=70%>{1}</size>";
    static constexpr const char* kVictoryToast = "你已打造出一座海上城市！继续扩张，成为真正的海上大亨吧！";
    static constexpr const char* kResetFailedToast = "无法删除存档，进度没有重置。请稍后再试。";
    // Offline gaps shorter than this pay nothing (seconds).
    static constexpr int64_t kMinOfflineSeconds = 60;
    // The longest the production boost and lucky time run from now,
    // however many are stacked (seconds). A wall clock set back cannot
    // stretch them past this either.
    static constexpr int64_t kMaxBoostSeconds = 3600;
    static constexpr int64_t kMaxLuckySeconds = 3600;
    // Reward-offer cooldowns are shared by placement; none is longer than
    // this (seconds).
    static constexpr int64_t kMaxAdCooldownSeconds = 3600;

    GameManager();
    ~GameManager() override;

    // The hub of the live scene; nullptr before the first scene starts and
    // between a hub's destruction and the next scene's start.
    static GameManager* I();

    // --- Authored values (set by the scene builder before Awake) ---------
    GameConfig config;
    // Unscaled seconds between autosaves during gameplay.
    float autosaveInterval = 20;
    // With no title screen in the scene, begin the game on the first frame
    // (the app's windowless runs). Tests leave it off and call BeginGame.
    bool beginWithoutTitle = false;

    // --- Live state ------------------------------------------------------
    const GameConfig& Config() const { return config; }
    // The clip set; the audio manager holds the one copy (an empty set when
    // the scene has no audio manager).
    const SoundLibrary& Sounds() const;
    // The saved state; valid from Awake for the life of the hub.
    SaveData& Save() { return *save_; }
    const SaveData& Save() const { return *save_; }
    // False before Awake and after ResetProgress retired the save.
    bool HasSave() const { return save_ != nullptr && !saveRetired_; }
    ResourceBank& Bank() { return *bank_; }
    game::Inventory& Inventory() { return *inventory_; }
    // True from BeginGameplay on; never false again within a scene.
    bool Started() const { return started_; }
    // The offline reward computed on the first frame.
    const Cost& PendingOffline() const { return pendingOffline_; }
    float AutosaveTimer() const { return autosaveTimer_; }

    // --- Managers (nullptr when absent) ----------------------------------
    RaftGrid* Raft() const { return raft_; }
    HookController* Hooks() const { return hooks_; }
    FloatingSpawner* Spawner() const { return spawner_; }
    SurvivorManager* Survivors() const { return survivors_; }
    EnemyDirector* Enemies() const { return enemies_; }
    WeatherDirector* Weather() const { return weather_; }
    FXManager* FX() const { return fx_; }
    AudioManager* Audio() const { return audio_; }
    UIManager* UI() const { return ui_; }
    CameraController* Cam() const { return cam_; }
    BuildController* Build() const { return build_; }
    TutorialController* Tutorial() const { return tutorial_; }
    LightingController* Lighting() const { return lighting_; }
    RelicManager* Relics() const { return relics_; }
    DiveController* Dive() const { return dive_; }
    StoryManager* Story() const { return story_; }
    ResearchManager* Research() const { return research_; }
    ExpeditionManager* Expeditions() const { return expeditions_; }
    FishingController* Fishing() const { return fishing_; }
    AchievementManager* Achievements() const { return achievements_; }
    // The interfaces the hub itself calls (nullptr when absent).
    IHubRaft* RaftLink() const { return raftLink_; }
    IHubUI* UILink() const { return uiLink_; }
    IHubRelics* RelicLink() const { return relicLink_; }

    // --- Flow ------------------------------------------------------------
    // The title screen's start action; later calls do nothing.
    void BeginGame();
    // Begins gameplay (the prologue's completion action); later calls do nothing.
    void BeginGameplay();
    // Pays the offline reward times mul into the bank, part by part. The
    // reward is paid at most once per scene; false when already paid,
    // nothing is pending, or mul is not a positive number.
    bool ClaimOffline(float mul);
    // Copies the live state into the save and writes the file. Does
    // nothing without a (live) save or without a raft.
    void SaveNow();
    // Deletes the save file and reloads the scene, which then starts a new
    // game. When the file cannot be deleted the player is told, the error
    // logged and nothing else changes; returns false then.
    bool ResetProgress();

    // --- Raft level ------------------------------------------------------
    // Save().raftLevel clamped to [1, number of levels].
    int RaftLevelIndex() const;
    // The current level's data (a default level when none is configured).
    const RaftLevel& LevelData() const;
    // The next level, or nullptr at the last level.
    const RaftLevel* NextLevelData() const;
    // Checks for level-ups after the raft gained ground tiles; one full
    // level-up per threshold crossed, in level order.
    void OnTilesChanged();
    // Second line of the level-up banner for reaching `level`: unlocked
    // buildings, the new feature, pirates and storms, one per line.
    std::string LevelUpDetails(int level) const;

    // --- Multipliers -----------------------------------------------------
    // (2 while boosted, else 1) × (1 + 0.6 × (level − 1)).
    float ProductionMultiplier() const;
    // Level value × item-value upgrade × (1 + relic item-value bonus),
    // computed in single precision.
    double ItemValueMultiplier() const;

    // --- Global upgrades -------------------------------------------------
    int UpgradeLevel(UpgradeType t) const;
    // The upgrade's value at its level; 1 when it has no definition.
    float UpgradeValue(UpgradeType t) const;
    // Buys the next level with gold; false (nothing spent) at the top level,
    // without a definition or when the gold is short. Writes no save.
    bool TryBuyUpgrade(UpgradeType t);

    // --- Boost -----------------------------------------------------------
    bool BoostActive() const;
    float BoostRemaining() const;
    // Starts the boost or adds to its end; whole seconds, non-positive or
    // non-finite amounts are ignored; the end is at most kMaxBoostSeconds
    // from now.
    void StartBoost(float seconds);
    // Keeps every wall-clock timer of the save within its whole length from
    // now (boost, lucky time, ad cooldowns, the running research, voyages), so a clock
    // set back does not stretch them by the same span; a clock set back
    // while the game runs moves every end back by that span (ad cooldowns
    // too). Runs at start-up and every frame.
    void ClampTimers();

    // --- Packs and offline earnings --------------------------------------
    // Each part × ItemValueMultiplier, rounded up.
    Cost SupplyPack(const Cost& c) const;
    // Pays a pack into the bank with its feedback (flying icons, sound, coins).
    void GrantPack(const Cost& c, const glm::vec3& at);
    // The reward for the time since the last save: nothing below 60 s, at
    // most offlineMaxSeconds, × offlineEfficiency, each part floored, never
    // negative.
    Cost ComputeOffline() const;

    // --- Component phases ------------------------------------------------
    int ExecutionOrder() const override { return -100; }
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void FindManagers();
    void LevelUp();

    static inline engine::Weak<GameManager> instance_;

    std::unique_ptr<SaveData> save_;
    bool saveRetired_ = false;
    std::unique_ptr<ResourceBank> bank_;
    std::unique_ptr<game::Inventory> inventory_;
    bool started_ = false;
    bool gameBegun_ = false;
    bool offlineClaimed_ = false;
    float autosaveTimer_ = 0;
    Cost pendingOffline_;
    int64_t lastClock_ = 0;  // the wall clock ClampTimers saw last

    RaftGrid* raft_ = nullptr;
    HookController* hooks_ = nullptr;
    FloatingSpawner* spawner_ = nullptr;
    SurvivorManager* survivors_ = nullptr;
    EnemyDirector* enemies_ = nullptr;
    WeatherDirector* weather_ = nullptr;
    FXManager* fx_ = nullptr;
    AudioManager* audio_ = nullptr;
    UIManager* ui_ = nullptr;
    CameraController* cam_ = nullptr;
    BuildController* build_ = nullptr;
    TutorialController* tutorial_ = nullptr;
    LightingController* lighting_ = nullptr;
    RelicManager* relics_ = nullptr;
    DiveController* dive_ = nullptr;
    StoryManager* story_ = nullptr;
    ResearchManager* research_ = nullptr;
    ExpeditionManager* expeditions_ = nullptr;
    FishingController* fishing_ = nullptr;
    AchievementManager* achievements_ = nullptr;

    IHubRaft* raftLink_ = nullptr;
    IHubUI* uiLink_ = nullptr;
    IHubRelics* relicLink_ = nullptr;
};

}  // namespace game
