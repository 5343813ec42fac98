#pragma once
// ExpeditionManager: sends crewed vessels from the raft's docks to the
// authored sea regions and brings them back with resources, items, rescued
// survivors and sometimes a relic. Reached as GameManager::Expeditions().
//
// A voyage runs on the wall clock (engine::Time::WallClock), so it also
// runs while the app is closed. Its outcome is fixed by the seed stored at
// departure and worked out when it returns: the same saved voyage with the
// same configuration and research always gives the same loot. Returns are
// checked once a second of unscaled time during gameplay; everything is
// granted and saved at once, and the results queue (not saved) until the
// player is free to see them (no modal popup, no fishing, no dive).
//
// The save is written right after a departure and after every return.
// Nothing here throws; refusals are the player texts of BlockReason.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Core/Cost.h"
#include "Core/ExpeditionSave.h"
#include "Core/SurvivorSave.h"
#include "Data/Enums.h"
#include "Data/ItemAmount.h"
#include "engine/core/Component.h"

namespace game {

class DockBuilding;
class ExpeditionRegion;
class RelicDefinition;

class ExpeditionManager : public engine::Component {
public:
    // Player texts.
    static constexpr const char* kNeedLevel = "需要木筏 Lv.{0}";
    static constexpr const char* kNeedTech = "需要相关科技";
    static constexpr const char* kNeedVehiclePrefix = "需要";
    static constexpr const char* kNeedVehicleSuffix = "或更好的船";
    static constexpr const char* kNoDockPrefix = "还没有";
    static constexpr const char* kNoDockSuffix = "（建造对应的码头/船坞）";
    static constexpr const char* kBusy = "船只正在远航";
    static constexpr const char* kNeedCrew = "需要 {0} 名船员（木筏上幸存者不足）";
    static constexpr const char* kSailToast = "{0}起航，前往「{1}」！";
    static constexpr const char* kReturnToast = "{0}从「{1}」归来！";
    static constexpr const char* kHarborId = "harbor";

    // A worked-out return, handed to the result popup.
    struct Result {
        const ExpeditionRegion* region = nullptr;  // none when the region was removed
        VehicleType vehicle = VehicleType::Sailboat;
        Cost resources;
        std::vector<ItemAmount> items;
        std::vector<SurvivorSave> rescued;
        const RelicDefinition* relic = nullptr;
        std::optional<std::string> log;
        bool doubled = false;
    };

    // --- Links ---------------------------------------------------------------
    // Shows one result (the result popup). Empty: a toast names the return.
    std::function<void(const Result&)> showResult;

    // --- Availability ----------------------------------------------------------
    // Raft level ≥ expeditionUnlockLevel, or a "harbor" stands on the raft.
    bool Unlocked() const;
    // The saved running voyages, in departure order.
    const std::vector<ExpeditionSave>& Running() const;
    // The first dock of the raft for v, or nullptr.
    DockBuilding* DockFor(VehicleType v) const;
    bool VehicleBusy(VehicleType v) const;
    // A dock for v exists and v is home.
    bool VehicleReady(VehicleType v) const;
    // False with the player's reason while the raft level or research is short.
    bool RegionAvailable(const ExpeditionRegion& r, std::string* reason = nullptr) const;
    // Seconds of the voyage: durationSeconds / speed(v).
    float Duration(const ExpeditionRegion& r, VehicleType v) const;
    // v is at least the region's minimum vehicle.
    bool CanUse(const ExpeditionRegion& r, VehicleType v) const;
    // Why v cannot sail to r now (first match), or none.
    std::optional<std::string> BlockReason(const ExpeditionRegion& r, VehicleType v) const;

    // --- Voyages -------------------------------------------------------------------
    // Departs when BlockReason gives none: picks the crew, stores the voyage
    // with a fresh seed, sends crew and vessel off, toasts and saves.
    bool TrySend(const ExpeditionRegion& r, VehicleType v);
    // Wall-clock seconds left, never below 0.
    float Remaining(const ExpeditionSave& e) const;
    // Share of the voyage done, in [0, 1].
    float Progress01(const ExpeditionSave& e) const;
    // Ends the voyage now; it returns on the next frame (the instant-return offer).
    void FinishNow(ExpeditionSave& e);
    // Doubles the voyage's loot (the double-reward offer).
    void Double(ExpeditionSave& e);
    // Finds the saved record equal to e (the panels hold copies); nullptr when gone.
    ExpeditionSave* Find(const ExpeditionSave& e);

    // --- Results -------------------------------------------------------------------
    // Grants a returned voyage (crew back, loot, survivors, relic, counters,
    // event, save) and describes it. A removed region grants nothing.
    Result Resolve(const ExpeditionSave& e);
    // Results worked out but not shown yet, oldest first.
    const std::deque<Result>& PendingResults() const { return pendingResults_; }
    float CheckTimer() const { return checkTimer_; }

    // --- Component -----------------------------------------------------------------
    // Fills the links that other areas read (dock busy state, HUD badge).
    void Awake() override;
    // Docks of running voyages show their vessels away.
    void Start() override;
    // Checks returns once a second and shows one pending result when free.
    void Update() override;

private:
    bool FreeToShow() const;
    void ShowNext();

    std::deque<Result> pendingResults_;
    float checkTimer_ = 0;
};

}  // namespace game
