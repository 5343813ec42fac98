/*
 * Switches a wall's link pieces and its stand-alone piece on or off by looking at the four
 * neighbouring tiles.
 */
#include "Buildings/WallBuilding.h"

#include "Raft/RaftGrid.h"
#include "Raft/RaftTile.h"
#include "engine/core/GameObject.h"

namespace game {

void WallBuilding::RefreshConnections(RaftGrid& grid) {
    if (!tile_) return;
    bool any = false;
    for (size_t i = 0; i < Dirs.size(); ++i) {
        const Building* n = grid.BuildingAt(tile_->Coord() + Dirs[i], tile_->Layer());
        const bool wall = n && n->Def() && n->Def()->kind == BuildingKind::Wall;
        // Counted even where the link part is missing, so the single look still hides beside a
        // wall.
        any = any || wall;
        if (links[i]) links[i]->SetActive(wall);
    }
    if (single) single->SetActive(!any);
}

}  // namespace game
