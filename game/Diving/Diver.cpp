/*
 * Moves the diver by easing a velocity towards the target, then derives facing, pitch, limb swing
 * and shadow from that velocity and the new position. Place resets position, target and velocity
 * together, so no motion carries over from an earlier dive, while SetTarget alone steers. Awake
 * has to run before the first Update, because Animate turns the limbs from the rest rotations
 * taken there.
 */
#include "Diving/Diver.h"

#include <algorithm>
#include <cmath>

#include "Diving/Seabed.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace game {

void Diver::Awake() {
    if (legL) legRestL_ = legL->LocalRotation();
    if (legR) legRestR_ = legR->LocalRotation();
    if (armL) armRestL_ = armL->LocalRotation();
    if (armR) armRestR_ = armR->LocalRotation();
}

void Diver::Place(const glm::vec3& p) {
    transform().SetPosition(p);
    target_ = p;
    velocity_ = glm::vec3(0.0f);
    if (bubbles) bubbles->Play();
    PlaceShadow();
}

void Diver::PlaceShadow() {
    if (!shadow) return;
    const glm::vec3 p = transform().Position();
    const float floor = Seabed::Height(p.x, p.z);
    const float above = std::max(0.0f, p.y - floor);
    // Lie flat on the slope, or the floor would cut through the disc.
    const float e = 0.5f;
    // Height differences across one unit give the slope: a floor rising towards +x makes the x
    // part negative, so the normal leans away from the climb.
    const glm::vec3 n = glm::normalize(glm::vec3(Seabed::Height(p.x - e, p.z) - Seabed::Height(p.x + e, p.z), 2 * e,
                                                 Seabed::Height(p.x, p.z - e) - Seabed::Height(p.x, p.z + e)));
    shadow->SetPositionAndRotation({p.x, floor + 0.12f, p.z}, engine::FromToRotation(glm::vec3(0, 1, 0), n));
    // Full size near the floor; smaller and gone once the diver is 12 m up.
    const float k = std::clamp(1.0f - above / 12.0f, 0.0f, 1.0f);
    // At 6 m up k is 0.5 and the scale 0.8; the last factor removes the 0.4 that would remain at k
    // = 0.
    shadow->SetLocalScale(glm::vec3(0.4f + 0.8f * k, 1.0f, 0.4f + 0.8f * k) * (k > 0 ? 1.0f : 0.0f));
}

float Diver::DistanceToTarget() const { return glm::length(target_ - transform().Position()); }

void Diver::Update() {
    const float dt = engine::Time::DeltaTime();
    engine::Transform& t = transform();
    const glm::vec3 to = target_ - t.Position();
    const float d = glm::length(to);
    // Within 2.6 units (6.5 / 2.5) the wanted speed falls with the distance; inside 0.2 it is
    // zero, which also avoids dividing by a tiny d.
    const glm::vec3 desired = d > 0.2f ? to / d * std::min(speed, 2.5f * d) : glm::vec3(0.0f);
    // The exponential keeps the easing alike at different frame rates: with accel 4 and a 0.1 s
    // step it closes about 33% of the gap.
    velocity_ = glm::mix(velocity_, desired, std::clamp(1 - std::exp(-accel * dt), 0.0f, 1.0f));
    t.SetPosition(t.Position() + velocity_ * dt);

    const float s = glm::length(velocity_);
    const glm::quat rot = t.Rotation();
    if (s > 0.3f) {
        glm::vec3 flat(velocity_.x, 0, velocity_.z);
        // Nearly vertical motion gives no usable heading, so the current yaw is kept.
        glm::quat facing = glm::length(flat) >= 0.1f ? engine::LookRotation(glm::normalize(flat))
                                                     : engine::Euler(0, engine::EulerAngles(rot).y, 0);
        // Sinking at 2 units per second tips the diver 16 degrees forward, and full speed adds 25.
        const float pitch = std::clamp(-8 * velocity_.y, -35.0f, 35.0f) + 25 * std::clamp(s / speed, 0.0f, 1.0f);
        t.SetRotation(engine::Slerp(rot, facing * engine::Euler(pitch, 0, 0), 5 * dt));
    } else {
        t.SetRotation(engine::Slerp(rot, engine::Euler(0, engine::EulerAngles(rot).y, 0), 2 * dt));
    }
    Animate(dt, s);
    PlaceShadow();
}

void Diver::Animate(float dt, float s) {
    // The phase is accumulated, so a change of speed alters the pace without a jump in the pose.
    kick_ += (3 + 1.6f * s) * dt;
    const float a = (12 + 4 * s) * std::sin(2 * kick_);
    if (legL) legL->SetLocalRotation(legRestL_ * engine::Euler(a, 0, 0));
    if (legR) legR->SetLocalRotation(legRestR_ * engine::Euler(-a, 0, 0));
    const float b = 10 * std::sin(kick_);
    if (armL) armL->SetLocalRotation(armRestL_ * engine::Euler(b - 6 * s, 0, 0));
    if (armR) armR->SetLocalRotation(armRestR_ * engine::Euler(-b - 6 * s, 0, 0));
    if (body) {
        glm::vec3 p = body->LocalPosition();
        p.y = 0.06f * std::sin(0.5f * kick_);
        body->SetLocalPosition(p);
    }
}

}  // namespace game
