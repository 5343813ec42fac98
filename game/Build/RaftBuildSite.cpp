/*
 * Answers build mode's questions about the raft and carries out its changes by handing each call
 * to the grid. Each forwarding method fetches the grid again through Grid() and tests it before
 * use, so no raw pointer outlives the call that asked for it. Queries have a neutral answer for a
 * missing grid, while AddTile, AddFloor and PlaceBuilding return the world position of what was
 * made, or nullopt when nothing was.
 */
#include "Build/RaftBuildSite.h"

#include "Buildings/Building.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftTile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

RaftBuildSite::RaftBuildSite(RaftGrid& grid) : grid_(&grid) {}

int RaftBuildSite::ViewLayer() const {
    const RaftGrid* g = Grid();
    // -1 rather than 0, because 0 is the ground layer and would look like a real view.
    return g ? g->ViewLayer() : -1;
}

void RaftBuildSite::ShowLayer(int layer) {
    if (RaftGrid* g = Grid()) g->SetViewLayer(layer);
}

int RaftBuildSite::HighestLayer() const {
    const RaftGrid* g = Grid();
    return g ? g->HighestLayer() : 0;
}

int RaftBuildSite::TilesOnFloor(int layer) const {
    const RaftGrid* g = Grid();
    return g ? g->TilesOnFloor(layer) : 0;
}

std::optional<std::string> RaftBuildSite::FloorRequirementText(int layer) const {
    const RaftGrid* g = Grid();
    // Without a grid there is no text either, so an absent text alone does not mean the floor can
    // be placed; CanPlaceFloor answers false in that case.
    return g ? g->FloorRequirementText(layer) : std::nullopt;
}

bool RaftBuildSite::HasTile(const glm::ivec2& cell, int layer) const {
    const RaftGrid* g = Grid();
    return g && g->HasTile(cell, layer);
}

std::vector<glm::ivec2> RaftBuildSite::TileCells(int layer) const {
    std::vector<glm::ivec2> out;
    const RaftGrid* g = Grid();
    if (!g) return out;
    // The grid keeps ground tiles and upper floors in separate lists. Layer 2, for example, walks
    // FloorTiles(), which can hold plates of other layers, so the layer test is still needed; null
    // entries are skipped.
    for (const RaftTile* t : layer == 0 ? g->Tiles() : g->FloorTiles())
        if (t && t->Layer() == layer) out.push_back(t->Coord());
    return out;
}

std::vector<glm::ivec2> RaftBuildSite::FloorFrontier(int layer) const {
    const RaftGrid* g = Grid();
    return g ? g->FloorFrontier(layer) : std::vector<glm::ivec2>{};
}

bool RaftBuildSite::CanPlaceFloor(const glm::ivec2& cell, int layer) const {
    const RaftGrid* g = Grid();
    return g && g->CanPlaceFloor(cell, layer);
}

bool RaftBuildSite::CanPlaceBuilding(const BuildingDefinition& def, const glm::ivec2& cell, int layer) const {
    const RaftGrid* g = Grid();
    return g && g->CanPlaceBuilding(&def, cell, layer);
}

int RaftBuildSite::CountOf(const BuildingDefinition& def) const {
    const RaftGrid* g = Grid();
    return g ? g->CountOf(&def) : 0;
}

Cost RaftBuildSite::BuildCost(const BuildingDefinition& def) const {
    const RaftGrid* g = Grid();
    // The fallback is the definition's own cost, not an empty one.
    return g ? g->BuildCost(&def) : def.cost;
}

engine::Transform* RaftBuildSite::Root() const {
    const RaftGrid* g = Grid();
    return g ? g->Root() : nullptr;
}

glm::vec3 RaftBuildSite::CoordToLocal(const glm::ivec2& cell, int layer) const {
    const RaftGrid* g = Grid();
    // The fallback ignores the layer, so a cell gets the same point on every storey once the grid
    // is gone.
    return g ? g->CoordToLocal(cell, layer) : RaftGrid::CoordToLocal(cell);
}

glm::ivec2 RaftBuildSite::WorldToCoord(const glm::vec3& world) const {
    const RaftGrid* g = Grid();
    // Without a grid the world point is treated as raft-local: x gives the first cell index, z the
    // second, and height is ignored.
    return g ? g->WorldToCoord(world) : glm::ivec2(RaftGrid::LocalToIndex(world.x), RaftGrid::LocalToIndex(world.z));
}

bool RaftBuildSite::IsOnRaft(const glm::vec3& world, float margin) const {
    const RaftGrid* g = Grid();
    return g && g->IsOnRaft(world, margin);
}

std::optional<glm::vec3> RaftBuildSite::AddTile(const glm::ivec2& cell) {
    RaftGrid* g = Grid();
    RaftTile* t = g ? g->AddTile(cell, true, true) : nullptr;
    if (!t) return std::nullopt;
    return t->transform().Position();
}

std::optional<glm::vec3> RaftBuildSite::AddFloor(const glm::ivec2& cell, int layer) {
    RaftGrid* g = Grid();
    RaftTile* t = g ? g->AddFloor(cell, layer, true, true) : nullptr;
    if (!t) return std::nullopt;
    return t->transform().Position();
}

std::optional<glm::vec3> RaftBuildSite::PlaceBuilding(const BuildingDefinition& def, const glm::ivec2& cell,
                                                     int layer) {
    RaftGrid* g = Grid();
    // The layer goes last here but directly after the cell in AddFloor. The neighbouring arguments
    // are ints and bools, so a swapped order would still compile.
    Building* b = g ? g->PlaceBuilding(&def, cell, 1, true, true, layer) : nullptr;
    if (!b) return std::nullopt;
    return b->transform().Position();
}

}  // namespace game
