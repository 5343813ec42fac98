#pragma once
// GullFlight: flies a gull in circles above the raft.
//
// Each frame, with t the scaled seconds since the gull started and
// theta = t x speed + phase, the gull sits on a circle of radius
// `radius` + the raft's radius around the raft root, `height` above it with
// a slow bob of 1.2 x sin(3 theta), faces along its path and banks 20
// degrees into the turn. A negative speed flies the other way round (and
// banks the other way). Without a game hub it circles the world origin.

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace game {

class GullFlight : public engine::Component {
public:
    static constexpr float kBankDegrees = 20.0f;
    static constexpr float kBobHeight = 1.2f;

    // --- Authored values ---------------------------------------------------
    float radius = 18.0f;  // beyond the raft's own radius
    float height = 9.0f;
    float speed = 0.25f;   // radians per second; negative: clockwise seen from above
    float phase = 0.0f;    // radians

    void Update() override;

    // The pose at angle theta around centre c at circle radius r (world).
    static void PoseAt(float theta, const glm::vec3& c, float r, float height, float speed, glm::vec3& pos,
                       glm::quat& rot);

private:
    double flown_ = 0.0;  // scaled seconds since the first update
};

}  // namespace game
