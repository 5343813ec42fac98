#pragma once
// HorizontalLayoutGroup: children left to right; by default each keeps its
// preferred width and spans the group's height.

#include "engine/ui/LinearLayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) { childForceExpandHeight = true; }
};

}  // namespace engine
