#pragma once
// PointerEvents: pointer callbacks for any element, for code-built UI.
//
//   auto* pe = obj->AddComponent<PointerEvents>();
//   pe->onDown = [](PointerEventData& e) { ... };
//
// Unset callbacks do nothing. The element needs a raycast-target graphic
// (an Image, possibly nearly transparent) on it or below it to be hit.

#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class PointerEvents : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
public:
    using Fn = std::function<void(PointerEventData&)>;
    Fn onDown, onUp, onClick, onEnter, onExit, onBeginDrag, onDrag, onEndDrag;

    void OnPointerDown(PointerEventData& e) override { Call(onDown, e); }
    void OnPointerUp(PointerEventData& e) override { Call(onUp, e); }
    void OnPointerClick(PointerEventData& e) override { Call(onClick, e); }
    void OnPointerEnter(PointerEventData& e) override { Call(onEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Call(onExit, e); }
    void OnBeginDrag(PointerEventData& e) override { Call(onBeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Call(onDrag, e); }
    void OnEndDrag(PointerEventData& e) override { Call(onEndDrag, e); }

private:
    static void Call(const Fn& f, PointerEventData& e) {
        if (f) f(e);
    }
};

}  // namespace engine
