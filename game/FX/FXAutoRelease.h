#pragma once
// FXAutoRelease: the lifetime of one pooled effect.
//
// Sits on the root of every effect template. Play (called by
// FXManager::Spawn) restarts every particle system under the effect and
// the lifetime; once per frame the timer runs down on scaled time, so an
// effect lives longer in slow motion and hit-stop, and when it runs out the
// effect goes back to the pool (an effect the pool did not make is
// destroyed). SetRing recolours and resizes the grab ring.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class FXAutoRelease : public engine::Component {
public:
    // --- Authored values ---------------------------------------------------
    // Seconds of scaled time from Play until the effect is released.
    float lifetime = 2.0f;
    // The system SetRing resizes and recolours (may be absent).
    engine::Weak<engine::ParticleSystem> ringSystem;

    void Awake() override;
    void Update() override;

    // Clears and replays every particle system under the effect (inactive
    // ones included) and restarts the lifetime.
    void Play();
    // Ring system: start size 2 x radius, start colour `color`, cleared and
    // replayed. Nothing without a ring system.
    void SetRing(float radius, const glm::vec4& color);

    // Seconds left before release.
    float Timer() const { return timer_; }
    // The particle systems under the effect (collected on first Play).
    const std::vector<engine::Weak<engine::ParticleSystem>>& Systems() const { return systems_; }

private:
    void Collect();

    std::vector<engine::Weak<engine::ParticleSystem>> systems_;
    bool collected_ = false;
    float timer_ = 0.0f;
};

}  // namespace game
