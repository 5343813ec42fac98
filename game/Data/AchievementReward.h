#pragma once
// AchievementReward: what claiming an achievement pays.

#include <string>

#include "Core/Cost.h"

namespace game {

struct AchievementReward {
    Cost resources;
    double tech = 0;  // research points
    std::string itemId;  // any item id (GameConfig::GetAnyItem), "" for none
    int itemCount = 0;

    template <class V>
    void Fields(V& v) {
        v("resources", resources);
        v("tech", tech);
        v("itemId", itemId);
        v("itemCount", itemCount);
    }
};

}  // namespace game
