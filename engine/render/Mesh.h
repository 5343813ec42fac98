#pragma once
// Mesh: triangles with per-vertex normals, colours and texture coordinates.
//
// Meshes are shared: renderers hold std::shared_ptr<Mesh>, so hundreds of
// raft tiles use one mesh and the GL backend draws them instanced. After
// editing the arrays call MarkChanged() so backends upload it again.
// Vertex colours multiply the material colour (white = material colour).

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
