#pragma once
// Jellyfish: drifts about an anchor in the dive set, pulses its bell and
// stings a diver that comes too close — at most once every 2 s, and only
// while the dive is in its Diving state. It takes a new anchor (its
// position) and a random phase each time it is enabled.

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine {
class Transform;
}

namespace game {

class Jellyfish : public engine::Component {
public:
    static constexpr float kStingPause = 2;

    engine::Transform* bell = nullptr;  // optional
    float wanderRadius = 6;
    float speed = 0.6f;
    float stingRadius = 1.4f;

    const glm::vec3& Anchor() const { return anchor_; }
    float StingCooldown() const { return cooldown_; }

    void OnEnable() override;
    void Update() override;

private:
    glm::vec3 anchor_{0.0f};
    float phase_ = 0;
    float cooldown_ = 0;
    bool anchored_ = false;
};

}  // namespace game
