#pragma once
// WallBuilding: a wall or fence piece that links up with the walls beside
// it on the same storey. Its effect is the raft's Defense (walls on the
// outer ring stop theft); its stats text is the base defence line.
//
// The links are rebuilt by the grid's structural refresh after every
// change and after loading; nothing of them is saved.

#include <array>

#include <glm/vec2.hpp>

#include "Buildings/Building.h"

namespace game {

class WallBuilding : public Building {
public:
    // Neighbour directions in link order: up, right, down, left.
    static constexpr std::array<glm::ivec2, 4> Dirs{{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}};

    // --- Authored parts (any may be missing) -------------------------------
    // The link toward each neighbour, in Dirs order.
    std::array<engine::GameObject*, 4> links{};
    // The look of a wall with no wall beside it.
    engine::GameObject* single = nullptr;

    // Shows the link toward every neighbouring wall on the same storey and
    // the single look exactly when there is none. Nothing without a tile.
    void RefreshConnections(RaftGrid& grid) override;
};

}  // namespace game
