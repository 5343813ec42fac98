/*
 * Keeps a registry of living cameras and converts between world and screen space. Constructors and
 * destructors maintain the registry, Main picks from it, and both point conversions go through the
 * same view and projection matrices, so they undo each other.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> r;
    return r;
}
}  // namespace

Camera::Camera() {
    registryIndex_ = Registry().size();
    Registry().push_back(this);
}

Camera::~Camera() {
    auto& reg = Registry();
    // The last camera fills the gap and learns its new index, so removal needs no search. Order is
    // not kept, so Main's untagged fallback can change when a camera is destroyed.
    if (registryIndex_ < reg.size() && reg[registryIndex_] == this) {
        reg[registryIndex_] = reg.back();
        reg[registryIndex_]->registryIndex_ = registryIndex_;
        reg.pop_back();
    }
}

const std::vector<Camera*>& Camera::All() { return Registry(); }

Camera* Camera::Main() {
    Camera* first = nullptr;
    Scene* current = Scene::Current();
    for (Camera* c : Registry()) {
        if (!c->IsActiveAndEnabled() || c->IsDestroyRequested()) continue;
        // With a current scene, cameras of other scenes are passed over.
        if (current && &c->scene() != current) continue;
        if (c->gameObject().Tag() == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

float Camera::Aspect() const {
    glm::vec2 s = Input::ScreenSize();
    return s.y > 0 ? s.x / s.y : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
    // World is left-handed (+Z forward); GL's view space looks down -Z, so
    // flip Z after the inverse camera pose.
    const Transform& t = transform();
    // Scale is left out of the pose, so a scaled object does not distort the view.
    glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // Keeps 0 < near < far, as the projection divides by their difference.
    float n = nearClip > 1e-4f ? nearClip : 1e-4f;
    float f = farClip > n + 1e-3f ? farClip : n + 1e-3f;
    return glm::perspective(glm::radians(Clamp(fieldOfView, 1.0f, 179.0f)), aspect > 0 ? aspect : 1.0f, n, f);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, bool* behind) const {
    return WorldToScreenPoint(world, Input::ScreenSize(), behind);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screen, bool* behind) const {
    float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
    glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = ProjectionMatrix(aspect) * view;
    float depth = -view.z;  // distance along the camera's forward axis
    if (behind) *behind = depth <= 0.0f;
    // A point in the camera's plane has w near 0; the floor avoids dividing by it.
    float w = std::abs(clip.w) > 1e-7f ? clip.w : 1e-7f;
    glm::vec2 ndc(clip.x / w, clip.y / w);
    // On a 1920 wide screen, ndc.x 0.5 gives 0.75 * 1920 = 1440.
    return {(ndc.x * 0.5f + 0.5f) * screen.x, (ndc.y * 0.5f + 0.5f) * screen.y, depth};
}

Ray Camera::ScreenPointToRay(const glm::vec2& point) const { return ScreenPointToRay(point, Input::ScreenSize()); }

Ray Camera::ScreenPointToRay(const glm::vec2& point, const glm::vec2& screen) const {
    float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
    glm::mat4 inv = glm::inverse(ViewProjection(aspect));
    // The inverse mapping: 1440 / 1920 * 2 - 1 = 0.5. An empty screen uses the centre.
    glm::vec2 ndc(screen.x > 0 ? point.x / screen.x * 2.0f - 1.0f : 0.0f, screen.y > 0 ? point.y / screen.y * 2.0f - 1.0f : 0.0f);
    glm::vec4 a = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 b = inv * glm::vec4(ndc, 1.0f, 1.0f);
    // Unprojected points are homogeneous; dividing by w gives the near and far plane points that
    // span the ray.
    glm::vec3 pa = glm::vec3(a) / a.w, pb = glm::vec3(b) / b.w;
    Ray r;
    r.origin = pa;
    r.direction = glm::normalize(pb - pa);
    return r;
}

}  // namespace engine
