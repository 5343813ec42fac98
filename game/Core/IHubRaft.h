#pragma once
// IHubRaft: what the hub needs of the raft grid.
//
// The raft grid component implements this interface and the hub finds it
// by type among the scene's components. Without a raft the hub still runs
// the ocean and the progression rules, but SaveNow writes nothing (a save
// without the raft's tiles would throw the player's raft away) and level
// checks see no tiles.

#include <glm/vec3.hpp>

#include "Core/Cost.h"

namespace game {

class SaveData;

class IHubRaft {
public:
    virtual ~IHubRaft() = default;

    // Rebuilds tiles, floors and buildings from the save (first frame).
    virtual void Build(SaveData& save) = 0;
    // Copies tiles, floor plates and buildings with their state into the save.
    virtual void WriteTo(SaveData& save) = 0;
    // Resources per second the buildings make right now.
    virtual Cost ProductionPerSecond() const = 0;

    // Ground tiles and floor plates on the raft.
    virtual int TileCount() const = 0;
    // Distance from the raft's centre to its outer edge, world units.
    virtual float Radius() const = 0;
    // World position of the raft's root node.
    virtual glm::vec3 RootPosition() const = 0;
    // Switches every tile to a skin (a level-up animates it).
    virtual void ApplySkin(int skin, bool animate) = 0;
};

}  // namespace game
