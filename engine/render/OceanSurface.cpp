#include "engine/render/OceanSurface.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/OceanWaveTable.h"
#include "engine/render/ShaderGlobals.h"

namespace engine {
namespace {
constexpr float kPatchHeightMargin = 1.2f;  // how far waves may reach above and below the rest level (culling)
}  // namespace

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

glm::vec2 OceanSurface::GridCentre(const glm::vec3& cameraPos, const glm::vec3& cameraForward, int& quads) const {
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
    quads = QuadsForDistance(glm::length(c - cameraPos));
    // Snap to the coarsest level's vertex spacing: every finer vertex grid
    // lines up with it, so moving the grid never makes the surface swim.
    // Rounding keeps the look point within half a step of the centre.
    float coarseQuad = s0 * static_cast<float>(1 << (lv - 1)) / static_cast<float>(quads);
    return {std::floor(c.x / coarseQuad + 0.5f) * coarseQuad, std::floor(c.z / coarseQuad + 0.5f) * coarseQuad};
}

float OceanSurface::GridHalfSize() const {
    int lv = levels < 1 ? 1 : (levels > 10 ? 10 : levels);
    float s0 = finestPatchSize > 0.01f ? finestPatchSize : 0.01f;
    return 2.0f * s0 * static_cast<float>(1 << (lv - 1));
}

bool OceanSurface::HidesSky(const glm::mat4& viewProjection, const glm::vec3& cameraPos, const glm::vec3& cameraForward) const {
    static const int idScale = ShaderGlobals::PropertyToID("_WaveScale");
    float amp = 0.0f;
    for (const OceanWave& w : kOceanWaves) amp += w.amplitude;
    amp = amp * std::max(ShaderGlobals::GetFloat(idScale), 0.0f) + 0.05f;
    if (amp > kPatchHeightMargin) return false;  // crests could reach past culled patches
    const float crest = SurfaceHeight() + amp, trough = SurfaceHeight() - amp;
    int quads = 0;
    const glm::vec2 c = GridCentre(cameraPos, cameraForward, quads);
    const float half = GridHalfSize();
    const glm::mat4 inv = glm::inverse(viewProjection);
    auto at = [&](float x, float y, float z) {
        glm::vec4 p = inv * glm::vec4(x, y, z, 1.0f);
        return glm::vec3(p) / p.w;
    };
    // Every view ray is a blend of the four corner rays, and so is where it
    // crosses the trough level: if each corner ray starts above the crests,
    // goes below the troughs before the far plane and crosses inside the
    // grid, every pixel meets the surface (or something in front of it).
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f}) {
            const glm::vec3 n = at(x, y, -1.0f), f = at(x, y, 1.0f);
            if (n.y <= crest || f.y >= trough) return false;
            const glm::vec3 hit = n + (f - n) * ((trough - n.y) / (f.y - n.y));
            if (std::abs(hit.x - c.x) > half || std::abs(hit.z - c.y) > half) return false;
        }
    return true;
}

void OceanSurface::BuildPatches(const Frustum& frustum, const glm::vec3& cameraPos, const glm::vec3& cameraForward,
                                std::vector<OceanPatch>& out) const {
    out.clear();
    float y = SurfaceHeight();
    int lv = levels < 1 ? 1 : (levels > 10 ? 10 : levels);
    float s0 = finestPatchSize > 0.01f ? finestPatchSize : 0.01f;
    int quads = 0;
    const glm::vec2 centre = GridCentre(cameraPos, cameraForward, quads);
    const float cx = centre.x, cz = centre.y;
    // Where the waves have faded out completely (or are switched off) the
    // surface is the flat rest plane: one quad draws it exactly.
    static const int idScale = ShaderGlobals::PropertyToID("_WaveScale");
    static const int idCenter = ShaderGlobals::PropertyToID("_WaveCenter");
    const bool calmSea = ShaderGlobals::GetFloat(idScale) <= 0.0f;
    const glm::vec4 waveCentre = ShaderGlobals::GetVector(idCenter);
    const float pad = kPatchHeightMargin;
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
