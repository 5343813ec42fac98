#include "Raft/ModelKit.h"

#include <algorithm>
#include <cmath>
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

// A unit box with only the faces whose normal passes `keep`.
engine::MeshPtr BoxFaces(bool (*keep)(const glm::vec3& normal)) {
    engine::MeshPtr box = engine::MeshBuilder::Box(glm::vec3(1.0f));
    std::vector<uint32_t> kept;
    for (size_t i = 0; i + 2 < box->indices.size(); i += 3) {
        const glm::vec3 a = box->positions[box->indices[i]], b = box->positions[box->indices[i + 1]],
                        c = box->positions[box->indices[i + 2]];
        if (keep(glm::normalize(glm::cross(b - a, c - a))))
            kept.insert(kept.end(), {box->indices[i], box->indices[i + 1], box->indices[i + 2]});
    }
    box->indices = std::move(kept);
    box->MarkChanged();
    return box;
}

// The sides alone, for posts whose ends are buried.
const engine::MeshPtr& UnitOpenBox() {
    static const engine::MeshPtr& m =
        *new engine::MeshPtr(BoxFaces([](const glm::vec3& n) { return std::abs(n.y) < 0.5f; }));
    return m;
}

// The top face alone, for a layer laid flush on something as wide.
const engine::MeshPtr& UnitTop() {
    static const engine::MeshPtr& m = *new engine::MeshPtr(BoxFaces([](const glm::vec3& n) { return n.y > 0.5f; }));
    return m;
}

const engine::MeshPtr& UnitSphere() {
    static const engine::MeshPtr& m = *new engine::MeshPtr(engine::MeshBuilder::Sphere(1.0f, 8, 5));
    return m;
}

const engine::MeshPtr& FarUnitSphere() {
    static const engine::MeshPtr& m = *new engine::MeshPtr(engine::MeshBuilder::Sphere(1.0f, 6, 3));
    return m;
}

// Round parts keep six facets far away: still round at a few pixels.
constexpr int kFarSides = 6;
// Below these sizes (metres) a part is a detail the far look leaves out:
// its middle size (rods, rails' balusters, seams) or its largest (bolts).
constexpr float kFineWidth = 0.06f;
constexpr float kFineSize = 0.2f;

// A frustum of height 1 with bottom radius 1 and top radius `top` (0..1).
const engine::MeshPtr& UnitFrustum(int sides, float top) {
    static auto& cache = *new std::map<std::pair<int, int>, engine::MeshPtr>();
    const int topKey = static_cast<int>(top * 1000.0f + 0.5f);
    auto& m = cache[{sides, topKey}];
    if (!m) m = engine::MeshBuilder::Cylinder(1.0f, static_cast<float>(topKey) / 1000.0f, 1.0f, sides);
    return m;
}

}  // namespace

void ModelKit::Add(const engine::MeshPtr& unit, const engine::MeshPtr& farUnit, const glm::mat4& m,
                   const glm::vec4& color) {
    parts_.push_back({unit, farUnit, m, color, look_});
}

bool ModelKit::FineDetail(const Piece& p) {
    const glm::vec3 unitSize = p.unit->LocalBounds().extents * 2.0f;
    float s[3];
    for (int i = 0; i < 3; ++i) s[i] = glm::length(glm::vec3(p.transform[i])) * unitSize[i];
    std::sort(s, s + 3);
    return s[1] < kFineWidth || s[2] < kFineSize;
}

void ModelKit::Box(const glm::vec3& pos, const glm::vec3& size, const glm::vec4& color, const glm::vec3& euler) {
    Add(UnitBox(), UnitBox(), engine::MeshBuilder::TRS(pos, euler, size), color);
}

void ModelKit::Post(const glm::vec3& pos, const glm::vec3& size, const glm::vec4& color) {
    Add(UnitOpenBox(), UnitOpenBox(), engine::MeshBuilder::TRS(pos, {}, size), color);
}

void ModelKit::Top(const glm::vec3& pos, const glm::vec3& size, const glm::vec4& color) {
    Add(UnitTop(), UnitTop(), engine::MeshBuilder::TRS(pos, {}, size), color);
}

void ModelKit::Cylinder(const glm::vec3& pos, float radius, float height, const glm::vec4& color, int sides,
                        const glm::vec3& euler) {
    Frustum(pos, radius, radius, height, color, sides, euler);
}

void ModelKit::Frustum(const glm::vec3& pos, float radiusBottom, float radiusTop, float height,
                       const glm::vec4& color, int sides, const glm::vec3& euler) {
    if (radiusBottom <= 0.0f) return;
    const float top = glm::clamp(radiusTop / radiusBottom, 0.0f, 1.0f);
    Add(UnitFrustum(sides, top), UnitFrustum(std::min(sides, kFarSides), top),
        engine::MeshBuilder::TRS(pos, euler, {radiusBottom, height, radiusBottom}), color);
}

void ModelKit::Cone(const glm::vec3& pos, float radius, float height, const glm::vec4& color, int sides,
                    const glm::vec3& euler) {
    Frustum(pos, radius, 0.0f, height, color, sides, euler);
}

void ModelKit::Sphere(const glm::vec3& pos, float radius, const glm::vec4& color, const glm::vec3& euler,
                      const glm::vec3& stretch) {
    Add(UnitSphere(), FarUnitSphere(), engine::MeshBuilder::TRS(pos, euler, stretch * radius), color);
}

engine::MeshPtr ModelKit::Build() const {
    std::vector<engine::MeshBuilder::Part> nearParts, farParts;
    for (const Piece& p : parts_) {
        if (p.look != Look::Far) nearParts.push_back({p.unit.get(), p.transform, p.color});
        if (p.look != Look::Near && !(p.look == Look::Both && FineDetail(p)))
            farParts.push_back({p.farUnit.get(), p.transform, p.color});
    }
    if (nearParts.empty()) return engine::MeshBuilder::Box(glm::vec3(0.01f));
    engine::MeshPtr mesh = engine::MeshBuilder::Flatten(*engine::MeshBuilder::Combine(nearParts));
    if (!farParts.empty()) {
        engine::MeshPtr far = engine::MeshBuilder::Flatten(*engine::MeshBuilder::Combine(farParts));
        far->occluder = farOccluder_;
        if (far->TriangleCount() < mesh->TriangleCount()) mesh->farLook = std::move(far);
    }
    return mesh;
}

}  // namespace game
