#pragma once
// OceanSurface: the drawn sea. The vertex shader evaluates the same six
// waves, calm circle and far fade as the CPU wave model (OceanWaveTable.h,
// driven by the "_OceanTime", "_WaveScale", "_CalmRadius" and "_WaveCenter"
// globals), so floating things sit on the drawn surface.
//
// Geometry is a level-of-detail grid of square patches centred near where
// the camera looks: level 0 is a 4 x 4 block of the finest patches, each
// further level a ring of 12 patches twice as large. Patches off screen are
// culled. All patches share one mesh with patch-local vertex numbering;
// edges carry a short skirt so level seams never show the sky.
//
// The surface lies at the object's world height (normally 0).

#include <vector>

#include "engine/render/Frustum.h"
#include "engine/render/Renderer.h"

namespace engine {

struct OceanPatch {
    glm::vec2 origin;  // world x, z of the patch's min corner
    float size;        // world units per side
    int level;
};

class OceanSurface : public Renderer {
public:
    OceanSurface() : Renderer(RendererKind::Ocean) { castShadows = false; }

    // Look.
    glm::vec4 deepColor{0.04f, 0.38f, 0.6f, 1.0f};
    glm::vec4 shallowColor{0.07f, 0.46f, 0.62f, 1.0f};
    glm::vec4 foamColor{0.95f, 0.98f, 1.0f, 1.0f};
    glm::vec4 underColor{0.05f, 0.33f, 0.42f, 1.0f};  // the surface seen from below
    float foamAmount = 1.0f;
    // Water thickness (world units) over which shallow turns deep.
    float depthTintRange = 0.8f;

    // Grid.
    int quadsPerPatch = 12;
    float finestPatchSize = 4.0f;
    int levels = 6;

    // The patches to draw this frame for a view; `out` is cleared first.
    void BuildPatches(const Frustum& frustum, const glm::vec3& cameraPos, const glm::vec3& cameraForward,
                      std::vector<OceanPatch>& out) const;
    // Triangles of one patch (with skirt).
    int TrianglesPerPatch() const { return quadsPerPatch * quadsPerPatch * 2 + quadsPerPatch * 8; }
    float SurfaceHeight() const;

    Bounds WorldBounds() const override;
};

}  // namespace engine
