#pragma once
// RelicSave: an owned relic and its level.

#include <string>

namespace game {

struct RelicSave {
    std::string id;
    int level = 0;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("level", level);
    }
};

}  // namespace game
