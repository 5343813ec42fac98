#pragma once
// IBuildSite: what build mode and the build panel ask of the raft grid.
//
// Build mode tests the placement rules here before it takes any payment,
// and only then asks for the change; the site itself checks no price. The
// raft grid answers through RaftBuildSite; tests give a stand-in.
//
// Cells are integer cells (x, y) of the raft's 2 m grid; a layer is a
// storey, 0 for the ground deck. Every list comes in the raft's own order
// (the order the tiles were bought), which decides the order of the
// markers.

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Core/Cost.h"

namespace engine {
class Transform;
}

namespace game {

class BuildingDefinition;

class IBuildSite {
public:
    virtual ~IBuildSite() = default;

    // --- Storeys ---------------------------------------------------------
    // Storey shown: −1 all, 0 the ground alone, n storey n alone.
    virtual int ViewLayer() const = 0;
    // Shows all storeys (−1) or one, applies the visibility and announces
    // the change (GameEvents::RaiseLayerViewChanged).
    virtual void ShowLayer(int layer) = 0;
    // The highest storey with a plate, 0 without any.
    virtual int HighestLayer() const = 0;
    // Plates standing on one storey.
    virtual int TilesOnFloor(int layer) const = 0;
    // Why a storey cannot take plates yet (research, tower height), or none.
    virtual std::optional<std::string> FloorRequirementText(int layer) const = 0;

    // --- Cells -----------------------------------------------------------
    // A ground tile (layer 0) or a plate (layer ≥ 1) at the place.
    virtual bool HasTile(const glm::ivec2& cell, int layer) const = 0;
    // The cells of every tile of one storey (ground tiles for 0).
    virtual std::vector<glm::ivec2> TileCells(int layer) const = 0;
    // Where a tile (0) or plate (≥ 1) can be bought on a storey.
    virtual std::vector<glm::ivec2> FloorFrontier(int layer) const = 0;
    virtual bool CanPlaceFloor(const glm::ivec2& cell, int layer) const = 0;
    virtual bool CanPlaceBuilding(const BuildingDefinition& def, const glm::ivec2& cell, int layer) const = 0;

    // --- Buildings -------------------------------------------------------
    // Buildings of exactly this definition on the raft.
    virtual int CountOf(const BuildingDefinition& def) const = 0;
    // The resource price of the next building of this definition.
    virtual Cost BuildCost(const BuildingDefinition& def) const = 0;

    // --- Geometry --------------------------------------------------------
    // Raft space (markers hang under it); nullptr when the raft has none.
    virtual engine::Transform* Root() const = 0;
    // Raft-local centre of a cell on a storey.
    virtual glm::vec3 CoordToLocal(const glm::ivec2& cell, int layer) const = 0;
    // The cell under a world point (half to even).
    virtual glm::ivec2 WorldToCoord(const glm::vec3& world) const = 0;
    // Whether a world point lies over a ground tile, grown by margin.
    virtual bool IsOnRaft(const glm::vec3& world, float margin) const = 0;

    // --- Changes (no rule tested, nothing paid) --------------------------
    // Each returns the world position of what was added (with its pop-in
    // and the raft's change notice), or none when nothing could be added.
    virtual std::optional<glm::vec3> AddTile(const glm::ivec2& cell) = 0;
    virtual std::optional<glm::vec3> AddFloor(const glm::ivec2& cell, int layer) = 0;
    virtual std::optional<glm::vec3> PlaceBuilding(const BuildingDefinition& def, const glm::ivec2& cell, int layer) = 0;
};

}  // namespace game
