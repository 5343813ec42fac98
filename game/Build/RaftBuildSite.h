#pragma once
// RaftBuildSite: the raft grid as build mode's site (IBuildSite).
//
// A thin forwarder: every rule and change is the grid's own. It holds the
// grid through a generation-checked handle, so a site that outlives its
// grid (a scene reload) answers as an empty raft instead of touching a
// destroyed one.

#include "Build/IBuildSite.h"
#include "engine/core/Object.h"

namespace game {

class RaftGrid;

class RaftBuildSite : public IBuildSite {
public:
    explicit RaftBuildSite(RaftGrid& grid);

    // The grid, or nullptr once it is gone.
    RaftGrid* Grid() const { return grid_.Get(); }

    int ViewLayer() const override;
    void ShowLayer(int layer) override;
    int HighestLayer() const override;
    int TilesOnFloor(int layer) const override;
    std::optional<std::string> FloorRequirementText(int layer) const override;

    bool HasTile(const glm::ivec2& cell, int layer) const override;
    std::vector<glm::ivec2> TileCells(int layer) const override;
    std::vector<glm::ivec2> FloorFrontier(int layer) const override;
    bool CanPlaceFloor(const glm::ivec2& cell, int layer) const override;
    bool CanPlaceBuilding(const BuildingDefinition& def, const glm::ivec2& cell, int layer) const override;

    int CountOf(const BuildingDefinition& def) const override;
    Cost BuildCost(const BuildingDefinition& def) const override;

    engine::Transform* Root() const override;
    glm::vec3 CoordToLocal(const glm::ivec2& cell, int layer) const override;
    glm::ivec2 WorldToCoord(const glm::vec3& world) const override;
    bool IsOnRaft(const glm::vec3& world, float margin) const override;

    std::optional<glm::vec3> AddTile(const glm::ivec2& cell) override;
    std::optional<glm::vec3> AddFloor(const glm::ivec2& cell, int layer) override;
    std::optional<glm::vec3> PlaceBuilding(const BuildingDefinition& def, const glm::ivec2& cell, int layer) override;

private:
    engine::Weak<RaftGrid> grid_;
};

}  // namespace game
