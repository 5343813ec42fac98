#pragma once
// Hero: the player's figure on the raft's centre cell.
//
// It turns toward each throw (at most turnSpeed degrees per second, the
// shorter way round) and animates the throw: through its
// CharacterAnimator when it has one (Throw once at 2.2, then Idle), else
// with its own coded arm swing. Without an animator it also breathes and
// sways its other arm. HandPosition is where hooks and harpoons leave
// from; ShowBusy is the refusal when no hook is idle.

#include "Util/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace game {

class CharacterAnimator;

class Hero : public engine::Component {
public:
    // --- Authored values (all optional) -----------------------------------
    engine::Transform* body = nullptr;
    engine::Transform* throwArm = nullptr;
    engine::Transform* otherArm = nullptr;
    engine::Transform* hand = nullptr;
    CharacterAnimator* anim = nullptr;
    float turnSpeed = 720;  // degrees per second

    // The hand's world position, or 1.6 above the hero without a hand.
    glm::vec3 HandPosition() const;
    // Sets the yaw to turn toward; points closer than 0.1 change nothing.
    void FaceTowards(const glm::vec3& worldPoint);
    // Faces the point and plays the throw.
    void PlayThrow(const glm::vec3& worldPoint);
    // The refusal punch (no hook idle).
    void ShowBusy();

    float TargetYaw() const { return targetYaw_; }
    // The coded throw arm angle about x at progress k (0..1), degrees.
    static float ThrowArmAngle(float k);

    void Awake() override;
    void Update() override;

private:
    glm::quat armRest_{1, 0, 0, 0};
    glm::quat otherRest_{1, 0, 0, 0};
    float targetYaw_ = 0;
    Tween::HandlePtr armTween_;
};

}  // namespace game
