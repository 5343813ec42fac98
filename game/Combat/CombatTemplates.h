#pragma once
// CombatTemplates: the game's own enemy and shot templates, built in code.
//
// We have no art assets, so the shark (the character figure under a
// "Visual" part), the pirate ship (a ModelKit hull with mast, sails, a
// flag and three muzzles on its port side, which faces the raft at siege)
// and the shots are small trees of meshes. Each enemy carries a hit
// capsule and a world health bar. The templates live for the whole run
// (the pool keys on their identity).
//
//   shark, pirateShip     enemies (Shark, PirateShip)
//   harpoon               the player's tap shot: fast, a rope trail
//   turretHarpoon         the harpoon tower's bolt
//   turretCannonball      the cannon tower's explosive ball
//   cannonball            the pirate ship's ball (lands on the raft)

#include "engine/core/Scene.h"

namespace game {

class CombatTemplates {
public:
    static const CombatTemplates& I();

    // The salvage a sunk pirate ship leaves (looked up in the hub's
    // content when a ship is made; none without a hub or that item).
    static constexpr const char* kTreasureChestId = "pirate_chest";

    engine::Template shark;
    engine::Template pirateShip;
    engine::Template harpoon;
    engine::Template turretHarpoon;
    engine::Template turretCannonball;
    engine::Template cannonball;

private:
    CombatTemplates();
};

}  // namespace game
