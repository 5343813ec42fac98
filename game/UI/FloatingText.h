#pragma once
// FloatingText: a number or word that pops up and rises from a point
// (+12 wood, damage, rescues). A pooled instance lives one animation.
//
// Play puts it at a point of the feedback layer, on top, in its colour,
// then over `duration` (linear progress k): it pops to full size in the
// first 15% (OutBack), rises `rise` pixels (OutCubic) while drifting
// sideways by a random amount of up to 25 px, and fades out over the last
// 35%. At the end it goes back to the pool. Unscaled time.

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {
class TextLabel;
}

namespace game {

class FloatingText : public engine::Component {
public:
    engine::TextLabel* label = nullptr;
    float rise = 90;       // layer pixels
    float duration = 1.1f; // seconds

    void Play(glm::vec2 anchored, const std::string& text, const glm::vec4& color, float scale);
};

}  // namespace game
