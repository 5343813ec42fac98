#pragma once
// BuildingModels: the low-poly look of every building, made in code.
//
// Each kind has its own silhouette (producers by their output — planter
// beds, sawmill, recycler, fishing hut, workshop, greenhouse — tents,
// nets, turrets, lighthouse, market stall, converters, lab, walls, the
// central tower, display case, docks and the support buildings), and each
// level adds visible detail: a gold stud per level on the plinth, a pennant
// from level 3 and a crown from level 5. What moves on its own — saw
// blades, rotors, awnings, the net's panel, the turret's head, the tower's
// storeys and beacon, a dock's vessel — is left out here and made as a
// separate part by BuildingParts. Models stand on the deck at y = 0 inside
// the 2 × 2 m cell, facing +Z. Meshes are built once per (definition id,
// level) and shared.

#include "Data/BuildingDefinition.h"
#include "engine/render/Mesh.h"

namespace game {

class BuildingModels {
public:
    static engine::MeshPtr Model(const BuildingDefinition& def, int level);
    // Height of the level-1 model's top (where markers float).
    static float TopHeight(const BuildingDefinition& def);
    // The exclamation marker of a building that needs a worker.
    static engine::MeshPtr NeedWorkerIcon();
};

}  // namespace game
