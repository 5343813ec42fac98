/*
 * Looks up a category's display name by its enum number, with out-of-range values landing on the
 * last entry.
 */
#include "Data/ItemCategoryInfo.h"

namespace game {

std::string ItemCategoryInfo::Name(ItemCategory c) {
    static const char* const kNames[] = {"高级材料", "道具", "珍宝", "鱼饵", "渔获", "鱼竿"};
    int i = static_cast<int>(c);
    return kNames[(i >= 0 && i < 6) ? i : 5];
}

}  // namespace game
