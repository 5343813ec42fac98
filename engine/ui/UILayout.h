#pragma once
// UILayout: measuring and the per-frame layout pass.

#include "engine/ui/RectTransform.h"

namespace engine {

class UILayout {
public:
    // Preferred size of an element: LayoutElement values, else a layout
    // group's or text label's measure, else its current size. The height
    // is measured at `width` (the current width when negative).
    static float PreferredWidth(RectTransform& rt);
    static float PreferredHeight(RectTransform& rt, float width = -1);
    // Whether a child takes part in its parent's layout group.
    static bool Participates(RectTransform& child);
    // Runs fitters and groups from this element down.
    static void LayoutTree(RectTransform& root);
};

}  // namespace engine
