/*
 * Lays children out in equal cells, filling each row from the left before starting the next.
 * Arrange and PreferredSize both derive columns from Columns and rows by rounding up, so the
 * measured size agrees with the placement for the same width. Children that fail
 * UILayout::Participates take no cell.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayout.h"

namespace engine {

namespace {

int CountChildren(RectTransform& self) {
    int n = 0;
    for (Transform* t : self.transform().Children())
        if (auto* rt = t->gameObject().GetComponent<RectTransform>(); rt && UILayout::Participates(*rt)) ++n;
    return n;
}

}  // namespace

int GridLayoutGroup::Columns(float innerWidth, int count) const {
    int n = std::max(1, constraintCount);
    switch (constraint) {
        case Constraint::FixedColumnCount:
            return n;
        case Constraint::FixedRowCount:
            // Rounds up so the rows do not exceed n: 7 children in 3 rows need 3 columns.
            return std::max(1, (count + n - 1) / n);
        case Constraint::Flexible:
        default: {
            float step = cellSize.x + spacing.x;
            // The last column has no gap after it, so one spacing is added to the width: cells of
            // 100 with gaps of 10 in 320 give 330 / 110 = 3. The small term stops float error from
            // losing an exact fit.
            int cols = step > 0 ? static_cast<int>(std::floor((innerWidth + spacing.x + 1e-3f) / step)) : 1;
            return std::max(1, cols);
        }
    }
}

void GridLayoutGroup::Arrange(RectTransform& self) {
    UIRect r = self.Rect();
    float innerW = r.width - padding.left - padding.right;
    float innerH = r.height - padding.top - padding.bottom;
    int count = CountChildren(self);
    if (count == 0) return;
    // Capped at the child count so that alignment uses the width really occupied, not empty
    // columns.
    int cols = std::min(Columns(innerW, count), count);
    int rows = (count + cols - 1) / cols;
    float blockW = cols * cellSize.x + (cols - 1) * spacing.x;
    float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
    float x0 = padding.left + (innerW - blockW) * AnchorX(childAlignment);
    float y0 = padding.top + (innerH - blockH) * AnchorYFromTop(childAlignment);
    int i = 0;
    for (Transform* t : self.transform().Children()) {
        auto* rt = t->gameObject().GetComponent<RectTransform>();
        if (!rt || !UILayout::Participates(*rt)) continue;
        // Uses i, not the child's position, so skipped children leave no holes: with 3 columns, i
        // = 4 lands in column 1, row 1.
        int c = i % cols, row = i / cols;
        Place(*rt, x0 + c * (cellSize.x + spacing.x), y0 + row * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
        ++i;
    }
}

glm::vec2 GridLayoutGroup::PreferredSize(RectTransform& self, float widthHint) {
    // A negative hint means the current width is used. Without children the result is the padding
    // alone.
    float w = widthHint >= 0 ? widthHint : self.Rect().width;
    int count = CountChildren(self);
    int cols = count == 0 ? 0 : std::min(Columns(w - padding.left - padding.right, count), count);
    int rows = cols == 0 ? 0 : (count + cols - 1) / cols;
    float bw = cols > 0 ? cols * cellSize.x + (cols - 1) * spacing.x : 0;
    float bh = rows > 0 ? rows * cellSize.y + (rows - 1) * spacing.y : 0;
    return {bw + padding.left + padding.right, bh + padding.top + padding.bottom};
}

}  // namespace engine
