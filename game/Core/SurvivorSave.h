/*
 * Serialises by visitor: one templated routine names every stored field once and hands it over by
 * reference, so the same list fits any visitor.
 */
#pragma once
// SurvivorSave: one survivor in the save (trade as its integer; 99 is None).

#include <cstdint>
#include <string>

#include "Data/Enums.h"

namespace game {

struct SurvivorSave {
    int id = 0;
    std::string name;
    int variant = 0;
    Specialty specialty = Specialty::Farmer;
    int rank = 1;
    bool manual = false;
    int jobX = 0;
    int jobY = 0;
    int jobLayer = 0;
    bool away = false;
    int64_t joinedUnix = 0;

    // A member added above but not listed here never reaches the visitor.
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("name", name);
        v("variant", variant);
        v("specialty", specialty);
        v("rank", rank);
        v("manual", manual);
        v("jobX", jobX);
        v("jobY", jobY);
        v("jobLayer", jobLayer);
        v("away", away);
        v("joinedUnix", joinedUnix);
    }
};

}  // namespace game
