#pragma once
// OceanSurface: the drawn sea. The vertex shader evaluates the same six
// waves, calm circle and far fade as the CPU wave model (OceanWaveTable.h,
// driven by the "_OceanTime", "_WaveScale", "_CalmRadius" and "_WaveCenter"
// globals), so floating things sit on the drawn surface.
//
// Geometry is a level-of-detail grid of square patches centred near where
// the camera looks: level 0 is a 4 x 4 block of the finest patches, each
// further level a ring of 12 patches twice as large. Patches off screen are
// culled. Patches of the same grid density share one mesh with patch-local
// vertex numbering; edges carry a short skirt so level seams never show
// the sky.
//
// The grid thins out with the distance from the eye to where it looks (a
// raft city seen from high above needs a quarter of the vertices of the
// close view: a quad still spans more than a dozen pixels), and a patch
// wholly beyond the far fade, where the sea is flat, is a single quad.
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
    int quads = 12;    // grid quads per side (1: a flat patch)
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
    // Up to this distance from the eye to the look point every patch has
    // quadsPerPatch quads a side; each doubling beyond halves them (never
    // below minQuadsPerPatch). 0 keeps the full grid at any distance.
    float detailDistance = 32.0f;
    int minQuadsPerPatch = 3;

    // The patches to draw this frame for a view; `out` is cleared first.
    // The wave strength and centre (the "_WaveScale" and "_WaveCenter"
    // globals) tell which patches lie where the sea is flat.
    void BuildPatches(const Frustum& frustum, const glm::vec3& cameraPos, const glm::vec3& cameraForward,
                      std::vector<OceanPatch>& out) const;
    // Grid quads per side of the non-flat patches for a look distance.
    int QuadsForDistance(float lookDistance) const;
    // True when every pixel of the view meets the drawn surface (or
    // something in front of it): the eye is above the highest crest and
    // each view ray goes below the lowest trough inside the grid and before
    // the far plane. Nothing behind the sea is then visible (the sky).
    bool HidesSky(const glm::mat4& viewProjection, const glm::vec3& cameraPos, const glm::vec3& cameraForward) const;
    // Triangles of one patch of `quads` quads a side (with skirt).
    static int TrianglesPerPatch(int quads) { return quads * quads * 2 + quads * 8; }
    int TrianglesPerPatch() const { return TrianglesPerPatch(quadsPerPatch); }
    float SurfaceHeight() const;

    Bounds WorldBounds() const override;

private:
    // The grid's centre (x, z) for a view, and the quads a side it uses.
    glm::vec2 GridCentre(const glm::vec3& cameraPos, const glm::vec3& cameraForward, int& quads) const;
    // Half the side of the whole grid (the coarsest ring's outer edge).
    float GridHalfSize() const;
};

}  // namespace engine
