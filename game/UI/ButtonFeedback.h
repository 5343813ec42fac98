#pragma once
// ButtonFeedback: the squash of a pressed button.
//
// Press shrinks the object to baseScale × pressedScale in 0.08 s (OutQuad);
// release, or the pointer sliding off while pressed, springs it back in
// 0.3 s (OutBack, so it overshoots a little). Disabling snaps it back.
// Unscaled time; each start first ends the transform's running tweens.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace game {

class ButtonFeedback : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IPointerExitHandler {
public:
    float pressedScale = 0.9f;

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;

    bool Down() const { return down_; }
    glm::vec3 BaseScale() const { return baseScale_; }

private:
    void Release();
    void TweenTo(const glm::vec3& to, float seconds, bool overshoot);
    bool down_ = false;
    glm::vec3 baseScale_{1.0f};
};

}  // namespace game
