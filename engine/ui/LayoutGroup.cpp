/*
 * Turns a y-down, top-left placement into the anchors, size and pivot-relative, y-up position that
 * the child's rectangle stores.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutGroup::Place(RectTransform& child, float x, float y, float w, float h) {
    glm::vec2 pv = child.Pivot();
    child.SetAnchors({0, 1}, {0, 1});
    child.SetSizeDelta({w, h});
    child.SetAnchoredPosition({x + pv.x * w, -(y + (1.0f - pv.y) * h)});
}

}  // namespace engine
