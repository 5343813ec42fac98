#pragma once
// AchievementDef: an achievement — the statistic it watches, its target,
// medal tier and reward.

#include <string>

#include "Data/AchievementReward.h"
#include "Data/Enums.h"

namespace game {

struct AchievementDef {
    std::string id;
    std::string name;
    std::string description;
    AchCategory category = AchCategory::Growth;
    AchStat stat = AchStat::ItemsCaught;
    double target = 1;
    int tier = 0;
    AchievementReward reward;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("name", name);
        v("description", description);
        v("category", category);
        v("stat", stat);
        v("target", target);
        v("tier", tier);
        v("reward", reward);
    }
};

}  // namespace game
