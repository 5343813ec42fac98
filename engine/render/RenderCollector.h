#pragma once
// RenderCollector: walks the live renderers of a scene for the main camera
// and fills a RenderList — visibility, layers, frustum culling, batching,
// transparent sorting, shadow casters, sea patches and the triangles of
// lines, trails and particles. Both backends use it, so what the null
// backend records is what the GL backend would draw.

#include "engine/render/RenderList.h"

namespace engine {

class Scene;

class RenderCollector {
public:
    // Fills `out` for the scene's main camera at a viewport of width x
    // height pixels; false (and an empty list) when there is no camera.
    static bool Collect(const Scene& scene, int width, int height, RenderList& out);
    // Same for an explicit camera.
    static bool Collect(const Scene& scene, const Camera& camera, int width, int height, RenderList& out);
};

}  // namespace engine
