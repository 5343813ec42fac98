/*
 * Animates one part of a transform each frame as an offset from the pose stored in Awake, so
 * errors do not build up and outside changes to that part are overwritten.
 */
#include "FX/ProceduralMotion.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {
namespace {

// The rotation of `degrees` about `axis`; none for a zero axis.
glm::quat About(const glm::vec3& axis, float degrees) {
    const float len = glm::length(axis);
    // Written as a negated comparison so that a NaN length also gives no rotation.
    if (!(len > 1e-6f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return engine::AngleAxis(degrees, axis / len);
}

}  // namespace

void ProceduralMotion::Awake() {
    const engine::Transform& t = transform();
    baseRot_ = t.LocalRotation();
    basePos_ = t.LocalPosition();
    baseScale_ = t.LocalScale();
    phase_ = randomPhase ? engine::Random::Range(0.0f, 10.0f) : 0.0f;
}

void ProceduralMotion::Update() {
    const double clock = unscaledTime ? engine::Time::UnscaledTime() : engine::Time::TimeSinceStart();
    const float a = static_cast<float>(clock * speed) + phase_;
    engine::Transform& t = transform();
    switch (mode) {
    case Mode::Swing: t.SetLocalRotation(baseRot_ * About(axis, amount * std::sin(a))); break;
    // The phase counts in full here: phase 10 at amount 20 starts 200 degrees round.
    case Mode::Spin: t.SetLocalRotation(baseRot_ * About(axis, amount * a)); break;
    case Mode::Bob: t.SetLocalPosition(basePos_ + axis * (amount * std::sin(a))); break;
    // Amount 0.1 moves the scale between 0.9 and 1.1 of the base.
    case Mode::Pulse: t.SetLocalScale(baseScale_ * (1.0f + amount * std::sin(a))); break;
    }
}

}  // namespace game
