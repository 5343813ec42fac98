/*
 * World bounds for culling come from the mesh, or shrink to a point without one.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

Bounds MeshRenderer::WorldBounds() const {
    if (!mesh_) return Bounds{transform().Position(), glm::vec3(0.0f)};
    return mesh_->LocalBounds().Transformed(transform().LocalToWorld());
}

}  // namespace engine
