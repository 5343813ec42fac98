/*
 * Supplies the UI's screen size and safe area, preferring set values; flags decide, so even a zero
 * size counts as set.
 */
#include "engine/ui/UIScreen.h"

#include "engine/core/Input.h"

namespace engine {

glm::vec2 UIScreen::Size() { return hasSize_ ? size_ : Input::ScreenSize(); }

void UIScreen::SetSize(glm::vec2 size) {
    hasSize_ = true;
    size_ = size;
}

void UIScreen::ClearSize() { hasSize_ = false; }

UIRect UIScreen::SafeArea() {
    if (hasSafeArea_) return safeArea_;
    // Follows a size given to SetSize too.
    glm::vec2 s = Size();
    return {0, 0, s.x, s.y};
}

void UIScreen::SetSafeArea(const UIRect& area) {
    hasSafeArea_ = true;
    safeArea_ = area;
}

void UIScreen::ClearSafeArea() { hasSafeArea_ = false; }

}  // namespace engine
