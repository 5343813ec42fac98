#pragma once
// PirateShip: sails to a stand-off point, turns broadside and fires
// cannonballs at random raft tiles, stealing wood and scrap; sunk, it
// leaves a treasure chest in the water.
//
// States: Approach (to standPos, raft radius + standOff out along its
// spawn direction, turning at most 90°/s) → Siege (within 0.5 of it; turns
// broadside at 40°/s and fires every fireInterval × [0.8, 1.2] s) →
// Sinking on death (four explosions, the chest, a 3 s sinking tween, then
// it releases itself). It rides the waves, its tilt smoothed. A ship with
// no muzzles or cannonball template never fires; a cannonball whose tile
// vanished in flight still steals at its impact point. Scaled time.

#include <functional>
#include <vector>

#include "Combat/Enemy.h"
#include "engine/core/Object.h"

namespace engine {
class Template;
}

namespace game {

class FloatingItemDefinition;
class RaftTile;

class PirateShip : public Enemy {
public:
    enum class S : int32_t { Approach = 0, Siege = 1, Sinking = 2 };

    static constexpr const char* kSunkToast = "击沉海盗船！它留下了一个大宝箱，快去捞！";
    static constexpr float kSunkToastSeconds = 3.0f;

    // --- Authored -------------------------------------------------------------
    std::vector<engine::Transform*> muzzles;
    const engine::Template* cannonball = nullptr;  // a Projectile template
    const FloatingItemDefinition* treasureChest = nullptr;
    engine::Transform* flag = nullptr;
    float speed = 3.2f;
    float fireInterval = 3.2f;
    float standOff = 8.0f;

    // --- Enemy ----------------------------------------------------------------
    bool IsPirate() const override { return true; }
    void Init(float hpMul) override;
    void OnDeath() override;
    void Update() override;

    // --- State ----------------------------------------------------------------
    S State() const { return state_; }
    const glm::vec3& StandPos() const { return standPos_; }
    float FireTimer() const { return fireTimer_; }
    float Yaw() const { return yaw_; }

    // --- Steps (public for the tests and the cheat tools) ----------------------
    // One shot at a random tile; false when nothing was fired.
    bool Fire();
    // A cannonball landed at `at` (its tile may be gone).
    void OnRaftHit(RaftTile* tile, const glm::vec3& at);

private:
    glm::vec3 RaftRoot() const;

    S state_ = S::Approach;
    glm::vec3 standPos_{0.0f};
    float fireTimer_ = 0;
    glm::vec3 smoothedNormal_{0, 1, 0};
    float yaw_ = 0;
};

}  // namespace game
