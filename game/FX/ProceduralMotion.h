#pragma once
// ProceduralMotion: a decoration's swing, spin, bob or pulse.
//
// When set up it stores the local rotation, position and scale as the base
// and picks a phase (random in [0, 10] unless randomPhase is off). Each
// frame, with a = time x speed + phase (scaled time, or unscaled when
// unscaledTime is set):
//   Swing  local rotation = base, then amount x sin(a) degrees about axis
//   Spin   local rotation = base, then amount x a degrees about axis
//          (a steady amount x speed degrees per second)
//   Bob    local position = base + axis x amount x sin(a)
//   Pulse  local scale    = base x (1 + amount x sin(a))
// A zero axis leaves the rotation at its base.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace game {

class ProceduralMotion : public engine::Component {
public:
    enum class Mode : int32_t { Swing = 0, Spin = 1, Bob = 2, Pulse = 3 };

    // --- Authored values ---------------------------------------------------
    Mode mode = Mode::Swing;
    glm::vec3 axis{0.0f, 0.0f, 1.0f};
    // Degrees (swing, spin), world units (bob) or a scale fraction (pulse).
    float amount = 20.0f;
    float speed = 2.0f;
    bool randomPhase = true;
    bool unscaledTime = false;

    void Awake() override;
    void Update() override;

    // The base pose taken at set-up, and the phase.
    const glm::quat& BaseRot() const { return baseRot_; }
    const glm::vec3& BasePos() const { return basePos_; }
    const glm::vec3& BaseScale() const { return baseScale_; }
    float Phase() const { return phase_; }

private:
    glm::quat baseRot_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 basePos_{0.0f};
    glm::vec3 baseScale_{1.0f};
    float phase_ = 0.0f;
};

}  // namespace game
