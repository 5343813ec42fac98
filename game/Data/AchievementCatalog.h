#pragma once
// AchievementCatalog: the authored list of achievements.

#include <string>
#include <vector>

#include "Data/AchievementDef.h"

namespace game {

class AchievementCatalog {
public:
    std::vector<AchievementDef> list;

    // The first achievement with the id, or none.
    const AchievementDef* Get(const std::string& id) const;
};

}  // namespace game
