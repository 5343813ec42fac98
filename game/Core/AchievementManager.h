#pragma once
// AchievementManager: the 43 statistics and the authored achievements
// (GameManager::I()->Achievements()).
//
// Statistics (AchStat) are either counters kept here — fed by the event
// hub, by positive bank changes and by direct Add calls from the systems
// that know (upgrades, storms, survivors, fish sales, research points) —
// or values read live from the save and the managers (Value). An
// achievement is reached ("done") when its statistic reaches the target,
// announced with a toast (toasts are spaced toastSpacing apart and wait
// while a hold is active, e.g. a cutscene or fishing), and paid when the
// player claims it. Checks are batched: every checkInterval seconds, and
// 0.15 s after anything relevant happened.
//
// Lifecycle: the hub calls Init once after every component is set up;
// counting starts there (gains on the title screen count). Checks, toasts
// and play time run only during gameplay (GameManager::Started). The first
// check of a session summarises what the save already met in one toast
// instead of one toast each.
//
// Persistence: counters live in SaveData::achStats (indexed by AchStat,
// padded to kAchStatCount, entries beyond it kept as they are), reached
// and claimed ids in achDone / achClaimed, building kinds ever placed in
// achBuilt. Counters are copied into the save as they change, so any save
// point writes them. Claims are save points.
//
// A statistic read from a manager the scene lacks reads 0. Without a
// catalogue (an empty list) the manager only counts.

#include <array>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Core/Event.h"
#include "Data/AchievementDef.h"
#include "Data/Enums.h"
#include "engine/core/Component.h"

namespace game {

class BuildingDefinition;
class FishDefinition;
class ItemDefinition;
class ResourceBank;

class AchievementManager : public engine::Component {
public:
    // --- Texts -----------------------------------------------------------
    static constexpr const char* kReachedToastOpen = "<sprite name=\"trophy\"> 成就达成「";
    static constexpr const char* kReachedToastClose = "」  <size=80%>点击右上角奖杯领取奖励</size>";
    static constexpr const char* kSummaryToast = "<sprite name=\"trophy\"> 你已经达成了 {0} 个成就，快去领取奖励！";
    static constexpr float kSummaryToastSeconds = 3;
    // A check runs at most this long after something relevant happened.
    static constexpr float kHurrySeconds = 0.15f;
    // A statistic this close under its target counts as reached.
    static constexpr double kReachSlack = 0.000001;

    // --- Authored values -------------------------------------------------
    float checkInterval = 1.5f;  // unscaled seconds between checks
    float toastSpacing = 2.2f;   // unscaled seconds between achievement toasts

    // --- Set-up ----------------------------------------------------------
    // Takes the catalogue, loads the saved counters and sets, subscribes to
    // the game's events and the bank. Later calls do nothing.
    void Init();
    bool Initialized() const { return started_; }
    // While any hold returns true, achievement toasts wait (reaching does
    // not). The story's cutscenes and the fishing mode register one each.
    void AddToastHold(std::function<bool()> hold);
    // Some hold is active now; the number of holds registered.
    bool ToastsHeld() const;
    int ToastHoldCount() const { return static_cast<int>(toastHolds_.size()); }

    // --- Catalogue and progress -----------------------------------------
    // The catalogue in authored order (empty before Init or without one).
    const std::vector<AchievementDef>& All() const { return catalog_; }
    int Total() const { return static_cast<int>(catalog_.size()); }
    // Catalogue achievements reached / reached and not yet claimed.
    int DoneCount() const;
    int ClaimableCount() const { return claimableCount_; }
    bool IsDone(const AchievementDef* a) const;
    bool IsClaimed(const AchievementDef* a) const;
    // 1 when done, else Value / target clamped to [0, 1].
    float Progress01(const AchievementDef* a) const;
    // Achievements reached and waiting for their toast.
    size_t QueuedToasts() const { return toasts_.size(); }

    // --- Statistics ------------------------------------------------------
    // Adds to a kept counter (after Init, amount > 0 and finite, not while a
    // reward is being paid) and hurries the next check.
    void Add(AchStat stat, double amount);
    // The statistic's current value (kept or live).
    double Value(AchStat stat) const;

    // --- Rewards ---------------------------------------------------------
    // The reward's item, or none (no id, or an id no catalogue holds).
    const ItemDefinition* Item(const AchievementDef* a) const;
    // What Grant would pay at mul, parts joined by two spaces.
    std::string RewardText(const AchievementDef* a, float mul) const;
    // Claims a reached, unclaimed achievement and pays its reward times
    // mul; saves. False (nothing changed) when not reached, already
    // claimed, or mul is not a positive finite number.
    bool Claim(const AchievementDef* a, float mul = 1);
    // Claims every claimable achievement at ×1 in catalogue order; saves
    // once when any was claimed. Returns how many.
    int ClaimAll();

    // Raised when the reached or claimed sets change.
    Event<> Changed;

    // --- Component phases ------------------------------------------------
    void Update() override;
    void OnDestroy() override;

private:
    double Counter(AchStat stat) const;
    void StoreCounter(int index);
    void Hurry();
    void Check();
    void Recount();
    void MarkClaimed(const AchievementDef& a);
    void Grant(const AchievementDef& a, float mul);
    void ShowNextToast();
    void OnBuilt(const BuildingDefinition* def);
    void OnFish(const FishDefinition* fish, float weight);
    void OnBank(ResourceType resource, double change);

    std::vector<AchievementDef> catalog_;
    std::array<double, kAchStatCount> counters_{};
    std::set<std::string> done_;
    std::set<std::string> claimed_;
    std::deque<const AchievementDef*> toasts_;
    float checkTimer_ = 0;
    float toastTimer_ = 0;
    float playSeconds_ = 0;
    bool started_ = false;
    bool granting_ = false;
    bool silentFirstCheck_ = true;
    int claimableCount_ = 0;

    std::vector<std::function<bool()>> toastHolds_;

    // The bank subscription, removed on destroy while that bank lives.
    ResourceBank* bank_ = nullptr;
    int bankHandler_ = 0;
};

}  // namespace game
