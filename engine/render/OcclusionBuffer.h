#pragma once
// OcclusionBuffer: a coarse depth image of a frame's large solid shapes
// (storey plates), drawn on the CPU before anything is submitted, so that
// items wholly behind them are left out of the frame.
//
// A software rasteriser pays for every triangle it is sent, hidden or not,
// and from the game's camera the storeys of a grown raft hide most of what
// stands on the storeys below them.
//
// The image is a grid of cells a few window pixels wide. Faces are drawn at
// the cells' corners, and a cell counts as covered only when all four of its
// corners are, at the farthest of their depths: a shape's edge never covers
// more than the shape does, and faces that meet edge to edge leave no crack
// between them. A gap narrower than a cell does not show in the image, so
// occluders are boxes with no gaps in them (a plate's far look, a block, not
// its boards). An item is hidden when every cell its screen rectangle
// touches is covered nearer than the item's nearest point.

#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/render/Bounds.h"

namespace engine {

class OcclusionBuffer {
public:
    // Starts a frame for a view: nothing drawn yet. The grid is about one
    // cell per four pixels of a viewport of width x height. The eye (for a
    // perspective view) or the view direction (orthographic) tells a box's
    // front faces from its back.
    void Begin(const glm::mat4& viewProjection, const glm::vec3& eye, const glm::vec3& forward, bool perspective, int width,
               int height);
    // Draws the front of a box given in the space `model` maps to the
    // world. A box reaching behind the eye is left out.
    void AddBox(const glm::mat4& model, const Bounds& box);
    // Turns the corners' depths into the cells'; after the last AddBox and
    // before Hides.
    void Finish();
    // True when the world-space box lies wholly behind what was drawn.
    bool Hides(const Bounds& worldBox) const;

private:
    struct Projected {
        float x, y, z;  // grid units, normalised device depth
    };
    // A clip-space point on the grid; false at or behind the eye.
    bool Project(const glm::vec4& clip, Projected& out) const;
    // A convex quad, corners in order round it.
    void Face(const Projected* q);

    glm::mat4 viewProjection_{1.0f};
    glm::vec3 eye_{0.0f}, forward_{0, 0, 1};
    bool perspective_ = true;
    int w_ = 0, h_ = 0;
    int boxes_ = 0;
    std::vector<float> corners_;  // (w + 1) x (h + 1), nearest depth drawn at each
    std::vector<float> cells_;    // w x h, the farthest of its corners
};

}  // namespace engine
