#pragma once
// Diver: the swimming figure that takes the hero's place during a dive.
//
// It eases its velocity towards its target (slowing down on the last
// metres), pitches and turns along its motion, and kicks its legs and
// strokes its arms on a swim cycle whose pace grows with its speed. The
// limbs' rest rotations are taken when the scene sets up. Its soft round
// shadow lies on the seabed straight under it (the sun's shadow would land
// metres away at that depth), shrinking and fading as the diver rises.

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

class Diver : public engine::Component {
public:
    // --- Authored values ----------------------------------------------------
    engine::Transform* body = nullptr;  // optional; bobs on the swim cycle
    engine::Transform* legL = nullptr;
    engine::Transform* legR = nullptr;
    engine::Transform* armL = nullptr;
    engine::Transform* armR = nullptr;
    engine::ParticleSystem* bubbles = nullptr;  // optional
    engine::Transform* shadow = nullptr;        // optional blob shadow, placed in world space
    float speed = 6.5f;  // units per second
    float accel = 4;

    // --- Steering -----------------------------------------------------------
    // Puts the diver at p at rest, its target there too.
    void Place(const glm::vec3& p);
    void SetTarget(const glm::vec3& p) { target_ = p; }
    const glm::vec3& Target() const { return target_; }
    float DistanceToTarget() const;
    const glm::vec3& Velocity() const { return velocity_; }

    void Awake() override;
    void Update() override;

private:
    void Animate(float dt, float s);
    void PlaceShadow();

    glm::vec3 target_{0.0f};
    glm::vec3 velocity_{0.0f};
    float kick_ = 0;
    glm::quat legRestL_{1, 0, 0, 0}, legRestR_{1, 0, 0, 0}, armRestL_{1, 0, 0, 0}, armRestR_{1, 0, 0, 0};
};

}  // namespace game
