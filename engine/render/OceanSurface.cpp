#include "engine/render/OceanSurface.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

float OceanSurface::SurfaceHeight() const { return transform().Position().y; }

Bounds OceanSurface::WorldBounds() const {
    float y = SurfaceHeight();
    return Bounds{glm::vec3(0, y, 0), glm::vec3(1e6f, 1.0f, 1e6f)};
}

void OceanSurface::BuildPatches(const Frustum& frustum, const glm::vec3& cameraPos, const glm::vec3& cameraForward,
                                std::vector<OceanPatch>& out) const {
    out.clear();
    float y = SurfaceHeight();
    int lv = levels < 1 ? 1 : (levels > 10 ? 10 : levels);
    float s0 = finestPatchSize > 0.01f ? finestPatchSize : 0.01f;
    // Centre: where the view ray meets the water, not further than 30 units
    // ahead; the camera's own spot when it looks up.
    glm::vec3 c = cameraPos;
    if (cameraForward.y < -0.05f) {
        float t = (y - cameraPos.y) / cameraForward.y;
        float flat = glm::length(glm::vec2(cameraForward.x, cameraForward.z)) * t;
        if (flat > 30.0f) t *= 30.0f / flat;
        c = cameraPos + cameraForward * t;
    }
    // Snap to the coarsest level's vertex spacing: every finer vertex grid
    // lines up with it, so moving the grid never makes the surface swim.
    // Rounding keeps the look point within half a step of the centre, well
    // inside the finest block.
    float coarseQuad = s0 * static_cast<float>(1 << (lv - 1)) / static_cast<float>(quadsPerPatch > 0 ? quadsPerPatch : 1);
    float cx = std::floor(c.x / coarseQuad + 0.5f) * coarseQuad;
    float cz = std::floor(c.z / coarseQuad + 0.5f) * coarseQuad;
    const float pad = 1.2f;  // wave height margin
    for (int level = 0; level < lv; ++level) {
        float size = s0 * static_cast<float>(1 << level);
        for (int j = -2; j < 2; ++j)
            for (int i = -2; i < 2; ++i) {
                bool inner = level > 0 && i >= -1 && i < 1 && j >= -1 && j < 1;
                if (inner) continue;
                glm::vec2 o(cx + static_cast<float>(i) * size, cz + static_cast<float>(j) * size);
                Bounds b{glm::vec3(o.x + size * 0.5f, y, o.y + size * 0.5f), glm::vec3(size * 0.5f, pad, size * 0.5f)};
                if (!frustum.Intersects(b)) continue;
                out.push_back({o, size, level});
            }
    }
}

}  // namespace engine
