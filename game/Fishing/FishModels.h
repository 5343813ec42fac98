#pragma once
// FishModels: the low-poly model of every fish species, made in code.
//
// A fish definition names its model ("fish_tuna", "fish_squid", ...); the
// name picks a silhouette, colours and features (a squid's tentacles, a
// swordfish's bill, a pufferfish's spines, a lanternfish's lamp). Models
// lie along +Z (head forward), back up, about 0.5 m long, centred on the
// origin, so the landing animation and the display stand can scale them.
// Meshes are built once per name and shared for the whole run.

#include <string>
#include <vector>

#include "engine/render/Mesh.h"

namespace game {

class FishDefinition;

class FishModels {
public:
    // The mesh of a model name; null for an empty or unknown name.
    static engine::MeshPtr Mesh(const std::string& model);
    // The mesh of a species' own model (null without one).
    static engine::MeshPtr For(const FishDefinition* fish);
    // Every model name the game can build.
    static const std::vector<std::string>& Names();
};

}  // namespace game
