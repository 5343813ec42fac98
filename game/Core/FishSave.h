#pragma once
// FishSave: one kept fish (unique uid, species id, weight in kg to two decimals).

#include <string>

namespace game {

struct FishSave {
    int uid = 0;
    std::string id;
    float weight = 0;

    template <class V>
    void Fields(V& v) {
        v("uid", uid);
        v("id", id);
        v("weight", weight);
    }
};

}  // namespace game
