#pragma once
// GiftPoint: the world point from which the gift popups and the supply
// panel burst their rewards — 2 units above the hero when the scene has
// one (UILinks::heroPosition), else above the raft's root, else above the
// origin. The resource icons fly from there to the HUD counters.

#include <glm/vec3.hpp>

namespace game {

class GiftPoint {
public:
    // Height of the burst above the hero, world units.
    static constexpr float kRaise = 2.0f;

    static glm::vec3 At();
};

}  // namespace game
