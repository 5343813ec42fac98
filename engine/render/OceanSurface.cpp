#include "engine/render/OceanSurface.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/OceanWaveTable.h"
#include "engine/render/ShaderGlobals.h"

namespace engine {

float OceanSurface::SurfaceHeight() const { return transform().Position().y; }

Bounds OceanSurface::WorldBounds() const {
    float y = SurfaceHeight();
    return Bounds{glm::vec3(0, y, 0), glm::vec3(1e6f, 1.0f, 1e6f)};
}

int OceanSurface::QuadsForDistance(float lookDistance) const {
    int q = std::clamp(quadsPerPatch, 1, 128);
    const int floorQ = std::clamp(minQuadsPerPatch, 1, q);
    if (detailDistance <= 0.0f) return q;
    for (float d = detailDistance; lookDistance > d && q > floorQ; d *= 2.0f) q = std::max(q / 2, floorQ);
    return q;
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
    const int quads = QuadsForDistance(glm::length(c - cameraPos));
    // Snap to the coarsest level's vertex spacing: every finer vertex grid
    // lines up with it, so moving the grid never makes the surface swim.
    // Rounding keeps the look point within half a step of the centre.
    float coarseQuad = s0 * static_cast<float>(1 << (lv - 1)) / static_cast<float>(quads);
    // Where the waves have faded out completely (or are switched off) the
    // surface is the flat rest plane: one quad draws it exactly.
    static const int idScale = ShaderGlobals::PropertyToID("_WaveScale");
    static const int idCenter = ShaderGlobals::PropertyToID("_WaveCenter");
    const bool calmSea = ShaderGlobals::GetFloat(idScale) <= 0.0f;
    const glm::vec4 waveCentre = ShaderGlobals::GetVector(idCenter);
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
                // Nearest point of the square to the wave centre.
                glm::vec2 near(std::clamp(waveCentre.x, o.x, o.x + size), std::clamp(waveCentre.z, o.y, o.y + size));
                bool flat = calmSea || glm::length(near - glm::vec2(waveCentre.x, waveCentre.z)) >= kOceanFadeEnd;
                out.push_back({o, size, level, flat ? 1 : quads});
            }
    }
}

}  // namespace engine
