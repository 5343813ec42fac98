#pragma once
// HoldButton: a button that reports being held down.
//
// Press raises Changed(true) and squashes the object to 0.93; release
// raises Changed(false) and restores the scale. Disabling a held button
// raises Changed(false) once; disabling resets the scale in any case.

#include "Core/Event.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace game {

class HoldButton : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    static constexpr float kHeldScale = 0.93f;

    Event<bool> Changed;
    bool Held() const { return held_; }

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnDisable() override;

private:
    bool held_ = false;
};

}  // namespace game
