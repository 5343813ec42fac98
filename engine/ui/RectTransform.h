#pragma once
// RectTransform: the rectangle of a UI element, laid out in its parent's
// rectangle.
//
// The parent chain is the Transform hierarchy. The element's rectangle spans
// from the anchor-min point to the anchor-max point of the parent rectangle
// (anchors are fractions of the parent size) grown by sizeDelta; its pivot
// (a fraction of its own size) sits at the anchor reference point plus
// anchoredPosition. The Transform's local scale (x, y) and rotation about
// the screen axis (z) apply around the pivot; the Transform's local position
// is not used by UI elements.
//
// A root canvas (a Canvas with no canvas above it) ignores its own values:
// its rectangle is the screen divided by the canvas scale factor, centred.
// World space for UI means screen pixels, origin bottom left, y up.
//
// Setters return the rectangle so set-up code can chain them.

#include <glm/mat3x3.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UIRect.h"

namespace engine {

class RectTransform : public Component {
public:
    // Anchors, pivot, position and size.
    glm::vec2 AnchorMin() const { return anchorMin_; }
    glm::vec2 AnchorMax() const { return anchorMax_; }
    glm::vec2 Pivot() const { return pivot_; }
    glm::vec2 AnchoredPosition() const { return anchoredPosition_; }
    glm::vec2 SizeDelta() const { return sizeDelta_; }
    RectTransform& SetAnchorMin(glm::vec2 v) { anchorMin_ = v; return *this; }
    RectTransform& SetAnchorMax(glm::vec2 v) { anchorMax_ = v; return *this; }
    RectTransform& SetAnchors(glm::vec2 min, glm::vec2 max) { anchorMin_ = min; anchorMax_ = max; return *this; }
    // Both anchors at one point of the parent (a fixed-size element).
    RectTransform& SetAnchor(glm::vec2 point) { return SetAnchors(point, point); }
    RectTransform& SetPivot(glm::vec2 v) { pivot_ = v; return *this; }
    RectTransform& SetAnchoredPosition(glm::vec2 v) { anchoredPosition_ = v; return *this; }
    RectTransform& SetSizeDelta(glm::vec2 v) { sizeDelta_ = v; return *this; }

    // Offsets of the lower-left and upper-right corners from their anchors.
    glm::vec2 OffsetMin() const;
    glm::vec2 OffsetMax() const;
    RectTransform& SetOffsetMin(glm::vec2 v);
    RectTransform& SetOffsetMax(glm::vec2 v);
    // Stretch over the parent with insets (left, bottom, right, top).
    RectTransform& Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Resize to this size under the current anchors (sizeDelta is adjusted
    // for the parent's current size).
    RectTransform& SetSize(glm::vec2 size);
    RectTransform& SetSizeAxis(int axis, float size);
    // Anchor, pivot and size at once, the common case for fixed elements:
    // e.g. Place({0.5f, 1}, {0, -40}, {600, 80}) is a 600x80 bar 40 px below
    // the top centre.
    RectTransform& Place(glm::vec2 anchorAndPivot, glm::vec2 position, glm::vec2 size);

    // Sibling order (later siblings draw above).
    void SetAsLastSibling();
    void SetAsFirstSibling();
    void SetSiblingIndex(int i);

    // Computed geometry.
    // Rectangle in local space (relative to the pivot, before scale/rotation).
    UIRect Rect() const;
    glm::vec2 Size() const { return Rect().Size(); }
    // Parent rectangle, or nullptr at a root.
    RectTransform* ParentRect() const;
    // Local-to-parent and local-to-screen matrices.
    glm::mat3 LocalMatrix() const;
    glm::mat3 WorldMatrix() const;
    // Pivot in screen pixels.
    glm::vec2 WorldPosition() const;
    // Corners in screen pixels: bottom left, top left, top right, bottom right.
    void GetWorldCorners(glm::vec2 out[4]) const;
    // Screen-space bounding box of the corners.
    UIRect ScreenRect() const;

    // Conversions.
    // Screen point to local coordinates (relative to the pivot). False when
    // the element is degenerate (zero scale).
    bool ScreenToLocal(glm::vec2 screen, glm::vec2& local) const;
    glm::vec2 LocalToScreen(glm::vec2 local) const;
    bool ContainsScreenPoint(glm::vec2 screen) const;
    // A local point of this rectangle expressed in another's local space.
    glm::vec2 TransformPointTo(const RectTransform& other, glm::vec2 local) const;

    // The rectangle of an object, added when missing.
    static RectTransform& Of(GameObject& go);

    // Internal: local geometry given the parent's local rectangle.
    void ComputeLocal(const UIRect& parentRect, UIRect& rect, glm::mat3& local) const;
    // Internal: rectangle and world matrix of this element.
    void ComputeWorld(UIRect& rect, glm::mat3& world) const;

private:
    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace engine
