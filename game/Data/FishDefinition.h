#pragma once
// FishDefinition: a fish species — weight range (kg), activity times and
// fight values; kept fish are counted one by one, never stacked.

#include "Data/ItemDefinition.h"

namespace game {

class FishDefinition : public ItemDefinition {
public:
    float minWeight = 0.3f;
    float maxWeight = 1.5f;
    DayTime activeTime = DayTime::Any;
    float strength = 1;
    float stamina = 2.5f;
    float agility = 0.5f;
    int displayHabitability = 1;

    template <class V>
    void Fields(V& v) {
        ItemDefinition::Fields(v);
        v("minWeight", minWeight);
        v("maxWeight", maxWeight);
        v("activeTime", activeTime);
        v("strength", strength);
        v("stamina", stamina);
        v("agility", agility);
        v("displayHabitability", displayHabitability);
    }
};

}  // namespace game
