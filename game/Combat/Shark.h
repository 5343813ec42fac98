#pragma once
// Shark: swims to a ring around the raft, circles it, then bites an edge
// tile again and again, stealing wood and food.
//
// States: Approach (to its ring point at 1.3 × swimSpeed) → Circle (within
// 0.6 of it; circles at 1.5 × swimSpeed for circleTime) → Attack (the edge
// tile nearest to it; parks 1.7 outside the tile and bites every
// biteInterval) → Dying on death (rolls belly up and sinks for 1.4 s, then
// releases itself). An attack whose tile vanished goes back to circling and
// picks a new tile 3 s later. It swims `depth` below the wave surface. All
// motion runs on scaled time and goes on while the director is paused.

#include "Combat/Enemy.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class CharacterAnimator;
class RaftTile;

class Shark : public Enemy {
public:
    enum class S : int32_t { Approach = 0, Circle = 1, Attack = 2, Dying = 3 };

    // --- Authored -------------------------------------------------------------
    engine::Transform* tail = nullptr;  // wagged when set
    CharacterAnimator* anim = nullptr;
    float swimSpeed = 4.5f;
    float biteInterval = 2.2f;
    float depth = 0.22f;
    engine::ParticleSystem* wake = nullptr;

    // --- Enemy ----------------------------------------------------------------
    bool IsPirate() const override { return false; }
    void Init(float hpMul) override;
    void OnDeath() override;
    void Update() override;

    // --- State ----------------------------------------------------------------
    S State() const { return state_; }
    float Angle() const { return angle_; }
    float CircleTime() const { return circleTime_; }
    float BiteTimer() const { return biteTimer_; }
    RaftTile* TargetTile() const;
    float RingRadius() const;
    glm::vec3 RingPoint(float a) const;

    // --- Steps (public for the tests and the cheat tools) ----------------------
    // Flat move towards goal by at most speed × dt, riding depth below the
    // waves, turning towards the goal when it was farther than 0.1.
    void MoveTowards(const glm::vec3& goal, float speed);
    // Turns towards a flat direction (slerp, t = 6 × dt).
    void Face(const glm::vec3& direction);
    // One bite at the target tile from outward direction `out`.
    void Bite(const glm::vec3& out);

private:
    glm::vec3 RaftRoot() const;

    S state_ = S::Approach;
    float angle_ = 0;
    float circleTime_ = 0;
    float biteTimer_ = 0;
    float wag_ = 0;
    engine::Weak<RaftTile> targetTile_;
};

}  // namespace game
