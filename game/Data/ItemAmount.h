#pragma once
// ItemAmount: an item definition with a count (item prices, rewards,
// converter inputs). The item may be none (an id no catalogue holds);
// such entries are ignored by every reader. Authored as
// {"item": "<item id>", "count": N}.

namespace game {

class ItemDefinition;

struct ItemAmount {
    const ItemDefinition* item = nullptr;
    int amount = 0;

    ItemAmount() = default;
    ItemAmount(const ItemDefinition* i, int a) : item(i), amount(a) {}

    template <class V>
    void Fields(V& v) {
        v("item", item);
        v("count", amount);
    }
};

}  // namespace game
