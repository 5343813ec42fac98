#pragma once
// UIShapes: anti-aliased shapes emitted through a UIMeshBuilder.

#include <glm/vec4.hpp>

#include "engine/ui/UIMeshBuilder.h"
#include "engine/ui/UIRect.h"

namespace engine {

class UIShapes {
public:
    // A rounded rectangle whose edge fades over `feather` local units
    // centred on the outline (1 pixel gives a crisp edge; a large value gives
    // a soft shadow). Colours run from `bottom` at the lower edge to `top`.
    // pixelsPerUnit sets the smoothness of the corners.
    static void RoundedRect(UIMeshBuilder& mb, const UIRect& r, float radius, float feather, const glm::vec4& top,
                            const glm::vec4& bottom, float pixelsPerUnit) {
        RoundedRect(mb, r, glm::vec4(radius), feather, top, bottom, pixelsPerUnit);
    }
    // Per-corner radii: top right, top left, bottom left, bottom right.
    static void RoundedRect(UIMeshBuilder& mb, const UIRect& r, const glm::vec4& radii, float feather, const glm::vec4& top,
                            const glm::vec4& bottom, float pixelsPerUnit);
    // The border of a rounded rectangle: a band `width` local units wide
    // just inside `r`, anti-aliased on both edges, with the inside left
    // untouched (a highlight ring over a control stays see-through).
    static void RoundedRing(UIMeshBuilder& mb, const UIRect& r, const glm::vec4& radii, float width, float feather,
                            const glm::vec4& color, float pixelsPerUnit);
    // A plain rectangle with a vertical gradient.
    static void Rect(UIMeshBuilder& mb, const UIRect& r, const glm::vec4& top, const glm::vec4& bottom);

    // Rounded shapes draw as nine textured quads whose corners are
    // coverage tiles in the atlas (made once per radius-to-feather ratio
    // that stays on screen), not as hundreds of thin triangles; off draws
    // the triangles (to check the two against each other). Shapes that suit
    // no tile (square corners, a radius over 64 feathers, a box smaller
    // than its corners, a size a scale animation passes through, a full
    // tile block) draw the triangles.
    static void SetCornerTiles(bool on) { cornerTiles_ = on; }
    static bool CornerTiles() { return cornerTiles_; }
    // Before a frame's shapes (UISystem::Render): a full tile block is
    // emptied here, never while a frame is being built.
    static void BeginFrame();
    // Drops every tile and what was asked for (tests start clean).
    static void ForgetCornerTiles();

private:
    static inline bool cornerTiles_ = true;
};

}  // namespace engine
