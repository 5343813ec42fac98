#pragma once
// Sprites: the registry of named sprites.
//
// Every IconPainter icon is available by name; "ui/panel" is a white
// rounded nine-slice panel and "ui/circle" a white disc, both tintable.
// Games may register their own raster sprites. Unknown names answer
// nullptr, never fail.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/ui/Sprite.h"

namespace engine {

class Sprites {
public:
    // The sprite with this name, or nullptr.
    static const Sprite* Get(const std::string& name);
    // Adds (or replaces the pixels of) a raster sprite from straight RGBA
    // rows, top to bottom. Returns nullptr when the pixels do not fit.
    static const Sprite* Register(const std::string& name, int width, int height, const uint8_t* rgba, glm::vec4 border = glm::vec4(0.0f));
    // Atlas pixels to draw a sprite about `pixelHeight` tall; icons are
    // painted at a nearby size step the first time one is asked for.
    static bool Resolve(const Sprite& sprite, float pixelHeight, AtlasRegion& out);

private:
    struct Registry;
    static Registry& R();
};

}  // namespace engine
