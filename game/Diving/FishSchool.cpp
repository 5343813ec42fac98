/*
 * Carries the whole school round a circle and lets each fish wiggle in the school's local space.
 * Awake records the centre and the children's offsets; Update adds the wiggle to those stored
 * offsets, so it never accumulates.
 */
#include "Diving/FishSchool.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void FishSchool::Awake() {
    centre_ = transform().Position();
    // A random start keeps schools with equal settings from circling in step.
    angle_ = engine::Random::Value() * 6.2831853f;
    fish_.clear();
    offsets_.clear();
    for (size_t i = 0; i < transform().ChildCount(); ++i) {
        engine::Transform* c = transform().Child(i);
        fish_.push_back(c);
        offsets_.push_back(c->LocalPosition());
    }
}

void FishSchool::Update() {
    angle_ += speed * engine::Time::DeltaTime();
    const float sign = speed < 0 ? -1.0f : 1.0f;
    transform().SetPosition(centre_ + glm::vec3(std::cos(angle_) * radius, std::sin(2.3f * angle_) * heightWave,
                                                std::sin(angle_) * radius));
    // The circle's tangent, flipped for a negative speed so the fish do not swim backwards.
    transform().SetRotation(engine::LookRotation(glm::vec3(-std::sin(angle_), 0, std::cos(angle_)) * sign));
    const float time = static_cast<float>(engine::Time::TimeSinceStart());
    for (size_t i = 0; i < fish_.size(); ++i) {
        // 1.7 radians per index puts neighbouring fish out of step.
        const float t = 1.7f * static_cast<float>(i) + 2.2f * time;
        fish_[i]->SetLocalPosition(offsets_[i] +
                                   glm::vec3(0.25f * std::sin(t), 0.18f * std::sin(0.7f * t), 0.3f * std::cos(0.5f * t)));
        fish_[i]->SetLocalRotation(engine::Euler(0, 12 * std::sin(3 * t), 0));
    }
}

}  // namespace game
