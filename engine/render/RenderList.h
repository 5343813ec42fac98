#pragma once
// RenderList: what one frame draws, as the collector found it — the
// contract between scene walking (shared) and the backends.
//
// Opaque items are sorted so equal (mesh, material) pairs sit together and
// are drawn instanced; transparent items are sorted back to front.
// Vectors keep their capacity from frame to frame, so collecting does not
// allocate once the scene has settled.

#include <cstdint>
#include <vector>

#include "engine/render/Frustum.h"
#include "engine/render/OcclusionBuffer.h"
#include "engine/render/OceanSurface.h"
#include "engine/render/Renderer.h"

namespace engine {

class Camera;
class Scene;
class Light;
class Mesh;
class MeshRenderer;

struct DrawItem {
    const MeshRenderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    glm::mat4 model{1.0f};
    glm::vec4 tint{1.0f};
    float flash = 0.0f;
    float distance = 0.0f;  // from the camera, for sorting
    uint64_t batchKey = 0;
};

// A run of opaque items sharing mesh and material: one instanced draw.
struct DrawBatch {
    uint32_t first = 0;
    uint32_t count = 0;
};

struct FrameStats {
    int renderersConsidered = 0;
    int culled = 0;            // drawable but outside the view
    int occluded = 0;          // opaque items left out behind occluders
    int meshItems = 0;         // opaque + transparent
    int farLooks = 0;          // mesh items drawn with their far look (shadow pass included)
    int drawCalls = 0;         // 3D draw calls including shadow pass and sea
    int shadowCasters = 0;
    int64_t triangles = 0;     // submitted, shadow pass included
    int64_t shadowTriangles = 0;
    int oceanPatches = 0;
    int dynamicRenderers = 0;  // lines, trails, particle systems drawn
    int dynamicTriangles = 0;
    int drawLists2D = 0;
    int drawCommands2D = 0;
    float overlayScreens2D = 0;  // overlay area blended, in window areas (overdraw)
    int frames = 0;
};

struct RenderList {
    const Camera* camera = nullptr;
    const Light* light = nullptr;
    int width = 0, height = 0;
    glm::mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
    ViewBasis basis;
    Frustum frustum;

    std::vector<DrawItem> opaque;       // batched order
    std::vector<DrawBatch> opaqueBatches;
    std::vector<DrawItem> transparent;  // back to front
    std::vector<const Renderer*> dynamics;
    std::vector<ColorVertex> dynamicVertices;  // all dynamics' triangles, in order
    const OceanSurface* ocean = nullptr;
    std::vector<OceanPatch> oceanPatches;

    // Shadow pass: light view-projection and the casters (batched).
    bool shadows = false;
    glm::mat4 shadowViewProjection{1.0f};
    std::vector<DrawItem> casters;
    std::vector<DrawBatch> casterBatches;

    FrameStats stats;
    // What the occluders drew this frame (kept for its capacity).
    OcclusionBuffer occlusion;
    // The collector's list of the renderers that can draw in drawableOf,
    // in registry order, as of Scene::ParticipationChanges() == drawableAt
    // (kept across frames: most of a grown game's renderers sit inactive).
    std::vector<Renderer*> drawable;
    const Scene* drawableOf = nullptr;
    uint64_t drawableAt = 0;

    void Clear();
};

}  // namespace engine
