/*
 * Looks achievements up by id; the returned pointer lasts only while list is unchanged.
 */
#include "Data/AchievementCatalog.h"

namespace game {

const AchievementDef* AchievementCatalog::Get(const std::string& id) const {
    for (const auto& a : list)
        if (a.id == id) return &a;
    return nullptr;
}

}  // namespace game
