#pragma once
// ResearchManager: the tech tree (GameManager::I()->Research()).
//
// The player spends research points (SaveData::tech), resources and items
// to start one research at a time. A research ends on the wall clock
// (engine::Time::WallClock, whole UTC Unix seconds) at the saved
// researchEndUnix, so it also runs on while the app is closed: a research
// whose end passed meanwhile completes on the first frame of gameplay.
// Completed techs (SaveData::techs, in completion order) switch on
// TechFeature flags that other systems test with Has, and unlock the
// buildings that name them as requiredTech.
//
// Starting and completing a research are save points (GameManager::
// SaveNow). Refusals come with the reason text of BlockReason; TryStart
// then changes nothing. The research panel shows that reason to the player.
//
// All state lives in the hub's save; without a hub every query reads as
// "nothing" and every change is skipped.

#include <optional>
#include <string>

#include "Core/Event.h"
#include "Data/Enums.h"
#include "engine/core/Component.h"

namespace game {

class BuildingDefinition;
class GameManager;
class TechDefinition;

class ResearchManager : public engine::Component {
public:
    // --- Texts -----------------------------------------------------------
    static constexpr const char* kDoneTitle = "研究完成！";
    static constexpr const char* kAlreadyDone = "已完成";
    static constexpr const char* kRunning = "研究中";
    static constexpr const char* kNeedLevel = "需要木筏 Lv.{0}";
    static constexpr const char* kNeedPrereqOpen = "需要先研究「";
    static constexpr const char* kNeedPrereqClose = "」";
    static constexpr const char* kOtherRunning = "已有研究进行中";
    static constexpr const char* kNoPoints = "科技值不足";
    static constexpr const char* kNoResources = "资源不足";
    static constexpr const char* kMissingItem = "缺少";
    // No tech given, or no game running.
    static constexpr const char* kCannotStart = "无法研究";

    // --- State -----------------------------------------------------------
    // Research is offered from the configured raft level on.
    bool Unlocked() const;
    // Research points held.
    double Points() const;
    // The running research; none when idle or when the saved id no longer
    // names a tech (such a research never completes).
    const TechDefinition* Current() const;
    // Seconds until the running research ends, 0 when idle.
    float Remaining() const;
    // 1 − Remaining / max(1, Current's base researchSeconds); 0 when idle.
    // Not clamped: a research shortened by a worker-speed bonus starts
    // part-filled.
    float Progress01() const;

    // --- Points ----------------------------------------------------------
    // Adds earned points (counted as TechEarned by the achievements).
    // Amounts that are not positive finite numbers are ignored.
    void AddPoints(double amount);

    // --- Tech queries ----------------------------------------------------
    bool IsResearched(const TechDefinition* def) const;
    bool IsResearched(const std::string& id) const;
    // Every present prerequisite researched and the raft level reached.
    bool PrerequisitesMet(const TechDefinition* t) const;
    // Points, resources and items all held.
    bool CanAfford(const TechDefinition* t) const;
    // Why t cannot start now (first reason wins), or none when it can.
    std::optional<std::string> BlockReason(const TechDefinition* t) const;
    // True when every bit of f is among the completed techs' features
    // (Has(None) is true).
    bool Has(TechFeature f) const;
    // True without requiredTech, else when that tech is researched.
    bool BuildingAvailable(const BuildingDefinition* def) const;

    // --- Actions ---------------------------------------------------------
    // Pays and starts t; false with nothing spent when BlockReason gives a
    // reason or a payment fails. Saves on success.
    bool TryStart(const TechDefinition* t);
    // Ends the running research now; it completes on the next frame.
    void FinishNow();
    // Completes t without research, banner or save (automation); nothing
    // when t is none or already researched.
    void Grant(const TechDefinition* t);

    // Raised when a research completes.
    Event<const TechDefinition*> Completed;

    // --- Component phases ------------------------------------------------
    void Update() override;

private:
    void Complete(const TechDefinition* t);
    void AddResearched(const std::string& id);
    void RebuildFeatures() const;

    // The union of the completed techs' features, rebuilt on demand.
    mutable TechFeature features_ = TechFeature::None;
    mutable bool featuresDirty_ = true;
    // Size of the techs list the cache was built from, so a list changed
    // behind this manager's back (a loaded save) is noticed too.
    mutable size_t featuresFrom_ = 0;
};

}  // namespace game
