#pragma once
// SalvageModels: the templates of the salvage that drifts on the sea.
//
// We have no model assets, so every piece is a small low-poly model built
// from MeshBuilder primitives: planks, scrap, coconuts, barrels, crates,
// bottles, chests, relic crates and castaways on a ring buoy. A template
// is made once per definition id and kept for the life of the process
// (the object pool keys on it). Each copy is a root with a FloatingItem
// and a "Visual" child that carries the mesh.

#include <string>

#include "Data/FloatingItemDefinition.h"

namespace engine {
class Template;
}

namespace game {

class SalvageModels {
public:
    // The template for a definition (made on first use; never null).
    static const engine::Template* For(const FloatingItemDefinition& d);
    // The grab radius the model of a definition is given.
    static float RadiusFor(const FloatingItemDefinition& d);
};

}  // namespace game
