#pragma once
// RelicManager: the owned relics, their summed bonuses, relic finds and the
// three timed relic effects (GameManager::Relics, and the hub's IHubRelics).
//
// Owned levels live here and in SaveData::relics at once; Grant is the only
// write path and updates both. Levels are loaded on the first frame from
// the save, keeping only ids the configuration knows (unknown saved
// entries stay in the save untouched). Bonus(stat) is the plain sum of
// level × perLevel over every owned relic's effects, rebuilt lazily after
// a change; the reading system decides how a value applies.
//
// Finds: RollQuality picks a quality from the surface or dive weights
// (relic luck raises the better qualities), RollRelic picks a relic of a
// quality (unowned ones twice as often, maxed ones only when all of that
// quality are maxed) and Grant raises its level or, at the maximum, pays
// gold instead. The reveal effects and GameEvents::RelicFound belong to
// the caller (the loot grant); the reveal popup is shown through
// showReveal when a sea grant asks for it.
//
// Timed effects, once gameplay has started: a glowing relic crate drifts
// past the raft every relicCrateInterval seconds (shortened by luck; the
// first 45 s after loading) while the tutorial is done and no dive or
// story runs; GoldPerMinute pays a quarter of its value every 15 s; AutoHook
// throws a hook at the nearest drifting item every max(1.5, 9 − A) s.
//
// Weighted picks draw u uniform in [0, 1], set r = u × total and walk the
// entries subtracting their weights; the first positive-weight entry at
// which r ≤ 0 wins, so zero weights never win.

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Core/Event.h"
#include "Core/IHubRelics.h"
#include "Data/Enums.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

namespace game {

class FloatingItem;
class FloatingSpawner;
class GameConfig;
class Hero;
class HookController;
class RelicDefinition;
class SeaLinks;

class RelicManager : public engine::Component, public IHubRelics {
public:
    // What one grant did (shown by the reveal popup).
    struct GrantResult {
        // The catalogue's relic; nullptr when nothing was granted.
        const RelicDefinition* def = nullptr;
        bool isNew = false;  // not owned before
        int oldLevel = 0;
        int newLevel = 0;           // equal to oldLevel when converted to gold
        double convertedGold = 0;  // gold paid instead of a level, else 0
    };

    // --- Texts --------------------------------------------------------------
    static constexpr const char* kCrateToastTail = "宝箱漂过来了！快去捞！";
    static constexpr const char* kIntroTitle = "神秘宝箱出现！";
    static constexpr const char* kIntroSubtitle =
        "发光的宝箱里藏着稀有宝物\n光柱颜色代表品质：<color=#40A8FF>蓝</color> < <color=#B860FF>紫</color> < "
        "<color=#FFC838>金</color> < <color=#FF4838>红</color>";
    static constexpr const char* kIntroHint = "把发光的宝箱捞上来！";

    // --- Tuning -------------------------------------------------------------
    static constexpr float kFirstCrateDelay = 45;     // eligible seconds after loading
    static constexpr float kCrateExtraDistance = 16;  // beyond the raft's edge
    static constexpr float kCrateToastSeconds = 2.5f;
    static constexpr float kGoldInterval = 15;        // seconds between gold payments
    static constexpr float kAutoHookBase = 9;         // seconds before AutoHook
    static constexpr float kAutoHookMin = 1.5f;
    static constexpr float kAutoHookReach = 0.8f;     // of the hook's range
    static constexpr float kAutoHookRetry = 0.8f;     // of the interval, after a miss
    static constexpr int kStatCount = 16;

    // --- Authored values ----------------------------------------------------
    std::string relicCrateItemId = "relic_crate";

    // --- Links to later systems (empty slots give the fallback noted) -------
    // The tutorial is finished; empty: finished (no tutorial holds crates back).
    std::function<bool()> tutorialDone;
    // The reveal popup for a sea grant; empty: no popup.
    std::function<void(const GrantResult&)> showReveal;
    // Queues a tutorial hint with a world target (false when it has none
    // right now) and a completion test; empty: no hint.
    std::function<void(const std::string& text, std::function<bool(glm::vec3&)> target, std::function<bool()> done)>
        queueHint;
    // Floats a resource amount at a world point with a scale; empty: nothing shown.
    std::function<void(ResourceType t, double amount, const glm::vec3& at, float scale)> floatResource;

    // Raised after every grant, conversions to gold included.
    Event<> Changed;

    // --- Owned relics -------------------------------------------------------
    int OwnedCount() const { return static_cast<int>(levels_.size()); }
    // 0 when not owned or none given.
    int Level(const RelicDefinition* d) const;
    int Level(const std::string& id) const;
    // Summed bonus of one kind; 0 for a value outside RelicStat.
    float Bonus(RelicStat stat) const override;
    // A relic's effective maximum level (at least 1).
    static int MaxLevelOf(const RelicDefinition& d);

    // --- Finds --------------------------------------------------------------
    RelicQuality RollQuality(bool underwater, RelicQuality minimum) const;
    // nullptr when the configuration has no relic of that quality.
    const RelicDefinition* RollRelic(RelicQuality q) const;
    // Raises the relic's level or pays gold at its maximum. A relic the
    // configuration does not hold (or none) grants nothing: def is nullptr.
    GrantResult Grant(const RelicDefinition* d);

    // --- The pieces of the rolls (deterministic in u ∈ [0, 1]) -------------
    // The quality weights after luck, qualities below minimum at 0; missing,
    // negative or non-finite configured weights count as 0.
    std::array<float, 4> QualityWeights(bool underwater, RelicQuality minimum) const;
    // The weighted walk; minimum when nothing wins (all weights 0).
    static RelicQuality PickQuality(const std::array<float, 4>& weights, RelicQuality minimum, float u);
    // Configured relics of quality q below their maximum level, else all of q.
    std::vector<const RelicDefinition*> Candidates(RelicQuality q) const;
    // 2 for a relic not owned, 1 for an owned one.
    float CandidateWeight(const RelicDefinition& d) const;
    // The weighted walk over candidates; the last one when nothing wins.
    const RelicDefinition* PickRelic(const std::vector<const RelicDefinition*>& candidates, float u) const;
    // Gold for a find at the maximum: ceil((q × 2.5 + 1) × 40 × mul).
    static double ConvertedGold(RelicQuality q, double itemValueMul);

    // --- Timed effects ------------------------------------------------------
    // The floating crate (with a RelicCrate of a rolled quality), or
    // nullptr without a crate definition, a spawner or a spawned item.
    FloatingItem* SpawnSurfaceCrate();
    // Seconds between automatic throws at an AutoHook bonus a.
    static float AutoHookInterval(float a);
    // Gold of one trickle payment at GoldPerMinute b and level multiplier mul.
    static double TrickleGold(float b, float levelMul);
    float CrateTimer() const { return crateTimer_; }
    float GoldTimer() const { return goldTimer_; }
    float AutoHookTimer() const { return autoHookTimer_; }
    void SetCrateTimer(float seconds) { crateTimer_ = seconds; }

    // --- Wiring -------------------------------------------------------------
    // Reloads the owned levels from the hub's save and restarts the crate
    // timer (done on the first frame).
    void Load();
    // Fills the relic slots of the sea's links with this manager (held
    // weakly): quality and relic rolls, the grant with its reveal popup and
    // the quality of a caught crate.
    void LinkSea(SeaLinks& sea);

    void Start() override;
    void Update() override;

private:
    const GameConfig& Config() const;
    void Rebuild() const;
    void UpdateCrates(float dt);
    void UpdateGold(float dt);
    void UpdateAutoHook(float dt);
    void AnnounceCrate(FloatingItem& item, RelicQuality q);
    FloatingSpawner* Spawner();
    HookController* Hooks();
    Hero* FindHero();

    std::map<std::string, int> levels_;
    mutable std::array<float, kStatCount> bonusCache_{};
    mutable bool dirty_ = true;
    float crateTimer_ = kFirstCrateDelay;
    float goldTimer_ = 0;
    float autoHookTimer_ = 0;

    engine::Weak<FloatingSpawner> spawner_;
    engine::Weak<HookController> hooks_;
    engine::Weak<Hero> hero_;
};

}  // namespace game
