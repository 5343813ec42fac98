/*
 * Turns the hero toward a target yaw and swings its arm for throws. PlayThrow sets the yaw through
 * FaceTowards and starts the animation, while Update closes the yaw gap over the following frames,
 * so the arm may swing before the turn is done. Awake has to run first, because the coded poses
 * are offsets from the rest rotations it records.
 */
#include "Player/Hero.h"

#include <algorithm>
#include <cmath>

#include "Characters/CharacterAnimator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

void Hero::Awake() {
    armRest_ = throwArm ? throwArm->LocalRotation() : glm::quat(1, 0, 0, 0);
    otherRest_ = otherArm ? otherArm->LocalRotation() : glm::quat(1, 0, 0, 0);
    targetYaw_ = transform().LocalEulerAngles().y;
}

glm::vec3 Hero::HandPosition() const {
    return hand ? hand->Position() : transform().Position() + glm::vec3(0, 1.6f, 0);
}

void Hero::FaceTowards(const glm::vec3& p) {
    glm::vec3 off = p - transform().Position();
    off.y = 0;
    if (glm::dot(off, off) < 0.01f) return;
    // Update writes a local yaw, so the world offset has to be brought into the parent's frame;
    // under a rotated parent the hero would otherwise face the wrong way.
    if (engine::Transform* parent = transform().Parent()) off = parent->InverseTransformDirection(off);
    targetYaw_ = std::atan2(off.x, off.z) * engine::kRad2Deg;
}

// Three linear pieces that meet at their ends: wind back to -150 at k = 0.35, whip forward to 50
// at 0.6, ease to 0 at 1. For example, k = 0.475 gives -150 + 200 * 0.125 * 4 = -50.
float Hero::ThrowArmAngle(float k) {
    k = engine::Clamp01(k);
    if (k < 0.35f) return std::max(-150.0f, -150.0f * k / 0.35f);
    if (k < 0.6f) return std::min(50.0f, -150.0f + 200.0f * (k - 0.35f) * 4.0f);
    return std::max(0.0f, 50.0f - 50.0f * (k - 0.6f) / 0.4f);
}

void Hero::PlayThrow(const glm::vec3& p) {
    FaceTowards(p);
    if (anim) {
        anim->PlayOnce(CharacterAnimator::Act::Throw, 2.2f, CharacterAnimator::Act::Idle);
        return;
    }
    if (!throwArm) return;
    // Two swings running at once would both write the arm's rotation.
    if (armTween_) armTween_->Kill();
    engine::Weak<Hero> self(this);
    armTween_ = Tween::Run(
        0.32f,
        [self](float k) {
            Hero* h = self.Get();
            if (h && h->throwArm)
                h->throwArm->SetLocalRotation(h->armRest_ * engine::AngleAxis(ThrowArmAngle(k), {1, 0, 0}));
        },
        Ease::Linear,
        [self] {
            Hero* h = self.Get();
            if (h && h->throwArm) h->throwArm->SetLocalRotation(h->armRest_);
        },
        0.0f, false, this);
}

void Hero::ShowBusy() { Tween::Punch(&transform(), 0.12f, 0.2f); }

void Hero::Update() {
    const float dt = engine::Time::DeltaTime();
    glm::vec3 e = transform().LocalEulerAngles();
    const float delta = engine::DeltaAngle(e.y, targetYaw_);
    const float maxStep = turnSpeed * dt;
    // Snapping within one step prevents overshoot and jitter; at 720 degrees per second and a 1/60
    // s frame a step is 12 degrees.
    if (std::fabs(delta) <= maxStep)
        e.y = targetYaw_;
    else
        e.y += delta > 0 ? maxStep : -maxStep;
    transform().SetLocalEulerAngles(e);

    if (!anim) {
        const float t = static_cast<float>(engine::Time::TimeSinceStart());
        if (body) body->SetLocalScale({1.0f, 1.0f + 0.025f * std::sin(2.4f * t), 1.0f});
        if (otherArm) otherArm->SetLocalRotation(otherRest_ * engine::AngleAxis(6.0f * std::sin(2.4f * t), {1, 0, 0}));
    }
}

}  // namespace game
