#pragma once
// RelicEffect: one bonus of a relic, per relic level (a fraction for the
// percentage stats, seconds for DiveOxygen, gold per minute for
// GoldPerMinute, seconds off a 9-second throw interval for AutoHook).

#include "Data/Enums.h"

namespace game {

struct RelicEffect {
    RelicStat stat = RelicStat::FoodProduction;
    float perLevel = 0;

    template <class V>
    void Fields(V& v) {
        v("stat", stat);
        v("perLevel", perLevel);
    }
};

}  // namespace game
