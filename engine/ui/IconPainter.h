#pragma once
// IconPainter: the game's built-in icons, drawn from vector shapes.
//
// Each icon is painted on demand at the pixel size it is shown at, so it is
// crisp from 16 px to 256 px. Names are the sprite names used by rich text
// (<sprite name="wood">) and by Sprites::Get. The pictures of the game's
// things (ContentIcons) are served under their names too.

#include <string>
#include <vector>

#include "engine/ui/VectorCanvas.h"

namespace engine {

class IconPainter {
public:
    // Every icon name, in a stable order.
    static const std::vector<std::string>& Names();
    static bool Has(const std::string& name);
    // Paints the named icon over the whole canvas; false for an unknown name.
    static bool Paint(const std::string& name, VectorCanvas& canvas);
};

}  // namespace engine
