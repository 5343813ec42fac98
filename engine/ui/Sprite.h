#pragma once
// Sprite: a named picture the UI can draw.
//
// Icon sprites are painted procedurally at the size they are shown at;
// raster sprites are fixed pixels in the UI atlas. Border (left, bottom,
// right, top, in pixels) marks the fixed edges of a nine-slice sprite.
// A raster sprite also keeps which cells of a coarse grid are wholly
// transparent, so a large mostly-empty picture (a vignette) is drawn as
// the ring that shows instead of blending every pixel it covers.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/ui/UIAtlas.h"

namespace engine {

struct Sprite {
    enum class Kind { Icon, Raster };

    std::string name;
    Kind kind = Kind::Icon;
    int width = 64, height = 64;  // native size in pixels
    glm::vec4 border{0.0f};
    AtlasRegion region;  // raster sprites only

    // Grid of clearCellsX x clearCellsY cells, the top row first; 1 marks a
    // cell whose texels (and their filtering neighbours) are all
    // transparent. Empty when the sprite has no such cell.
    int clearCellsX = 0, clearCellsY = 0;
    std::vector<uint8_t> clearCells;

    bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

}  // namespace engine
