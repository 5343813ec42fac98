#pragma once
// GridLayoutGroup: children in cells of one size, row by row from the top
// left. The column count is fixed (FixedColumnCount), derived from a fixed
// row count (FixedRowCount), or as many as fit the width (Flexible).

#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void Arrange(RectTransform& self) override;
    glm::vec2 PreferredSize(RectTransform& self, float widthHint) override;

private:
    int Columns(float innerWidth, int count) const;
};

}  // namespace engine
