#pragma once
// RodSave: an owned rod and its level.

#include <string>

namespace game {

struct RodSave {
    std::string id;
    int level = 1;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("level", level);
    }
};

}  // namespace game
