#pragma once
// RaftGrid: the raft's cell model, one scene component (GameManager::I()->
// Raft()). It owns the ground tiles, the floor plates of the upper storeys
// and the list of buildings; turns cells into positions and back; rebuilds
// the raft from the save (Build) and writes it back (WriteTo); adds tiles,
// plates and buildings; answers the placement rules build mode offers; and
// computes what is summed over the whole raft (structure and support
// posts, storey visibility, paths, defence, auras, housing and production).
//
// Cells and storeys: a cell (x, y) is 2 × 2 m with its centre at raft-local
// (2x, 0, 2y); storey ("layer") 0 is the ground deck, 1..3 the upper
// storeys, LayerHeight() apart. Raft-local space is the space of Root(), so
// the raft heaves and tilts without moving any cell. The ground cell
// HeroCoord (0, 0) is where the player stands and never holds a building.
// Every neighbour scan runs up, right, down, left (Dirs), and every scan
// over tiles and plates follows the order they were added.
//
// The change operations (AddTile, AddFloor, PlaceBuilding, RemoveBuilding)
// check no placement rule and take no payment: build mode tests the rules
// (CanPlaceFloor, CanPlaceBuilding) and pays first. Plates exist only on
// storeys 1 … maxLayers − 1. Tiles and plates are never removed during
// play; only Build discards them.
//
// Loading takes from the save only what play could have made: a repeated
// place, a plate outside the storeys, tiles past MaxSavedTiles(), and a
// building that cannot stand (no tile, the place taken, the hero cell, a
// second unique one) are dropped, and SaveSystem keeps the original file
// aside. A building whose id this build does not know is kept and written
// back unchanged by WriteTo, so content from a newer build survives.
//
// Nothing here throws; queries tolerate an empty raft. Main thread only.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Core/BuildingSave.h"
#include "Core/Cost.h"
#include "Core/Event.h"
#include "Core/IHubRaft.h"
#include "Data/BuildingDefinition.h"
#include "Data/ItemAmount.h"
#include "Raft/CellMap.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Building;
class RaftTile;
class SaveData;

class RaftGrid : public engine::Component, public IHubRaft {
public:
    // --- Constants and texts ------------------------------------------------
    static constexpr float TileSize = 2.0f;
    static constexpr glm::ivec2 HeroCoord{0, 0};
    // Neighbour offsets: up, right, down, left.
    static constexpr std::array<glm::ivec2, 4> Dirs{{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}};
    static constexpr const char* kNeedResearch = "需要研究「{0}」";
    static constexpr const char* kTowerTooLow = "中心塔楼需要达到 {0} 层高";
    static constexpr const char* kLayer2Name = "高层建筑";
    static constexpr const char* kLayer3Name = "立体结构";
    static constexpr const char* kLayer4Name = "天际塔楼";
    static constexpr const char* kSteelPlate = "steel_plate";

    // --- Authored parts -----------------------------------------------------
    // Raft space; every tile and plate hangs directly under it. Made as a
    // child "RaftRoot" on Awake when not assigned.
    engine::Transform* root = nullptr;
    // Templates of a ground tile and a floor plate (RaftTile on the root);
    // the built-in models (RaftModels) when not assigned. Plates use the
    // tile template when only that one is assigned.
    const engine::Template* tilePrefab = nullptr;
    const engine::Template* floorPrefab = nullptr;
    // The player character; shown with the ground storey only.
    engine::Weak<engine::GameObject> hero;

    void Awake() override;

    // --- Raised after every structural change (Build, a notified AddTile,
    // AddFloor or PlaceBuilding, RemoveBuilding) -------------------------------
    Event<> Changed;

    // --- Save (IHubRaft) ------------------------------------------------------
    // Discards every tile, plate and building and rebuilds them from the save.
    void Build(SaveData& save) override;
    // Writes tiles, plates and buildings (with their state) into the save.
    void WriteTo(SaveData& save) override;

    // --- Coordinates ------------------------------------------------------------
    engine::Transform* Root() const { return root; }
    // GameConfig.layerHeight (2.6 by default).
    float LayerHeight() const;
    static glm::vec3 CoordToLocal(glm::ivec2 cell) { return {2.0f * cell.x, 0.0f, 2.0f * cell.y}; }
    glm::vec3 CoordToLocal(glm::ivec2 cell, int layer) const;
    glm::vec3 CoordToWorld(glm::ivec2 cell) const;
    // The cell under a world point; halves round to the even cell.
    glm::ivec2 WorldToCoord(const glm::vec3& worldPoint) const;
    // Raft-local x or z to a cell index (round half to even).
    static int LocalToIndex(float v);
    // The point's cell holds a ground tile and the point lies within
    // margin + 1 m of its centre on both axes.
    bool IsOnRaft(const glm::vec3& worldPoint, float margin) const;
    // The tile under a screen ray, highest visible storey first.
    bool TryPickTile(const engine::Ray& ray, RaftTile*& tile) const;

    // --- Queries ------------------------------------------------------------------
    bool HasTile(glm::ivec2 cell) const { return tiles_.Contains(cell); }
    bool HasTile(glm::ivec2 cell, int layer) const;
    RaftTile* GetTile(glm::ivec2 cell) const { return tiles_.Get(cell); }
    RaftTile* GetTile(glm::ivec2 cell, int layer) const;
    Building* BuildingAt(glm::ivec2 cell, int layer) const;
    int CountOf(const BuildingDefinition* def) const;
    bool HasBuilding(const std::string& id) const;
    int HighestLayer() const;
    // Storeys a plate may stand on: 1 … GameConfig::maxLayers − 1.
    bool IsFloorLayer(int layer) const;
    // The most ground tiles (and, separately, plates) Build takes from a
    // save: eight times the highest level threshold plus the start square,
    // at least kMinSavedTiles.
    static constexpr int kMinSavedTiles = 2048;
    size_t MaxSavedTiles() const;
    int TilesOnFloor(int layer) const;
    // At least one of the four neighbours has no ground tile.
    bool IsEdge(glm::ivec2 cell) const;
    // The place just above a building `Level` storeys tall is free.
    bool CanGrow(const Building* building) const;
    // Highest storey below `layer` with a tile at the cell; −1 for none.
    int SupportLayer(glm::ivec2 cell, int layer) const;
    std::vector<glm::ivec2> FloorCoords(int layer) const;

    // Ground tiles + floor plates (level thresholds and habitability read it).
    int TileCount() const override { return DeckCount() + FloorCount(); }
    int DeckCount() const { return static_cast<int>(tiles_.Size()); }
    int FloorCount() const { return static_cast<int>(floors_.Size()); }
    std::vector<RaftTile*> Tiles() const;
    std::vector<RaftTile*> FloorTiles() const;
    const std::vector<Building*>& Buildings() const { return buildings_; }
    // The first building of kind Tower, or nullptr; its Level, 0 without.
    Building* Tower() const;
    int TowerHeight() const;
    float Radius() const override { return radius_; }
    glm::vec3 RootPosition() const override;
    int Skin() const { return skin_; }
    // Saved buildings whose id this build does not know, kept for the next
    // save (they may come from newer content).
    const std::vector<BuildingSave>& UnrestoredBuildings() const { return unrestored_; }

    // --- Placement rules ------------------------------------------------------------
    // Ground cells next to the raft, each once.
    std::vector<glm::ivec2> Frontier() const;
    // Cells where a plate of `layer` may be bought (layer 0: Frontier()).
    std::vector<glm::ivec2> FloorFrontier(int layer) const;
    bool CanPlaceFloor(glm::ivec2 cell, int layer) const;
    // A building on a lower storey reaches up into (cell, layer).
    bool CoveredFromBelow(glm::ivec2 cell, int layer) const;
    // Highest storey that may receive plates (research and tower height).
    int MaxFloorLayer() const;
    // Why a storey cannot be opened; none when research and tower allow it.
    std::optional<std::string> FloorRequirementText(int layer) const;
    bool CanPlaceBuilding(const BuildingDefinition* def, glm::ivec2 cell, int layer) const;

    // --- Prices ------------------------------------------------------------------------
    // The next building of a definition: cost × costGrowth^CountOf(def);
    // its itemCost comes on top, unscaled.
    Cost BuildCost(const BuildingDefinition* def) const;
    // Next ground tile from the hub's save (boughtTiles, raft level); the
    // price of the first tile at level 1 without a hub.
    Cost NextTileCost() const;
    // A plate on storey `layer`: the next tile × (1 + 0.25 (layer − 1)) ×
    // floorCostMul, plus layer + 1 steel plates when that item exists.
    Cost FloorCost(int layer) const;
    std::vector<ItemAmount> FloorItems(int layer) const;

    // --- Changes -----------------------------------------------------------------------
    RaftTile* AddTile(glm::ivec2 cell, bool animate, bool notify);
    RaftTile* AddFloor(glm::ivec2 cell, int layer, bool animate, bool notify);
    // nullptr when the place has no tile, is taken or is the ground hero cell.
    Building* PlaceBuilding(const BuildingDefinition* def, glm::ivec2 cell, int level, bool animate, bool notify,
                            int layer = 0);
    void RemoveBuilding(Building* building);

    // --- Structure and visibility ---------------------------------------------------
    // Wall links, support posts under plates, storey visibility.
    void RefreshStructure();
    int ViewLayer() const { return viewLayer_; }
    // −1 every storey, 0 the ground only, n only storey n.
    void SetViewLayer(int layer);
    bool IsLayerVisible(int layer) const { return viewLayer_ < 0 || layer == viewLayer_; }
    void ApplyLayerVisibility();
    // Drawing (renderers and canvases) of a whole tree on or off; the
    // objects stay active, so their per-frame work goes on.
    static void SetVisible(engine::GameObject& object, bool visible);
    // New deck look for every ground tile; with `animate` a ripple runs
    // outward from the centre. Plates keep their look.
    void ApplySkin(int newSkin, bool animate) override;

    // --- Paths ----------------------------------------------------------------------------
    // Raft-local cell centres from the cell after `from` up to `to` over
    // ground tiles (breadth-first); just `to` when unreachable or `from` has
    // no tile; empty when `to` has no tile.
    std::vector<glm::vec3> FindPath(glm::ivec2 from, glm::ivec2 to) const;

    // --- Aggregates -----------------------------------------------------------------------
    // Share of theft the walls on the outer ring prevent, 0..0.85.
    float Defense() const;
    bool IsWalled(glm::ivec2 cell) const;
    // Σ auraStrength × LevelMul of staffed buildings with this id.
    float AuraTotal(std::string_view id) const;
    // The same over buildings with this id within their auraRadius (square)
    // of the cell, staffed or not.
    float AuraAt(glm::ivec2 cell, std::string_view id) const;
    int PopulationBonus() const;
    float SpawnBonus() const;
    // Per-second output of the staffed buildings, markets' food use taken.
    Cost ProductionPerSecond() const override;

    // --- Tiles for other systems --------------------------------------------------------
    RaftTile* RandomTile() const;
    RaftTile* NearestEdgeTile(const glm::vec3& worldPoint) const;
    std::vector<RaftTile*> FishingSpots() const;
    std::vector<RaftTile*> EmptyBuildableTiles() const;
    std::vector<RaftTile*> EmptyBuildableTiles(int layer) const;

private:
    RaftTile* MakeTile(const engine::Template& tmpl, const std::string& name, const glm::vec3& local);
    void RecomputeRadius();

    CellMap<glm::ivec2, RaftTile*> tiles_;
    CellMap<glm::ivec3, RaftTile*> floors_;
    std::vector<Building*> buildings_;
    // The buildings with an aura, in buildings_' order: the aura queries
    // run for every producer every frame and need not look at the rest.
    std::vector<const Building*> auraSources_;
    std::vector<BuildingSave> unrestored_;
    int skin_ = 0;
    float radius_ = 3.0f;
    int viewLayer_ = -1;
};

}  // namespace game
