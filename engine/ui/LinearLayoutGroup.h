#pragma once
// LinearLayoutGroup: children in a row or a column (the shared part of
// VerticalLayoutGroup and HorizontalLayoutGroup).
//
// Along the main axis children follow each other with `spacing`; with
// controlChild* on, a child takes its preferred size (LayoutElement, text
// measure, nested group, else its current size) and with childForceExpand*
// it stretches to share the spare room (along the cross axis: to the full
// width or height). childAlignment places the block when it is smaller
// than the group.

#include <vector>

#include "engine/ui/LayoutGroup.h"

namespace engine {

class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool controlChildWidth = true, controlChildHeight = true;
    bool childForceExpandWidth = false, childForceExpandHeight = false;

    void Arrange(RectTransform& self) override;
    glm::vec2 PreferredSize(RectTransform& self, float widthHint) override;

protected:
    explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    // Child sizes for an inner (padded) width; fills sizes_.
    void Measure(RectTransform& self, float innerWidth, float innerHeight);
    bool vertical_;
    std::vector<glm::vec2> sizes_;  // reused between frames
};

}  // namespace engine
