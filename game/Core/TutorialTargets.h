#pragma once
// TutorialTargets: the screen rectangles the tutorial's forced steps open
// the mask around, and the test that keeps a forced tap on open water.
//
// Screen rectangles are in pixels, origin bottom left, y up.

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/ui/UIRect.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace game {

class RaftGrid;

class TutorialTargets {
public:
    // Heights above the raft root at which upper storeys could hide a point.
    static constexpr float kStoreyProbes[3] = {0.8f, 1.6f, 2.4f};
    // Radius of the rectangle tested for an item tapped in water.
    static constexpr float kItemRadius = 1.1f;

    // The screen box of a world point grown by r along the world's x and z
    // axes and by 0.6 r upwards; none when any of those points is behind the
    // camera or the box lies wholly off a screen of this size.
    static std::optional<engine::UIRect> WorldRect(const engine::Camera& cam, const glm::vec3& point, float r,
                                                   glm::vec2 screen);
    // The screen box of a UI element from its first to its third corner;
    // none unless it exists and is active.
    static std::optional<engine::UIRect> UiRect(const engine::RectTransform* element);
    // A tap on the point would reach the water: its rectangle exists, the
    // ray through the rectangle's centre hits no raft tile, and it crosses
    // none of the storey probe planes above the raft's deck.
    static bool TappableInWater(const engine::Camera& cam, const RaftGrid& raft, const glm::vec3& point,
                                glm::vec2 screen);
};

}  // namespace game
