#include "Raft/ModelKit.h"

#include <map>
#include <utility>

namespace game {

namespace {

// Unit primitives, shared by every kit (meshes are immutable once built).
// Every cache of shared meshes in the raft's models is allocated once and
// never destroyed, so no mesh outlives the engine's release list at exit.
const engine::MeshPtr& UnitBox() {
    static const engine::MeshPtr& m = *new engine::MeshPtr(engine::MeshBuilder::Box(glm::vec3(1.0f)));
    return m;
}

const engine::MeshPtr& UnitSphere() {
    static const engine::MeshPtr& m = *new engine::MeshPtr(engine::MeshBuilder::Sphere(1.0f, 8, 5));
    return m;
}

// A frustum of height 1 with bottom radius 1 and top radius `top` (0..1).
const engine::MeshPtr& UnitFrustum(int sides, float top) {
    static auto& cache = *new std::map<std::pair<int, int>, engine::MeshPtr>();
    const int topKey = static_cast<int>(top * 1000.0f + 0.5f);
    auto& m = cache[{sides, topKey}];
    if (!m) m = engine::MeshBuilder::Cylinder(1.0f, static_cast<float>(topKey) / 1000.0f, 1.0f, sides);
    return m;
}

}  // namespace

void ModelKit::Add(const engine::MeshPtr& unit, const glm::mat4& m, const glm::vec4& color) {
    keep_.push_back(unit);
    parts_.push_back({unit.get(), m, color});
}

void ModelKit::Box(const glm::vec3& pos, const glm::vec3& size, const glm::vec4& color, const glm::vec3& euler) {
    Add(UnitBox(), engine::MeshBuilder::TRS(pos, euler, size), color);
}

void ModelKit::Cylinder(const glm::vec3& pos, float radius, float height, const glm::vec4& color, int sides,
                        const glm::vec3& euler) {
    Frustum(pos, radius, radius, height, color, sides, euler);
}

void ModelKit::Frustum(const glm::vec3& pos, float radiusBottom, float radiusTop, float height,
                       const glm::vec4& color, int sides, const glm::vec3& euler) {
    if (radiusBottom <= 0.0f) return;
    const float top = glm::clamp(radiusTop / radiusBottom, 0.0f, 1.0f);
    Add(UnitFrustum(sides, top), engine::MeshBuilder::TRS(pos, euler, {radiusBottom, height, radiusBottom}), color);
}

void ModelKit::Cone(const glm::vec3& pos, float radius, float height, const glm::vec4& color, int sides,
                    const glm::vec3& euler) {
    Frustum(pos, radius, 0.0f, height, color, sides, euler);
}

void ModelKit::Sphere(const glm::vec3& pos, float radius, const glm::vec4& color, const glm::vec3& euler,
                      const glm::vec3& stretch) {
    Add(UnitSphere(), engine::MeshBuilder::TRS(pos, euler, stretch * radius), color);
}

engine::MeshPtr ModelKit::Build() const {
    if (parts_.empty()) return engine::MeshBuilder::Box(glm::vec3(0.01f));
    return engine::MeshBuilder::Flatten(*engine::MeshBuilder::Combine(parts_));
}

}  // namespace game
