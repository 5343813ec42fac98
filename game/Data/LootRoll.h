#pragma once
// LootRoll: a chance of min..max (both included) of an item from an expedition.

namespace game {

class ItemDefinition;

struct LootRoll {
    const ItemDefinition* item = nullptr;
    int min = 0;
    int max = 0;
    float chance = 0;  // 0..1

    template <class V>
    void Fields(V& v) {
        v("item", item);
        v("min", min);
        v("max", max);
        v("chance", chance);
    }
};

}  // namespace game
