#pragma once
// DiveController: the dive mini-game (reached as GameManager::I()->Dive()).
//
// Surface → Descending (StartDive) → Diving (the diver reached its first
// target) → Ascending (Ascend: out of air or the surface button) → Surface
// (the diver rose above y = -1; the dive finishes). On the surface the tank
// refills over GameConfig::diveCooldown seconds; a dive is refused before
// the unlock level, while a dive runs, while the tank refills and while
// any enemy is alive. Starting leaves build mode first.
//
// While Diving, the oxygen clock runs on scaled time (frozen under modal
// UI), the player steers by pressing the seabed, and untaken loot within
// collectRadius flies to the diver and is granted at GameConfig::
// diveLootValue × (1 + relic dive-loot bonus). Every positive change of
// the bank during the dive (loot and production alike) is counted for the
// summary. A finished dive restores the hero, shows the summary, raises
// GameEvents::DiveFinished and saves at once.
//
// It fills the dive gates the other systems read (SeaLinks, UILinks,
// BuildLinks, the story manager) when it starts. Every manager it reaches
// is optional.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Core/Cost.h"
#include "Data/Enums.h"
#include "Data/FloatingItemDefinition.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

namespace engine {
class Template;
}

namespace game {

class DiveZone;
class Diver;
class SeabedLoot;

class DiveController : public engine::Component {
public:
    enum class State : int32_t { Surface = 0, Descending = 1, Diving = 2, Ascending = 3 };

    // --- Texts ------------------------------------------------------------
    static constexpr const char* kLocked = "木筏达到 Lv.{0} 后解锁潜水";
    static constexpr const char* kBusy = "正在潜水";
    static constexpr const char* kRefilling = "氧气瓶充气中…还需 {0} 秒";
    static constexpr const char* kEnemies = "附近有敌人，先击退它们再下潜！";
    static constexpr const char* kStung = "被水母蛰了！氧气 -4秒";
    static constexpr const char* kIntroTitle = "解锁潜水打捞！";
    static constexpr const char* kIntroSubtitle = "穿上潜水服，下到海底寻宝\n海底的宝物价值是海面的好几倍";
    static constexpr const char* kHintButton = "点击【潜水】按钮，下潜到海底寻宝！";
    static constexpr const char* kHintSwim = "点击或按住海底，潜水员会游过去\n靠近宝物自动拾取，注意氧气和水母！";

    // --- Tuning -----------------------------------------------------------
    static constexpr float kWarnBelow = 6;      // seconds of air that start the warning
    static constexpr float kSteerRadius = 30;   // taps are pulled onto this disc
    static constexpr float kStingCost = 4;      // seconds of air a sting takes
    static constexpr float kStingFloor = 0.5f;  // a sting never empties the tank

    // --- Authored values ----------------------------------------------------
    const engine::Template* diverPrefab = nullptr;
    std::string relicChestId = "deep_relic";
    glm::ivec2 lootCount{11, 15};  // both ends included
    float collectRadius = 2.6f;
    float swimHeight = 1.3f;
    // The seabed template of a loot definition (DiveScene fills it). Empty
    // or null: the piece is not placed.
    std::function<const engine::Template*(const FloatingItemDefinition& def)> lootTemplate;
    // Shows the end-of-dive summary (gains, pieces, relic pieces). Empty:
    // the UI hub's summary, when there is one (optional: the game leaves it
    // empty).
    std::function<void(const Cost& gained, int items, int relics)> showSummary;

    // --- State --------------------------------------------------------------
    State state() const { return state_; }
    bool Active() const { return state_ != State::Surface; }
    bool Diving() const { return state_ == State::Diving; }
    // Raft level ≥ GameConfig::diveUnlockLevel (or forced for tests).
    bool Unlocked() const;
    float Oxygen() const { return oxygen_; }
    float MaxOxygen() const { return maxOxygen_; }
    float Cooldown() const { return cooldown_; }
    float CooldownFraction() const;
    int Collected() const { return collectedCount_; }
    int RelicsCollected() const { return relicCount_; }
    int Remaining() const { return static_cast<int>(loot_.size()); }
    const Cost& Gained() const { return gained_; }
    // 25 (config) + the DiveOxygen upgrade + the relic dive-oxygen bonus.
    float OxygenCapacity() const;
    std::optional<glm::vec3> DiverPosition() const;
    Diver* GetDiver() const;
    DiveZone* Zone() const { return zone_; }
    // Pieces still on the seabed.
    const std::vector<engine::Weak<SeabedLoot>>& Loot() const { return loot_; }

    // --- Actions --------------------------------------------------------------
    // The refusal reason as a player text; empty when a dive may start.
    bool CanDive(std::string& reason) const;
    // Starts a dive, or toasts the refusal with the error sound.
    void StartDive();
    // Surfaces (only from Descending or Diving).
    void Ascend();
    // Refills the tank at once (the reward offer).
    void RefillNow() { cooldown_ = 0; }
    // Refills and unlocks regardless of the raft level (automation, tests).
    void ForceUnlockedForTest();
    // A jellyfish stung the diver at `point`: 4 s of air, never below 0.5 s.
    void Sting(const glm::vec3& point);
    // While Diving: swim to swimHeight above the seabed under `point`.
    void DebugSwimTo(const glm::vec3& point);
    std::optional<glm::vec3> NearestLoot() const;
    // A tap or drag on the seabed at a horizontal point: pulled onto the
    // 30-unit disc about the origin, then the diver's target above the floor.
    void SteerTo(const glm::vec3& seabedPoint);
    // A point at a uniform spot of the ring [minR, maxR] about the origin,
    // on the seabed.
    static glm::vec3 RandomSpot(float minR, float maxR);

    // --- Component phases -------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void LinkGates();
    void LayoutLoot();
    void ReleaseLoot();
    void Place(const FloatingItemDefinition& def, const glm::vec3& at, std::optional<RelicQuality> quality);
    void DivingStep(float dt);
    void Steer();
    void CollectNear();
    void OnCollected(SeabedLoot* piece);
    void Finish();
    void TestIntro();
    bool ModalOpen() const;
    void Sound(const char* which, float volume, float spread) const;

    State state_ = State::Surface;
    engine::Weak<Diver> diver_;
    DiveZone* zone_ = nullptr;
    std::vector<engine::Weak<SeabedLoot>> loot_;
    std::vector<engine::Weak<SeabedLoot>> flying_;  // collected, still on their way
    float oxygen_ = 0;
    float maxOxygen_ = 0;
    float cooldown_ = 0;
    float warnTimer_ = 0;
    int32_t collectedCount_ = 0;
    int32_t relicCount_ = 0;
    Cost gained_;
    bool pressBlocked_ = false;
    bool forceUnlocked_ = false;
    int bankHandle_ = -1;
    engine::Weak<engine::GameObject> hidden_;  // the hero figure while diving
};

}  // namespace game
