#pragma once
// HitCollider: the capsule a tap ray hits on an enemy.
//
// The game has no physics engine; taps are answered by a ray test against
// this capsule, given in the local space of its object: a segment of
// 2 × halfLength along the local z axis through `center`, grown by
// `radius`. A disabled component (a dying enemy) is never hit.

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace game {

class HitCollider : public engine::Component {
public:
    // --- Authored shape (local space of the object) ------------------------
    glm::vec3 center{0.0f};
    float halfLength = 0.0f;  // 0 makes a sphere
    float radius = 0.5f;

    // Distance along the ray to the first hit within maxDistance; false
    // when the ray misses, the component is disabled or inactive.
    bool Raycast(const engine::Ray& ray, float maxDistance, float& distance) const;

    // The ray-capsule test in world space (segment a–b, radius r); the
    // distance of the first hit at or in front of the origin.
    static bool RayCapsule(const engine::Ray& ray, const glm::vec3& a, const glm::vec3& b, float r, float& distance);
};

}  // namespace game
