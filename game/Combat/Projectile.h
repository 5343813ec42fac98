#pragma once
// Projectile: one pooled shot flying a parabolic arc from a start point to
// an end point — the player's harpoon, turret shots, pirate cannonballs.
//
// The flight time is fixed at launch: max(0.08 s, straight distance /
// speed), even when the end point moves later. Each frame (scaled time)
// the position is lerp(from, to, k) raised by 4 × arc × k × (1 − k), and
// the shot turns along its motion (alignToVelocity) or spins.
//
// A shot at an enemy (Launch) follows the enemy's aim point while that
// enemy lives and damages it on arrival. The enemy is held weakly together
// with its life number, so a shot whose target died — even if the pooled
// object is already a new enemy — lands where the aim point last was and
// hits nothing and shows nothing. A shot at a point (LaunchAt) always
// calls its callback with the impact point; a shot with neither a target
// nor a callback splashes into the water. Every shot goes back to the pool
// on impact.
//
// Usage (turrets, the harpoon, ships):
//   Projectile::Fire(tmpl, muzzle, enemy, damage, 0.6f);
//   Projectile::FireAt(tmpl, muzzle, point, 4.0f, [](const glm::vec3& at) { ... });

#include <cstdint>
#include <functional>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Template;
class TrailRenderer;
class Transform;
}  // namespace engine

namespace game {

class Enemy;

class Projectile : public engine::Component {
public:
    using ImpactFn = std::function<void(const glm::vec3& at)>;

    // The shortest flight (seconds).
    static constexpr float kMinDuration = 0.08f;

    // --- Authored -------------------------------------------------------------
    float speed = 28.0f;            // units per second; ≤ 0 flies the shortest time
    bool explosive = false;         // an explosion (with sound) instead of a hit spark
    engine::TrailRenderer* trail = nullptr;  // cleared at every launch
    bool alignToVelocity = true;
    glm::vec3 spin{0.0f};           // degrees per second when not aligned

    // --- Launching --------------------------------------------------------------
    // At an enemy; nothing happens for a null enemy (the shot stays idle).
    void Launch(const glm::vec3& start, Enemy* enemy, float damage, float arcHeight);
    // At a point, no damage; onImpact gets the impact point.
    void LaunchAt(const glm::vec3& start, const glm::vec3& end, float arcHeight, ImpactFn onImpact);
    // A shot from the pool (at `start`, no parent), launched; nullptr
    // without a template, a Projectile on it, or an enemy.
    static Projectile* Fire(const engine::Template* tmpl, const glm::vec3& start, Enemy* enemy, float damage,
                            float arcHeight);
    static Projectile* FireAt(const engine::Template* tmpl, const glm::vec3& start, const glm::vec3& end,
                              float arcHeight, ImpactFn onImpact);

    // --- State --------------------------------------------------------------------
    bool InFlight() const { return flying_; }
    // The target while it is the same live enemy it was at launch.
    Enemy* Target() const;
    bool HasTarget() const { return hasTarget_; }
    const glm::vec3& From() const { return from_; }
    const glm::vec3& To() const { return to_; }
    float Damage() const { return damage_; }
    float Arc() const { return arc_; }
    float Progress() const { return t_; }
    float Duration() const { return duration_; }

    void Update() override;

private:
    void Begin(const glm::vec3& start, const glm::vec3& end, float arc);
    void Impact();

    engine::Weak<Enemy> target_;
    uint32_t targetLife_ = 0;
    bool hasTarget_ = false;
    glm::vec3 from_{0.0f};
    glm::vec3 to_{0.0f};
    float damage_ = 0.0f;
    float arc_ = 0.0f;
    float t_ = 0.0f;
    float duration_ = kMinDuration;
    ImpactFn onImpact_;
    bool flying_ = false;
};

}  // namespace game
