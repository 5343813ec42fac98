/*
 * Compares the current safe rectangle and screen size with the last pair seen, and re-anchors the
 * element only on a difference.
 */
#include "UI/SafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"

namespace game {

void SafeArea::Refresh() {
    engine::UIRect safe = engine::UIScreen::SafeArea();
    glm::vec2 size = engine::UIScreen::Size();
    if (hasApplied_ && safe == applied_ && size == size_) return;
    Apply(safe, size);
}

void SafeArea::Apply(const engine::UIRect& safe, glm::vec2 size) {
    // Stored before the size test, so a zero-sized screen is not tried again until a value
    // changes.
    applied_ = safe;
    size_ = size;
    hasApplied_ = true;
    if (size.x <= 0 || size.y <= 0) return;
    engine::RectTransform& rt = engine::RectTransform::Of(gameObject());
    rt.SetAnchors({safe.x / size.x, safe.y / size.y}, {safe.XMax() / size.x, safe.YMax() / size.y});
    rt.SetOffsetMin({0, 0});
    rt.SetOffsetMax({0, 0});
}

}  // namespace game
