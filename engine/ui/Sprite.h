#pragma once
// Sprite: a named picture the UI can draw.
//
// Icon sprites are painted procedurally at the size they are shown at;
// raster sprites are fixed pixels in the UI atlas. Border (left, bottom,
// right, top, in pixels) marks the fixed edges of a nine-slice sprite.

#include <string>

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

    bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

}  // namespace engine
