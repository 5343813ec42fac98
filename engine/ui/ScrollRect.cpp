/*
 * Scrolls content by shifting its anchored y, while x is left alone. Wheel, drag, glide and
 * SetVerticalNormalizedPosition all go through ScrollBy, which ends in Clamp, and Clamp measures
 * content against viewport with Bounds. Drags build up velocity_, and LateUpdate spends it once
 * dragging_ is off.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIMath.h"

namespace engine {

RectTransform* ScrollRect::Viewport() const { return viewport_ ? viewport_ : gameObject().GetComponent<RectTransform>(); }

bool ScrollRect::Bounds(float& top, float& bottom, float& viewTop, float& viewBottom) const {
    RectTransform* vp = Viewport();
    if (!content_ || !vp) return false;
    glm::vec2 corners[4];
    content_->GetWorldCorners(corners);
    // Inverted start values let the first corner replace both; y grows upwards, so top is the
    // larger one.
    top = -1e30f;
    bottom = 1e30f;
    for (glm::vec2 c : corners) {
        glm::vec2 l;
        if (!vp->ScreenToLocal(c, l)) return false;
        top = std::max(top, l.y);
        bottom = std::min(bottom, l.y);
    }
    UIRect vr = vp->Rect();
    viewTop = vr.YMax();
    viewBottom = vr.YMin();
    return true;
}

float ScrollRect::UnitsPerPixel() const {
    RectTransform* vp = Viewport();
    if (!vp) return 1.0f;
    float s = uimath::AxisScale(vp->WorldMatrix()).y;
    return s > 1e-6f ? 1.0f / s : 1.0f;
}

void ScrollRect::ScrollBy(float dy) {
    if (!content_ || !std::isfinite(dy)) return;
    glm::vec2 p = content_->AnchoredPosition();
    content_->SetAnchoredPosition({p.x, p.y + dy});
    Clamp();
}

void ScrollRect::Clamp() {
    float top, bottom, vt, vb;
    if (!Bounds(top, bottom, vt, vb)) return;
    float move = 0;
    // With the view at 0 to -200 and content at 150 to -150, bottom is 50 too high, so move is -50
    // and the content ends at 100 to -200.
    if (top - bottom <= vt - vb)
        move = vt - top;  // shorter than the view: pinned to the top
    else if (top < vt)
        move = vt - top;
    else if (bottom > vb)
        move = vb - bottom;
    if (std::fabs(move) > 1e-4f) {
        glm::vec2 p = content_->AnchoredPosition();
        content_->SetAnchoredPosition({p.x, p.y + move});
        // A glide stops at the limit, but a drag keeps its speed for the release.
        if (!dragging_) velocity_ = 0;
    }
}

float ScrollRect::VerticalNormalizedPosition() const {
    float top, bottom, vt, vb;
    if (!Bounds(top, bottom, vt, vb)) return 1.0f;
    float overflow = (top - bottom) - (vt - vb);
    if (overflow <= 1e-4f) return 1.0f;
    return std::clamp(1.0f - (top - vt) / overflow, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float p) {
    velocity_ = 0;
    float top, bottom, vt, vb;
    if (!Bounds(top, bottom, vt, vb)) return;
    float overflow = std::max(0.0f, (top - bottom) - (vt - vb));
    // With an overflow of 100, p = 0.25 puts the content's top 75 above the view's top.
    float wantTop = vt + (1.0f - std::clamp(p, 0.0f, 1.0f)) * overflow;
    ScrollBy(wantTop - top);
}

void ScrollRect::OnPointerDown(PointerEventData&) { velocity_ = 0; }

void ScrollRect::OnBeginDrag(PointerEventData&) {
    dragging_ = true;
    velocity_ = 0;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    float dy = e.delta.y * UnitsPerPixel();
    ScrollBy(dy);
    float dt = Time::UnscaledDeltaTime();
    // Averaging with the previous speed smooths jitter; a zero dt would divide by zero.
    if (dt > 0) velocity_ = velocity_ * 0.5f + (dy / dt) * 0.5f;
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    velocity_ = 0;
    ScrollBy(-e.scrollDelta * sensitivity_);
}

void ScrollRect::LateUpdate() {
    float dt = Time::UnscaledDeltaTime();
    if (!dragging_ && inertia_ && std::fabs(velocity_) > 1.0f && dt > 0) {
        ScrollBy(velocity_ * dt);
        // Raising the rate to dt makes the decay over a second independent of the frame rate.
        velocity_ *= std::pow(deceleration_, dt);
    } else if (!dragging_) {
        velocity_ = 0;
    }
    // Runs even when idle, because content or viewport may have changed size.
    Clamp();
}

}  // namespace engine
