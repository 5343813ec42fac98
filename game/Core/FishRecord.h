#pragma once
// FishRecord: the catch record of one species (catches and heaviest weight).

#include <string>

namespace game {

struct FishRecord {
    std::string id;
    int count = 0;
    float best = 0;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("count", count);
        v("best", best);
    }
};

}  // namespace game
