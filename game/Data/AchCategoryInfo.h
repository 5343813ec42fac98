#pragma once
// AchCategoryInfo: achievement categories in order with their names, and
// the medal name and colour of an achievement tier.

#include <array>
#include <string>

#include <glm/vec4.hpp>

#include "Data/Enums.h"

namespace game {

class AchCategoryInfo {
public:
    static constexpr std::array<AchCategory, 8> All = {AchCategory::Growth, AchCategory::Salvage, AchCategory::Build,
                                                       AchCategory::Crew,   AchCategory::Combat,  AchCategory::Explore,
                                                       AchCategory::Fishing, AchCategory::Science};

    // "成长", "打捞", "建造", "船员", "战斗", "探索", "钓鱼", and "科研" for Science and any other value.
    static std::string Name(AchCategory c);
    // "铜" (tier ≤ 0), "银" (1), "金" (2), "钻石" (≥ 3).
    static std::string Medal(int tier);
    static glm::vec4 MedalColor(int tier);
};

}  // namespace game
