/*
 * Moves a hole towards a target and fits four blocks and a ring around it. Focus only sets the
 * target, plus a starting hole when the mask was hidden; LateUpdate then moves shown_ towards
 * target_ each frame and calls Layout to place the parts. Changing target_ therefore never makes a
 * visible hole jump.
 */
#include "UI/TutorialMask.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

// Puts a centred-pivot element over the box between two corners (never a
// negative size).
void PlaceBetween(engine::RectTransform* rt, glm::vec2 lo, glm::vec2 hi) {
    if (!rt) return;
    const glm::vec2 size = glm::max(hi - lo, glm::vec2(0.0f));
    rt->SetAnchoredPosition((lo + hi) * 0.5f).SetSizeDelta(size);
}

}  // namespace

bool TutorialMask::Visible() const { return gameObject().ActiveSelf(); }

std::optional<engine::UIRect> TutorialMask::ToLocal(const engine::UIRect& screenRect) const {
    if (!area) return std::nullopt;
    glm::vec2 a(0.0f), b(0.0f);
    // Both corners must convert; they are then sorted, so the result does not depend on which one
    // comes out lower.
    if (!area->ScreenToLocal(screenRect.Min(), a) || !area->ScreenToLocal(screenRect.Max(), b)) return std::nullopt;
    const glm::vec2 lo = glm::min(a, b);
    const glm::vec2 size = glm::max(a, b) - lo;
    const glm::vec2 centre = lo + size * 0.5f;
    // With the defaults, a 100 x 60 control grows to 136 x 96 and the minimum raises that to 136 x
    // 130.
    const glm::vec2 hole = glm::max(glm::vec2(minSize), size + 2.0f * padding);
    return engine::UIRect{centre.x - hole.x * 0.5f, centre.y - hole.y * 0.5f, hole.x, hole.y};
}

void TutorialMask::Focus(const engine::UIRect& screenRect) {
    std::optional<engine::UIRect> local = ToLocal(screenRect);
    if (!local) {
        Hide();
        return;
    }
    target_ = *local;
    if (!gameObject().ActiveSelf()) {
        // area is known to be set here, because ToLocal returns nothing without it.
        gameObject().SetActive(true);
        // The hole closes in from beyond the screen edges.
        const engine::UIRect r = area->Rect();
        shown_ = {r.x - kStartGrow, r.y - kStartGrow, r.width + 2 * kStartGrow, r.height + 2 * kStartGrow};
    }
}

void TutorialMask::Hide() {
    if (gameObject().ActiveSelf()) gameObject().SetActive(false);
}

void TutorialMask::LateUpdate() {
    // The exponential keeps the glide speed independent of frame rate: at 60 frames a second k is
    // about 0.18, and two half-length frames cover the same distance as one.
    const float k = std::clamp(1.0f - std::exp(-kGlideRate * engine::Time::UnscaledDeltaTime()), 0.0f, 1.0f);
    const glm::vec2 lo = shown_.Min() + (target_.Min() - shown_.Min()) * k;
    const glm::vec2 hi = shown_.Max() + (target_.Max() - shown_.Max()) * k;
    shown_ = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    Layout();
    if (ring) {
        const float s = 1 + kPulseAmount * std::sin(kPulseRate * static_cast<float>(engine::Time::UnscaledTime()));
        ring->transform().SetLocalScale({s, s, 1.0f});
    }
}

void TutorialMask::Layout() {
    if (!area) return;
    const engine::UIRect r = area->Rect();
    const float x0 = r.XMin(), x1 = r.XMax(), y0 = r.YMin(), y1 = r.YMax();
    // Clamping to the area gives blocks no size where the hole reaches past an edge, as at the
    // start of a first Focus.
    const float hx0 = std::clamp(shown_.XMin(), x0, x1), hx1 = std::clamp(shown_.XMax(), x0, x1);
    const float hy0 = std::clamp(shown_.YMin(), y0, y1), hy1 = std::clamp(shown_.YMax(), y0, y1);
    PlaceBetween(top, {x0, hy1}, {x1, y1});
    PlaceBetween(bottom, {x0, y0}, {x1, hy0});
    // The side blocks span only the hole's height, since top and bottom already cover the full
    // width; overlapping blocks would darken the corners twice.
    PlaceBetween(left, {x0, hy0}, {hx0, hy1});
    PlaceBetween(right, {hx1, hy0}, {x1, hy1});
    if (ring) {
        // Uses the unclamped hole, so the ring can extend beyond the area while the hole closes
        // in.
        ring->SetAnchoredPosition(shown_.Center()).SetSizeDelta(shown_.Size() + 2.0f * ringMargin);
    }
}

}  // namespace game
