#pragma once
// PointerEventData: what a pointer handler is told about the pointer.

#include <glm/vec2.hpp>

namespace engine {

class GameObject;

struct PointerEventData {
    glm::vec2 position{0.0f};       // screen pixels, origin bottom left
    glm::vec2 delta{0.0f};          // movement since the last frame
    glm::vec2 pressPosition{0.0f};  // where the press began
    float scrollDelta = 0.0f;       // wheel steps (positive away from the user)
    bool dragging = false;
    bool touch = false;             // from a touch rather than the mouse
    GameObject* pressed = nullptr;  // object that took the press (may be null)
    GameObject* hovered = nullptr;  // topmost object under the pointer
};

}  // namespace engine
