#pragma once
// ItemCategoryInfo: display names of the item categories (warehouse tabs).

#include <string>

#include "Data/Enums.h"

namespace game {

class ItemCategoryInfo {
public:
    // "高级材料", "道具", "珍宝", "鱼饵", "渔获", and "鱼竿" for Rod and any other value.
    static std::string Name(ItemCategory c);
};

}  // namespace game
