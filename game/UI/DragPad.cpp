/*
 * Turns a horizontal drag into a steering value that holds under a resting finger and eases back
 * to centre after release.
 */
#include "UI/DragPad.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/UIScreen.h"

namespace game {

void DragPad::OnPointerDown(engine::PointerEventData& e) {
    dragging_ = true;
    start_ = e.position;
}

void DragPad::OnDrag(engine::PointerEventData& e) {
    float span = fullDeflection * engine::UIScreen::Size().x;
    if (span <= 0) return;
    // With fullDeflection 0.22 and a screen 1000 wide the span is 220, so 110 to the right gives
    // 0.5.
    value_ = std::clamp((e.position.x - start_.x) / span, -1.0f, 1.0f);
}

void DragPad::OnPointerUp(engine::PointerEventData&) { dragging_ = false; }

void DragPad::Update() {
    if (dragging_) return;
    float step = kReturnPerSecond * engine::Time::DeltaTime();
    value_ = value_ > 0 ? std::max(0.0f, value_ - step) : std::min(0.0f, value_ + step);
}

}  // namespace game
