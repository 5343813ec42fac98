#pragma once
// ItemStack: a stack of one item id in the save.

#include <string>

namespace game {

struct ItemStack {
    std::string id;
    int count = 0;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("count", count);
    }
};

}  // namespace game
