#pragma once
// RaftLinks: what the raft grid and its buildings ask of the managers
// around them (research, the survivor roster, relics, achievements) and of
// the hub when it is absent.
//
// In the game every slot is filled by the scene's wiring (SceneWiring) or
// by the manager named beside it, and a slot left empty fails the wiring
// test; the fallback noted beside each slot is what tests and tools that
// build part of a scene get. Slots that capture scene objects must hold
// them through engine::Weak, because the links outlive a scene reload until
// the wiring fills them again. Tests fill them with fakes.
//
// The hub (GameManager::I()) is asked first for the configuration, bank,
// inventory and the current raft level's tile skin; the `config`, `bank`
// and `inventory` pointers here stand in for it only while no hub exists
// (tests and tools that build a raft without the game scene). Without a
// hub there is no raft level, so the grid keeps the skin it was given
// (RaftGrid::ApplySkin).

#include <functional>
#include <optional>

#include "Data/Enums.h"
#include "Util/LinkSlot.h"

namespace game {

class Building;
class GameConfig;
class Inventory;
class ResourceBank;
class Survivor;

class RaftLinks {
public:
    static RaftLinks& I();
    // Empties every slot and pointer (scene builds, tests).
    static void Reset();
    // Every slot with whether it is filled (the wiring check); the
    // stand-ins are listed as optional.
    static constexpr int kSlotCount = 7;
    std::vector<LinkSlot> Slots() const;

    // --- Stand-ins while no hub exists (optional: empty in the game) ------
    const GameConfig* config = nullptr;  // null: code defaults
    ResourceBank* bank = nullptr;        // null: nothing can be paid
    Inventory* inventory = nullptr;      // null: only "no items" is held

    // --- Research ----------------------------------------------------------
    // Stand-in for ResearchManager.Has while no hub's research manager
    // answers (the hub's own is used when this is empty). Neither: no
    // research (no storeys above the ground, no automation, no steel
    // defence).
    std::function<bool(TechFeature feature)> hasTech;

    // --- Survivor roster (filled by the SurvivorManager on Awake) -----------
    std::function<bool()> survivorsHungry;      // empty: not hungry
    std::function<float()> habitabilityFactor;  // empty: 1
    // Frees a worker bound to a removed building. Empty: nothing.
    std::function<void(Building& building)> buildingRemoved;
    // Survivor.IsWorking (in its Working state with a job). Empty: false.
    std::function<bool(const Survivor& worker)> workerWorking;
    // SpecialtyInfo.Efficiency for the worker's saved specialty and rank on
    // a job; none when the worker has no saved record. Empty: none.
    std::function<std::optional<float>(const Survivor& worker, Specialty job)> workerEfficiency;

    // --- Achievements ------------------------------------------------------
    // Adds to an achievement statistic. Empty: no achievement manager.
    std::function<void(AchStat stat, double amount)> addStat;

    // --- Derived reads (hub first, then the stand-ins) ---------------------
    const GameConfig& Config() const;
    ResourceBank* Bank() const;
    Inventory* Items() const;
    bool HasTech(TechFeature f) const;
    bool ResearchExists() const;
    // Summed relic bonus through the hub's relic link; 0 without one.
    float RelicBonus(RelicStat stat) const;
    // Tile skin of the current raft level (the hub's LevelData()); none
    // without a hub that has a save.
    std::optional<int> LevelTileSkin() const;
    // GameManager.Started; false without a hub.
    bool Started() const;
};

}  // namespace game
