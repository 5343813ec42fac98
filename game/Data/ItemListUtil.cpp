/*
 * Joins the usable entries of an item price into one line of text, marking those the given
 * inventory cannot cover.
 */
#include "Data/ItemListUtil.h"

#include "Core/Inventory.h"
#include "Data/ItemDefinition.h"

namespace game {

std::string ItemListUtil::CostLine(const std::vector<ItemAmount>& items, const Inventory* inv) {
    std::string out;
    for (const auto& e : items) {
        if (!e.item || e.amount <= 0) continue;
        // Tests the text so far rather than the position, so skipped leading entries leave no
        // stray separator.
        if (!out.empty()) out += "  ";
        std::string entry = e.item->displayName + "×" + std::to_string(e.amount);
        if (inv && inv->Count(e.item) < e.amount) entry = "<color=#FF6B5B>" + entry + "</color>";
        out += entry;
    }
    return out;
}

}  // namespace game
