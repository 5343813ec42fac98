#pragma once
// LayoutGroup: base of the groups that place their active children.
//
// Groups run once per frame before drawing and hit testing (top down, so
// nested groups see their final size). Children are anchored at the
// group's top left and sized and placed by the group; inactive children
// and LayoutElement::ignoreLayout ones are skipped.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children in the group's current rectangle.
    virtual void Arrange(RectTransform& self) = 0;
    // The size the group wants; widthHint is the width it will get (or < 0).
    virtual glm::vec2 PreferredSize(RectTransform& self, float widthHint) = 0;

protected:
    // Puts a child's top-left corner at (x, y) from the group's top left,
    // with size (w, h).
    static void Place(RectTransform& child, float x, float y, float w, float h);
};

}  // namespace engine
