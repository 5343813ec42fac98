#pragma once
// Button: a clickable element.
//
// OnClick runs when a press that began on the button is released over it,
// if the button is interactable: its own flag and every CanvasGroup above
// allow it. The target graphic (the Graphic on the same object unless set)
// is tinted by state: normal, pressed, disabled.

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UIEvent.h"

#include <glm/vec4.hpp>

namespace engine {

class Graphic;

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler, public IPointerEnterHandler,
               public IPointerExitHandler {
public:
    UIEvent<>& OnClick() { return onClick_; }

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Own flag, enabled and active, and every canvas group above allows it.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }

    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* g) { target_ = g; }
    void SetColors(const glm::vec4& normal, const glm::vec4& pressed, const glm::vec4& disabled) {
        normal_ = normal, pressedColor_ = pressed, disabled_ = disabled;
    }

    // Runs the click as if tapped (ignored when not interactable).
    void Click();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void LateUpdate() override { RefreshTint(); }
    void OnDisable() override;
    // Applies the state tint now (also done every frame).
    void RefreshTint();

private:
    UIEvent<> onClick_;
    bool interactable_ = true;
    bool pressed_ = false;
    bool inside_ = false;
    Graphic* target_ = nullptr;
    glm::vec4 normal_{1.0f};
    glm::vec4 pressedColor_{0.82f, 0.82f, 0.82f, 1.0f};
    glm::vec4 disabled_{0.62f, 0.62f, 0.62f, 0.8f};
};

}  // namespace engine
