#pragma once
// FlyingIcon: a resource icon that bursts out of a point and flies into
// its counter. A pooled instance lives one flight.
//
// Fly sets the sprite and starts at `from` with size 0. After `delay`, over
// 0.75–0.95 s (linear progress k): for the first 30% it bursts to a random
// point up to 90 px around and 40 px above the start, growing to 1.1; then
// it falls along a Bézier arc (120 px high) into `to`, accelerating
// (InQuad) and shrinking to 0.6; it wobbles ±15° all the way. On landing
// `arrived` runs and the icon goes back to the pool. Unscaled time.

#include <functional>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

namespace game {

class FlyingIcon : public engine::Component {
public:
    engine::Image* image = nullptr;

    void Fly(const engine::Sprite* sprite, glm::vec2 from, glm::vec2 to, float delay, std::function<void()> arrived);

    // The pose at progress k of a flight from `from` via `burst` to `to`.
    static glm::vec2 PositionAt(float k, glm::vec2 from, glm::vec2 burst, glm::vec2 to);
    static float SizeAt(float k);
};

}  // namespace game
