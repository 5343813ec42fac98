#pragma once
// DragPad: a horizontal steering pad.
//
// A drag sets Value to the pointer's horizontal travel since the press
// over fullDeflection × the screen width, clamped to [−1, 1]. While not
// dragged, Value returns towards 0 at 2.5 per second of scaled time (full
// deflection to centre in 0.4 s).

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace game {

class DragPad : public engine::Component,
                public engine::IPointerDownHandler,
                public engine::IDragHandler,
                public engine::IPointerUpHandler {
public:
    static constexpr float kReturnPerSecond = 2.5f;

    float fullDeflection = 0.22f;  // fraction of the screen width

    float Value() const { return value_; }
    bool Dragging() const { return dragging_; }

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void Update() override;

private:
    glm::vec2 start_{0.0f};
    bool dragging_ = false;
    float value_ = 0;
};

}  // namespace game
