#pragma once
// Building: the component on every building object — one building standing
// on one raft tile (a ground tile or a floor plate).
//
// The base holds the definition, level, tile and worker, answers what every
// building shares (staffing, efficiency, upgrade price, height,
// habitability, stats text), performs upgrades and declares the virtual
// operations through which the raft grid, the survivor roster and the
// building panels treat every kind alike. Kinds with behaviour of their own
// derive from it; BuildingFactory decides which class a definition gets.
//
// Lifecycle: RaftGrid::PlaceBuilding creates the object as a child of its
// tile, calls Init, and a saved building then receives LoadState(data). It
// lives until RaftGrid::RemoveBuilding calls OnRemoved() and destroys it.
// Levels only rise, one per successful TryUpgrade. Nothing here throws.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "Core/Cost.h"
#include "Data/BuildingDefinition.h"
#include "Data/Enums.h"
#include "Data/ItemAmount.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace game {

class RaftGrid;
class RaftTile;
class Survivor;

class Building : public engine::Component {
public:
    // Texts of the base stats.
    static constexpr const char* kPopText = "人口上限 +{0}";
    static constexpr const char* kWallText = "放在木筏外圈可抵挡鲨鱼和海盗的掠夺（防御 {0:0}%）";
    static constexpr const char* kHabitPlus = "\n宜居度 +{0}";
    static constexpr const char* kHabitMinus = "\n宜居度 {0}";

    // --- Authored parts (any may be missing) ---------------------------------
    engine::Transform* visual = nullptr;          // scaled by level, punched by effects
    engine::Transform* workPoint = nullptr;       // where the worker stands
    engine::GameObject* needWorkerIcon = nullptr;  // "needs a worker" marker
    // The renderer that shows the per-level model (BuildingModels); none
    // keeps whatever the template shows.
    engine::MeshRenderer* levelModel = nullptr;

    // --- Virtual operations ----------------------------------------------------
    // Def.cost × Def.upgradeCostMul^Level, each part rounded up.
    virtual Cost UpgradeCost() const;
    // Storeys the building fills: Def.heightLayers, at least 1.
    virtual int HeightLayers() const;
    // Def.habitability + (Level − 1) / 2 when positive, else unchanged.
    virtual int HabitabilityContribution() const;
    // Binds definition and tile; Level = 1 for level ≤ 0, else at most
    // Def.maxLevel; applies the level look and hides the worker marker.
    // Overrides call the base first.
    virtual void Init(const BuildingDefinition* def, RaftTile* tile, int level);
    // Items an upgrade takes besides resources; empty for none.
    virtual std::vector<ItemAmount> UpgradeItems() const { return {}; }
    virtual bool CanUpgradeStructurally() const { return true; }
    // Scales the visual to VisualScale and shows the level's model.
    virtual void ApplyLevelVisual();
    virtual void OnLevelChanged() {}
    // The state string kept in the save (empty for none) and its restore.
    virtual std::string SaveState() const { return {}; }
    virtual void LoadState(const std::string& /*data*/) {}
    // Called by RaftGrid::RemoveBuilding before the object is destroyed.
    virtual void OnRemoved() {}
    // Per-frame work; overrides call the base first.
    void Update() override;
    // Output per second including efficiency; false for none.
    virtual bool TryGetRate(ResourceType& type, double& perSecond) const;
    // Description of the building at `level` (the panel shows the next one).
    virtual std::string StatsText(int level) const;
    // Structural refresh of the raft (walls link to their neighbours).
    virtual void RefreshConnections(RaftGrid& /*grid*/) {}

    // --- Upgrades and animation ------------------------------------------------
    // Pays UpgradeCost and UpgradeItems and rises one level. Refused (false,
    // nothing paid) at the maximum level, when the structure forbids it, or
    // when either price cannot be paid in full.
    bool TryUpgrade();
    // Grows the visual out of the deck (0.55 s, OutElastic).
    void PlayBuildAnimation();
    // The habitability line of the stats texts ("" for none).
    std::string HabitText() const;

    // --- State -----------------------------------------------------------------
    const BuildingDefinition* Def() const { return def_; }
    int Level() const { return level_; }
    RaftTile* Tile() const { return tile_; }
    Survivor* Worker() const { return worker_; }
    // Set and cleared by the survivor roster's job assignment.
    void SetWorker(Survivor* s) { worker_ = s; }
    engine::Transform* Visual() const { return visual; }
    // The grid the tile belongs to, or nullptr.
    RaftGrid* Grid() const;

    // --- Derived values --------------------------------------------------------
    // 1 + 0.6 × (level − 1), single precision.
    static float LevelMulFor(int level);
    float LevelMul() const { return LevelMulFor(level_); }
    float VisualScale() const;
    bool IsMaxLevel() const;
    // A worker-needing building without a worker (also "automated").
    bool NeedsWorker() const;
    bool Automated() const { return NeedsWorker(); }
    bool IsStaffed() const;
    float WorkerFactor() const;
    // Hunger × worker term × habitability × (1 + wind-turbine aura).
    float Efficiency() const;
    float EfficiencyPercent() const { return Efficiency(); }
    // Where the worker stands, in raft-local space.
    glm::vec3 WorkPointRaftLocal() const;
    // World anchor of floating texts, 2.2 m above the building.
    glm::vec3 TopPosition() const;

protected:
    const BuildingDefinition* def_ = nullptr;
    int level_ = 1;
    RaftTile* tile_ = nullptr;
    Survivor* worker_ = nullptr;

private:
    bool iconShown_ = false;
};

}  // namespace game
