/*
 * Gives meshes their identity and keeps their derived data: bounds, version and normals. A
 * destroyed mesh leaves its uid in a shared list until TakeReleased collects it.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {
namespace {
uint64_t g_nextUid = 1;
std::vector<uint64_t>& Released() {
    static std::vector<uint64_t> r;
    return r;
}
}  // namespace

Mesh::Mesh() : uid_(g_nextUid++) {}

Mesh::~Mesh() { Released().push_back(uid_); }

void Mesh::TakeReleased(std::vector<uint64_t>& out) {
    // Appends to what out already holds, then empties the list, so each uid is handed out once.
    out.insert(out.end(), Released().begin(), Released().end());
    Released().clear();
}

void Mesh::MarkChanged() {
    ++version_;
    if (positions.empty()) {
        bounds_ = Bounds{};
        return;
    }
    glm::vec3 lo = positions[0], hi = positions[0];
    for (const auto& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    // Old normals are discarded. This does not bump the version, so MarkChanged() must still
    // follow.
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // larger triangles weigh more in the smooth normal.
        glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        float len = glm::length(n);
        n = len > 1e-8f ? n / len : glm::vec3(0, 1, 0);
    }
}

}  // namespace engine
