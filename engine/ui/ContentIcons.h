#pragma once
// ContentIcons: the pictures of the game's things (buildings, rods, fish,
// baits, items, relics, research and upgrades), drawn from vector shapes
// like the interface icons. IconPainter serves them under their names.

#include <string>
#include <vector>

#include "engine/ui/VectorCanvas.h"

namespace engine {

class ContentIcons {
public:
    // Every name, in a stable order.
    static const std::vector<std::string>& Names();
    // Paints the named picture over the whole canvas; false when unknown.
    static bool Paint(const std::string& name, VectorCanvas& canvas);
};

}  // namespace engine
