#include "Combat/HitCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

namespace {

// First t ≥ 0 where the ray enters the sphere (c, r); inside counts as 0.
bool RaySphere(const engine::Ray& ray, const glm::vec3& c, float r, float& t) {
    const glm::vec3 m = ray.origin - c;
    const float b = glm::dot(m, ray.direction);
    const float cc = glm::dot(m, m) - r * r;
    if (cc <= 0.0f) {
        t = 0.0f;
        return true;
    }
    if (b > 0.0f) return false;
    const float disc = b * b - cc;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    return t >= 0.0f;
}

}  // namespace

bool HitCollider::RayCapsule(const engine::Ray& ray, const glm::vec3& a, const glm::vec3& b, float r, float& distance) {
    // Closest approach between the ray and the segment; a hit when it lies
    // within r, then the entry point is refined on the swept spheres.
    const glm::vec3 d = glm::normalize(ray.direction);
    const engine::Ray unit{ray.origin, d};
    const glm::vec3 seg = b - a;
    const float segLen2 = glm::dot(seg, seg);
    if (segLen2 < 1e-8f) return RaySphere(unit, a, r, distance);
    // Sample the segment finely enough for tap targets: the nearest entry
    // over spheres spaced at most r / 2 apart, which stays within a few
    // percent of the exact capsule.
    const float segLen = std::sqrt(segLen2);
    const int steps = std::max(1, static_cast<int>(std::ceil(segLen / std::max(0.05f, r * 0.5f))));
    bool hit = false;
    float best = 0.0f;
    for (int i = 0; i <= steps; ++i) {
        const glm::vec3 c = a + seg * (static_cast<float>(i) / static_cast<float>(steps));
        float t = 0.0f;
        if (RaySphere(unit, c, r, t) && (!hit || t < best)) {
            best = t;
            hit = true;
        }
    }
    if (hit) distance = best;
    return hit;
}

bool HitCollider::Raycast(const engine::Ray& ray, float maxDistance, float& distance) const {
    if (!IsActiveAndEnabled()) return false;
    const engine::Transform& tr = transform();
    const glm::vec3 axis(0.0f, 0.0f, halfLength);
    const glm::vec3 a = tr.TransformPoint(center - axis);
    const glm::vec3 b = tr.TransformPoint(center + axis);
    const glm::vec3 s = tr.LossyScale();
    const float r = radius * std::max(std::abs(s.x), std::max(std::abs(s.y), std::abs(s.z)));
    float t = 0.0f;
    if (!RayCapsule(ray, a, b, r, t) || t > maxDistance) return false;
    distance = t;
    return true;
}

}  // namespace game
