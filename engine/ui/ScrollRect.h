#pragma once
// ScrollRect: a vertically scrolling view.
//
// Content (a child of the viewport, usually anchored to its top with a
// VerticalLayoutGroup and a ContentSizeFitter) moves under the viewport
// (the element itself unless set; give it a RectMask to clip). The wheel
// scrolls by ScrollSensitivity canvas units per step; dragging moves the
// content with the pointer and lets it glide on release. The content never
// leaves the scroll range: its top stays at the viewport's top when it is
// shorter than the viewport.

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler, public IScrollHandler, public IPointerDownHandler {
public:
    RectTransform* Content() const { return content_; }
    void SetContent(RectTransform* c) { content_ = c; }
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* v) { viewport_ = v; }

    float ScrollSensitivity() const { return sensitivity_; }
    void SetScrollSensitivity(float s) { sensitivity_ = s; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool on) { inertia_ = on; }
    // Fraction of speed kept after one second of gliding.
    void SetDecelerationRate(float r) { deceleration_ = r; }
    float Velocity() const { return velocity_; }
    bool Dragging() const { return dragging_; }

    // 1 at the top, 0 at the bottom (1 when nothing scrolls).
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float p);
    void SetToTop() { SetVerticalNormalizedPosition(1.0f); }
    void SetToBottom() { SetVerticalNormalizedPosition(0.0f); }
    // Moves the content by dy canvas units (positive shows later content)
    // and keeps it in range.
    void ScrollBy(float dy);
    // Keeps the content in range (done every frame).
    void Clamp();

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;

private:
    // Content top and bottom and the viewport's rectangle, in viewport space.
    bool Bounds(float& top, float& bottom, float& viewTop, float& viewBottom) const;
    float UnitsPerPixel() const;

    RectTransform* content_ = nullptr;
    RectTransform* viewport_ = nullptr;
    float sensitivity_ = 60.0f;
    bool inertia_ = true;
    float deceleration_ = 0.135f;
    float velocity_ = 0.0f;  // canvas units per second, positive shows later content
    bool dragging_ = false;
};

}  // namespace engine
