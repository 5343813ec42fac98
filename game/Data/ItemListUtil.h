#pragma once
// ItemListUtil: the text of an item price, "木板×3  钢板×1".
//
// With an inventory given, entries the player holds too few of are
// coloured red ("<color=#FF6B5B>…</color>").

#include <string>
#include <vector>

#include "Data/ItemAmount.h"

namespace game {

class Inventory;

class ItemListUtil {
public:
    // displayName + "×" + amount per entry with an item and amount > 0,
    // separated by two spaces; "" for an empty list.
    static std::string CostLine(const std::vector<ItemAmount>& items, const Inventory* inv);
};

}  // namespace game
