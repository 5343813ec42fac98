#pragma once
// BaitDefinition: a bait — luck, bite-wait factor, bonus times and its pack price.

#include "Data/ItemDefinition.h"

namespace game {

class BaitDefinition : public ItemDefinition {
public:
    float luck = 0;
    float biteWait = 1;
    DayTime bonusTime = DayTime::Any;
    double goldPrice = 0;
    int packSize = 10;  // baits per purchase

    template <class V>
    void Fields(V& v) {
        ItemDefinition::Fields(v);
        v("luck", luck);
        v("biteWait", biteWait);
        v("bonusTime", bonusTime);
        v("goldPrice", goldPrice);
        v("packSize", packSize);
    }
};

}  // namespace game
