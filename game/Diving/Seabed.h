#pragma once
// Seabed: the analytic floor under the raft that a dive plays on.
//
// The dive places the diver, its loot and the player's taps by Height alone,
// so the visible floor mesh is built from the same function. Beyond
// PlayRadius + 4 units from the centre the floor rises, which walls the
// play area in without colliders.

#include "engine/core/MathUtil.h"

namespace game {

class Seabed {
public:
    static constexpr float BaseY = -24;       // mean floor height
    static constexpr float Radius = 58;       // extent of the visible set
    static constexpr float PlayRadius = 24;   // play area; the floor rises beyond it + 4

    // Floor height at a horizontal point (radians inside the waves).
    static float Height(float x, float z);
    static float Height(const glm::vec3& p) { return Height(p.x, p.z); }
    // Marches the ray in 1.5-unit steps (at most 160 samples, 240 units),
    // then bisects the crossing 10 times. False and a zero point when the
    // ray never meets the floor (a tap on the sky steers nothing).
    static bool Raycast(const engine::Ray& ray, glm::vec3& point);
};

}  // namespace game
