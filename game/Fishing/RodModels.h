#pragma once
// RodModels: the model of every fishing rod, made in code.
//
// A rod definition names its model in `rodModel` ("rod_bamboo",
// "rod_carbon", ...). Every rod runs along +Z from its grip at the origin
// to its tip at kLength, so the rig's tip node stays where the line starts
// whichever rod is held. Meshes are built once per name and shared.

#include <string>
#include <vector>

#include "engine/render/Mesh.h"

namespace game {

class RodModels {
public:
    // Grip-to-tip length of every rod model (metres).
    static constexpr float kLength = 1.6f;

    // The mesh of a model name; null for an empty or unknown name.
    static engine::MeshPtr Mesh(const std::string& model);
    // The rod shown before any rod is owned (the bamboo rod's look).
    static engine::MeshPtr Default();
    // Every model name the game can build.
    static const std::vector<std::string>& Names();
};

}  // namespace game
