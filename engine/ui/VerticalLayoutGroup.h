#pragma once
// VerticalLayoutGroup: children top to bottom; by default each row spans
// the group's width and keeps its preferred height.

#include "engine/ui/LinearLayoutGroup.h"

namespace engine {

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) { childForceExpandWidth = true; }
};

}  // namespace engine
