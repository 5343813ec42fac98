#pragma once
// Mesh: triangles with per-vertex normals, colours and texture coordinates.
//
// Meshes are shared: renderers hold std::shared_ptr<Mesh>, so hundreds of
// raft tiles use one mesh and the GL backend draws them instanced. After
// editing the arrays call MarkChanged() so backends upload it again.
// Vertex colours multiply the material colour (white = material colour).
//
// A mesh may carry a far look: a plainer stand-in with the same outline,
// drawn instead while the mesh covers only a few dozen pixels on screen
// (RenderQuality::farLookPixels). Fine detail costs the same per vertex
// however small it is drawn, and a software rasteriser pays for every one.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/render/Bounds.h"

namespace engine {

class Mesh {
public:
    Mesh();
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Vertex streams; every stream has positions.size() entries (or is empty
    // for normals/colours/uvs, which then default to up / white / 0).
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;  // triangles; cross(b - a, c - a) points outwards

    // Recomputes bounds and bumps the version; call after editing.
    void MarkChanged();
    // Smooth normals from the triangles (for meshes built by hand).
    void RecalculateNormals();

    // The plainer stand-in for small on-screen sizes (null: none). It is
    // never drawn when it has as many triangles as this mesh.
    std::shared_ptr<const Mesh> farLook;
    // Multiplies the far look's colours (and the renderer's tint): many
    // meshes of one shape in different colours can share one white far
    // look, which then draws instanced.
    glm::vec4 farLookTint{1.0f};

    // A box (in this mesh's space) the mesh fills solidly: drawn opaque, it
    // hides what lies wholly behind it, which is then not drawn at all
    // (RenderQuality::occlusionCulling). Empty (the default): it hides
    // nothing. A look with gaps to see through must not have one.
    Bounds occluder{glm::vec3(0.0f), glm::vec3(-1.0f)};

    const Bounds& LocalBounds() const { return bounds_; }
    size_t TriangleCount() const { return indices.size() / 3; }
    // Unique for the process; never reused.
    uint64_t Uid() const { return uid_; }
    // Grows on every MarkChanged.
    uint32_t Version() const { return version_; }

    // Uids of meshes destroyed since the last call (GPU backends free their
    // buffers with it). Main thread only.
    static void TakeReleased(std::vector<uint64_t>& out);

private:
    Bounds bounds_;
    uint64_t uid_;
    uint32_t version_ = 0;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
