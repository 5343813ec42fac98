#pragma once
// LayoutElement: size wishes of an element inside a layout group.
// Negative values mean "not set" (the element's own measure is used: a
// text's preferred size, a nested group's size, else its current size).

#include "engine/core/Component.h"

namespace engine {

class LayoutElement : public Component {
public:
    float preferredWidth = -1, preferredHeight = -1;
    float minWidth = -1, minHeight = -1;
    // Share of the spare room when the group expands children.
    float flexibleWidth = -1, flexibleHeight = -1;
    // Skip this element entirely (it keeps its own placement).
    bool ignoreLayout = false;
};

}  // namespace engine
