#pragma once
// MeshRenderer: draws a shared mesh with a shared material at its object's
// transform. SetMesh swaps what the holder shows (the equipped rod, the
// landed fish). Renderers sharing one mesh and one material are drawn
// instanced in one call.

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    MeshRenderer() : Renderer(RendererKind::Mesh) {}
    MeshRenderer(MeshPtr mesh, MaterialPtr material) : Renderer(RendererKind::Mesh), mesh_(std::move(mesh)) {
        SetMaterial(std::move(material));
    }

    const MeshPtr& mesh() const { return mesh_; }
    void SetMesh(MeshPtr m) { mesh_ = std::move(m); }

    Bounds WorldBounds() const override;

private:
    MeshPtr mesh_;
};

}  // namespace engine
