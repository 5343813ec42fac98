/*
 * Turns pointer events into a pressed state, a tint and a click. Handlers update the flags and
 * then call RefreshTint, which works out the colour afresh; LateUpdate repeats this, so a change
 * in a canvas group above shows without any event.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Button::SetInteractable(bool on) {
    interactable_ = on;
    // Drops a held press, so switching back on doesn't show the pressed colour.
    if (!on) pressed_ = false;
    RefreshTint();
}

bool Button::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::Resolve(gameObject()).interactable;
}

Graphic* Button::TargetGraphic() const { return target_ ? target_ : gameObject().GetComponent<Graphic>(); }

void Button::RefreshTint() {
    Graphic* g = TargetGraphic();
    if (!g) return;
    // Disabled wins over pressed. Dragging off a held button shows normal, and dragging back shows
    // pressed again.
    if (!IsInteractable())
        g->SetTint(disabled_);
    else if (pressed_ && inside_)
        g->SetTint(pressedColor_);
    else
        g->SetTint(normal_);
}

void Button::Click() {
    if (IsInteractable()) onClick_.Invoke();
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    inside_ = true;
    RefreshTint();
}

void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    RefreshTint();
}

void Button::OnPointerClick(PointerEventData&) { Click(); }

void Button::OnPointerEnter(PointerEventData&) {
    inside_ = true;
    RefreshTint();
}

void Button::OnPointerExit(PointerEventData&) {
    inside_ = false;
    RefreshTint();
}

void Button::OnDisable() {
    pressed_ = false;
    RefreshTint();
}

}  // namespace engine
