#pragma once
// Pointer handler interfaces. A component implements the ones it wants
// next to engine::Component; the UI system finds the nearest object (the
// hit element or an ancestor) with an enabled component implementing each
// and calls every such component of that object.
//
//   press    IPointerDownHandler   the pointer went down on the element
//   release  IPointerUpHandler     the press ended (wherever the pointer is)
//   click    IPointerClickHandler  released over the element that took the press
//   enter    IPointerEnterHandler  the pointer moved onto the element
//   exit     IPointerExitHandler   the pointer left it (or a touch ended)
//   drag     IBeginDragHandler, IDragHandler, IEndDragHandler
//   wheel    IScrollHandler

#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

}  // namespace engine
