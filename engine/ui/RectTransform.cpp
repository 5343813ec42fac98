/*
 * Computes a UI element's geometry on demand from its stored anchors, pivot, position and size
 * delta. Setters change only those fields; nothing derived is cached here, so each query sees the
 * current state of every ancestor. ComputeWorld climbs the parents to a root canvas or to an
 * element without a parent rectangle, then applies ComputeLocal at each level on the way back. The
 * rectangle, corner and point conversion queries are built on its two results, so their cost grows
 * with the depth of the element.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIMath.h"
#include "engine/ui/UIScreen.h"

namespace engine {

glm::vec2 RectTransform::OffsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }

glm::vec2 RectTransform::OffsetMax() const { return anchoredPosition_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }

// Moves the lower-left corner and leaves the upper-right one in place. With size delta 100, pivot
// 0.5 and position 0 the offsets are -50 and 50; setting the minimum to -70 gives size delta 120
// and position -10, so the maximum stays 50.
RectTransform& RectTransform::SetOffsetMin(glm::vec2 v) {
    glm::vec2 change = v - OffsetMin();
    sizeDelta_ -= change;
    anchoredPosition_ += change * (glm::vec2(1.0f) - pivot_);
    return *this;
}

RectTransform& RectTransform::SetOffsetMax(glm::vec2 v) {
    glm::vec2 change = v - OffsetMax();
    sizeDelta_ += change;
    anchoredPosition_ += change * pivot_;
    return *this;
}

RectTransform& RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    SetOffsetMin({left, bottom});
    // Insets count inwards, hence the negated signs. Left 10 and right 20 give a size delta of
    // -30, so a parent 200 wide leaves 170.
    SetOffsetMax({-right, -top});
    return *this;
}

RectTransform& RectTransform::SetSize(glm::vec2 size) {
    SetSizeAxis(0, size.x);
    return SetSizeAxis(1, size.y);
}

// Uses the anchors and parent size of this moment, so set the anchors first; a later parent resize
// still changes a stretched element. Under anchors 0 to 1 in a parent 800 wide, size 300 stores
// -500.
RectTransform& RectTransform::SetSizeAxis(int axis, float size) {
    glm::vec2 parentSize;
    if (RectTransform* p = ParentRect())
        parentSize = p->Rect().Size();
    else
        parentSize = UIScreen::Size();
    sizeDelta_[axis] = size - parentSize[axis] * (anchorMax_[axis] - anchorMin_[axis]);
    return *this;
}

RectTransform& RectTransform::Place(glm::vec2 anchorAndPivot, glm::vec2 position, glm::vec2 size) {
    anchorMin_ = anchorMax_ = pivot_ = anchorAndPivot;
    anchoredPosition_ = position;
    sizeDelta_ = size;
    return *this;
}

void RectTransform::SetAsLastSibling() { transform().SetAsLastSibling(); }
void RectTransform::SetAsFirstSibling() { transform().SetAsFirstSibling(); }
void RectTransform::SetSiblingIndex(int i) { transform().SetSiblingIndex(i); }

RectTransform* RectTransform::ParentRect() const {
    Transform* p = transform().Parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

namespace {

// Rotation about the screen axis and the x/y scale of a transform.
glm::mat3 RotationScale(const Transform& t) {
    // The angle is read from where the rotated x axis points in the screen plane.
    glm::vec3 x = t.LocalRotation() * glm::vec3(1, 0, 0);
    float angle = std::atan2(x.y, x.x);
    glm::vec3 s = t.LocalScale();
    return uimath::RotateScale(angle, {s.x, s.y});
}

}  // namespace

void RectTransform::ComputeLocal(const UIRect& parentRect, UIRect& rect, glm::mat3& local) const {
    glm::vec2 psize = parentRect.Size();
    glm::vec2 aMin = parentRect.Min() + anchorMin_ * psize;
    glm::vec2 aMax = parentRect.Min() + anchorMax_ * psize;
    glm::vec2 size = aMax - aMin + sizeDelta_;
    glm::vec2 pos = aMin + (aMax - aMin) * pivot_ + anchoredPosition_;
    // The pivot is the origin of the local rectangle: size 200x100 with pivot (0, 1) gives x 0 to
    // 200 and y -100 to 0.
    rect = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    local = uimath::Translate(pos) * RotationScale(transform());
}

void RectTransform::ComputeWorld(UIRect& rect, glm::mat3& world) const {
    Canvas* canvas = gameObject().GetComponent<Canvas>();
    // The climb ends here, so nothing above a root canvas affects the result.
    if (canvas && canvas->IsRootCanvas()) {
        glm::vec2 screen = UIScreen::Size();
        float s = canvas->ScaleFactor();
        glm::vec2 size = screen / s;
        rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
        // On a 1920x1080 screen with factor 2 the rectangle is 960x540; its left edge -480 maps to
        // -480 * 2 + 960 = 0.
        world = uimath::Translate(screen * 0.5f) * uimath::RotateScale(0.0f, {s, s});
        return;
    }
    UIRect parentRect;
    glm::mat3 parentWorld(1.0f);
    if (RectTransform* p = ParentRect()) {
        p->ComputeWorld(parentRect, parentWorld);
    } else {
        glm::vec2 screen = UIScreen::Size();
        // Without a parent rectangle the screen stands in, with its origin at the bottom left, so
        // the identity parent matrix already yields screen pixels.
        parentRect = {0, 0, screen.x, screen.y};
    }
    glm::mat3 local;
    ComputeLocal(parentRect, rect, local);
    world = parentWorld * local;
}

UIRect RectTransform::Rect() const {
    UIRect r;
    glm::mat3 w;
    ComputeWorld(r, w);
    return r;
}

glm::mat3 RectTransform::LocalMatrix() const {
    UIRect parentRect;
    if (RectTransform* p = ParentRect()) {
        parentRect = p->Rect();
    } else {
        glm::vec2 screen = UIScreen::Size();
        parentRect = {0, 0, screen.x, screen.y};
    }
    UIRect r;
    glm::mat3 local;
    ComputeLocal(parentRect, r, local);
    return local;
}

glm::mat3 RectTransform::WorldMatrix() const {
    UIRect r;
    glm::mat3 w;
    ComputeWorld(r, w);
    return w;
}

glm::vec2 RectTransform::WorldPosition() const { return uimath::Apply(WorldMatrix(), {0, 0}); }

void RectTransform::GetWorldCorners(glm::vec2 out[4]) const {
    UIRect r;
    glm::mat3 w;
    ComputeWorld(r, w);
    out[0] = uimath::Apply(w, {r.XMin(), r.YMin()});
    out[1] = uimath::Apply(w, {r.XMin(), r.YMax()});
    out[2] = uimath::Apply(w, {r.XMax(), r.YMax()});
    out[3] = uimath::Apply(w, {r.XMax(), r.YMin()});
}

UIRect RectTransform::ScreenRect() const {
    glm::vec2 c[4];
    GetWorldCorners(c);
    // Starting from a real corner rather than zero keeps the origin out of the box. A 100x100
    // square turned by 45 degrees gives a box about 141 wide.
    glm::vec2 lo = c[0], hi = c[0];
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, c[i]);
        hi = glm::max(hi, c[i]);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ScreenToLocal(glm::vec2 screen, glm::vec2& local) const {
    glm::mat3 w = WorldMatrix();
    // Determinant of the rotation and scale part. It is 0 when either axis has zero scale, and
    // then no inverse exists; local is still set, to zero.
    float det = w[0][0] * w[1][1] - w[1][0] * w[0][1];
    if (std::fabs(det) < 1e-12f) {
        local = {0, 0};
        return false;
    }
    local = uimath::Apply(glm::inverse(w), screen);
    return true;
}

glm::vec2 RectTransform::LocalToScreen(glm::vec2 local) const { return uimath::Apply(WorldMatrix(), local); }

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    glm::vec2 local;
    // The test is made in local space, so a rotated element is matched by its own shape and not by
    // its bounding box.
    return ScreenToLocal(screen, local) && Rect().Contains(local);
}

glm::vec2 RectTransform::TransformPointTo(const RectTransform& other, glm::vec2 local) const {
    glm::vec2 out;
    // The result is ignored: if the other rectangle cannot be inverted, the answer is (0, 0).
    other.ScreenToLocal(LocalToScreen(local), out);
    return out;
}

RectTransform& RectTransform::Of(GameObject& go) {
    if (RectTransform* rt = go.GetComponent<RectTransform>()) return *rt;
    return *go.AddComponent<RectTransform>();
}

}  // namespace engine
