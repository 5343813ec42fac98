/*
 * Flies pooled shots along an arc until they arrive. The two static entry points take an object
 * from the pool and launch it, either at an enemy or at a point with a callback. Both launches
 * overwrite target and callback, so a reused object keeps neither from its last flight, and both
 * end in Begin, which restarts the clock. Update moves the shot, and Impact deals the result and
 * gives the object back.
 */
#include "Combat/Projectile.h"

#include <algorithm>
#include <utility>

#include "Combat/CombatFx.h"
#include "Combat/Enemy.h"
#include "Util/PrefabPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/TrailRenderer.h"

namespace game {

Projectile* Projectile::Fire(const engine::Template* tmpl, const glm::vec3& start, Enemy* enemy, float damage,
                             float arcHeight) {
    if (!tmpl || !enemy) return nullptr;
    auto* p = PrefabPool::Get<Projectile>(tmpl, start, glm::quat(1, 0, 0, 0));
    if (p) p->Launch(start, enemy, damage, arcHeight);
    return p;
}

Projectile* Projectile::FireAt(const engine::Template* tmpl, const glm::vec3& start, const glm::vec3& end,
                               float arcHeight, ImpactFn onImpact) {
    if (!tmpl) return nullptr;
    auto* p = PrefabPool::Get<Projectile>(tmpl, start, glm::quat(1, 0, 0, 0));
    if (p) p->LaunchAt(start, end, arcHeight, std::move(onImpact));
    return p;
}

Enemy* Projectile::Target() const {
    Enemy* e = target_.Get();
    return e && e->Life() == targetLife_ ? e : nullptr;
}

void Projectile::Launch(const glm::vec3& start, Enemy* enemy, float damage, float arcHeight) {
    if (!enemy) return;
    target_.Reset(enemy);
    targetLife_ = enemy->Life();
    hasTarget_ = true;
    onImpact_ = nullptr;
    damage_ = damage;
    Begin(start, enemy->AimPoint(), arcHeight);
}

void Projectile::LaunchAt(const glm::vec3& start, const glm::vec3& end, float arcHeight, ImpactFn onImpact) {
    target_.Reset();
    targetLife_ = 0;
    hasTarget_ = false;
    damage_ = 0.0f;
    onImpact_ = std::move(onImpact);
    Begin(start, end, arcHeight);
}

void Projectile::Begin(const glm::vec3& start, const glm::vec3& end, float arc) {
    from_ = start;
    to_ = end;
    arc_ = arc;
    t_ = 0.0f;
    const float distance = glm::length(end - start);
    // At speed 28, 14 units take 0.5 s, while 1 unit (0.036 s) is raised to 0.08 s. The floor also
    // keeps duration_ above zero for the division in Update.
    duration_ = speed > 0.0f ? std::max(kMinDuration, distance / speed) : kMinDuration;
    transform().SetPosition(start);
    // Cleared after the move, so the jump from the old pooled position leaves no streak.
    if (trail) trail->Clear();
    flying_ = true;
}

void Projectile::Update() {
    if (!flying_) return;
    // 1.
    Enemy* target = Target();
    if (target && target->Alive()) to_ = target->AimPoint();
    // 2.–3.
    const float dt = engine::Time::DeltaTime();
    t_ += dt / duration_;
    const float k = engine::Clamp01(t_);
    const glm::vec3 before = transform().Position();
    // The raise is 0 at both ends and largest at k = 0.5, where an arc of 0.6 gives 4 × 0.6 × 0.25
    // = 0.6.
    const glm::vec3 pos = glm::mix(from_, to_, k) + glm::vec3(0.0f, 4.0f * arc_ * k * (1.0f - k), 0.0f);
    transform().SetPosition(pos);
    // 4.
    const glm::vec3 moved = pos - before;
    // A frame without motion has no direction, and normalizing a zero vector would give an invalid
    // rotation.
    if (alignToVelocity && glm::dot(moved, moved) > 0.000001f) {
        transform().SetRotation(engine::LookRotation(glm::normalize(moved), glm::vec3(0, 1, 0)));
    } else if (spin != glm::vec3(0.0f)) {
        transform().Rotate(spin * dt);
    }
    // 5.
    if (k >= 1.0f) Impact();
}

void Projectile::Impact() {
    // Lowered first: a callback that relaunches this object raises it again in Begin, and a later
    // clear would freeze the new shot.
    flying_ = false;
    // Copied now, because the callback receives it after the object has been released.
    const glm::vec3 at = transform().Position();
    // 1.–2.
    Enemy* target = Target();
    if (target && target->Alive()) {
        target->Damage(damage_, at);
        if (explosive) {
            CombatFx::Effect("explosion", at, 0.8f);
            CombatFx::Sound("explosion", 0.5f, 0.1f);
        } else {
            CombatFx::Effect("hit", at, 1.0f);
        }
    } else if (!hasTarget_ && !onImpact_) {
        CombatFx::Effect("splashSmall", glm::vec3(at.x, 0.0f, at.z), 0.7f);
    }
    // 3.–4. The callback is moved out first: it may fire a new shot that
    // takes this very object from the pool.
    ImpactFn callback = std::move(onImpact_);
    onImpact_ = nullptr;
    target_.Reset();
    hasTarget_ = false;
    PrefabPool::Release(engine::Weak<engine::GameObject>(&gameObject()));
    if (callback) callback(at);
}

}  // namespace game
