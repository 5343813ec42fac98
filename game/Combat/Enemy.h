#pragma once
// Enemy: base of the raft's attackers (Shark, PirateShip).
//
// It carries the hit points scaled by the raft level, damage with its
// feedback (flash, punch, number, sound, hit-stop, health bar), the rewards
// on death and the theft rule that raft defence and walls soften. The enemy
// director takes enemies from the object pool and calls Init right away;
// Init fully resets a reused instance (hit points, flash, collider, bar,
// the visual part's pose, tweens left from its previous life).
//
// Every Init starts a new "life" (Life()): handles held across a death —
// a projectile in flight — compare it so they never strike the next enemy
// that reuses the same pooled object.
//
// A death ends in Release, which unregisters the enemy from the director
// and gives the object back to the pool. Missing parts (visual, aim point,
// renderers, bar, collider) only skip their step. Game logic throws nothing.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "Core/Cost.h"
#include "Data/Enums.h"
#include "engine/core/Component.h"

namespace engine {
class Renderer;
class Transform;
}  // namespace engine

namespace game {

class HealthBar;
class HitCollider;

class Enemy : public engine::Component {
public:
    // Texts and colours of the feedback.
    static constexpr const char* kWallBlocked = "围墙挡住了！";

    // The id of the per-renderer value "_Flash".
    static int FlashId();

    // --- Authored parts ---------------------------------------------------
    float baseHp = 3;                      // hit points at a multiplier of 1
    engine::Transform* visual = nullptr;   // punched, tilted and rolled
    engine::Transform* aimPoint = nullptr; // where shots aim (optional)
    std::vector<engine::Renderer*> flashRenderers;
    HealthBar* healthBar = nullptr;
    HitCollider* hitCollider = nullptr;

    // --- Kind and life ------------------------------------------------------
    virtual bool IsPirate() const = 0;
    // Starts a life with max(1, round-half-to-even(baseHp × hpMul)) hit
    // points (a multiplier that is not a positive number counts as 1).
    virtual void Init(float hpMul);
    // Called after every damage that landed (hook for subclasses).
    virtual void OnDamaged() {}
    // Called once when the hit points reach 0.
    virtual void OnDeath() = 0;
    // Base per-frame step (the flash); subclasses call it first.
    void Update() override;

    bool Alive() const { return alive_; }
    float Hp() const { return hp_; }
    float MaxHp() const { return maxHp_; }
    float FlashValue() const { return flash_; }
    // Counts the lives of this object; 0 before the first Init.
    uint32_t Life() const { return life_; }
    // The aim point's position if set, else the position + (0, 0.5, 0).
    glm::vec3 AimPoint() const;

    // --- Combat -------------------------------------------------------------
    // Ignored when not alive or when dmg is not a finite number; negative
    // damage counts as 0 (nothing heals an enemy).
    void Damage(float dmg, const glm::vec3& at);
    // Pays reward × (1 + enemy-reward relic bonus), each part rounded up,
    // into the bank with flying icons from `at`.
    void GiveReward(const Cost& reward, const glm::vec3& at);
    // The theft rule (raft defence, walls, the bank's Steal); returns the
    // amount taken.
    double StealFromPlayer(ResourceType t, double percent, double min, const glm::vec3& at);
    // Unregisters from the director and goes back to the pool.
    void Release();
    // Writes flash × 0.85 into every flash renderer.
    void ApplyFlash();

    // Hit points of a life: max(1, round-half-to-even(baseHp × hpMul)).
    static float HpFor(float baseHp, float hpMul);

    // The theft after defence: the raft's defence d (held to [0, 1]) is at
    // least 0.9 on a walled cell; percent and minimum shrink by (1 − d);
    // the wall text shows for wood at d ≥ 0.5.
    struct Theft {
        double percent = 0;
        double min = 0;
        bool wallText = false;
    };
    static Theft TheftAfterDefense(ResourceType t, double defense, bool walled, double percent, double min);

private:
    float hp_ = 0;
    float maxHp_ = 0;
    float flash_ = 0;
    bool alive_ = false;
    uint32_t life_ = 0;
};

}  // namespace game
