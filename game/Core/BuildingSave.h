#pragma once
// BuildingSave: one placed building in the save (cell, definition id,
// level, storey and its own state string).

#include <string>

namespace game {

struct BuildingSave {
    int x = 0;
    int y = 0;
    std::string id;
    int level = 1;
    int layer = 0;
    std::string data;

    template <class V>
    void Fields(V& v) {
        v("x", x);
        v("y", y);
        v("id", id);
        v("level", level);
        v("layer", layer);
        v("data", data);
    }
};

}  // namespace game
