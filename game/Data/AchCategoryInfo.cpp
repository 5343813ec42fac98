/*
 * Turns a category or medal tier into its display text or colour by array lookup, bringing the
 * index into range first so that stray values still get an answer.
 */
#include "Data/AchCategoryInfo.h"

#include <algorithm>

namespace game {

std::string AchCategoryInfo::Name(AchCategory c) {
    static const char* const kNames[] = {"成长", "打捞", "建造", "船员", "战斗", "探索", "钓鱼", "科研"};
    int i = static_cast<int>(c);
    return kNames[(i >= 0 && i < 8) ? i : 7];
}

std::string AchCategoryInfo::Medal(int tier) {
    static const char* const kMedals[] = {"铜", "银", "金", "钻石"};
    return kMedals[std::clamp(tier, 0, 3)];
}

glm::vec4 AchCategoryInfo::MedalColor(int tier) {
    // Same order as kMedals, one colour per medal.
    static const glm::vec4 kColors[] = {
        {0.80f, 0.52f, 0.30f, 1}, {0.72f, 0.78f, 0.86f, 1}, {1.00f, 0.80f, 0.25f, 1}, {0.45f, 0.90f, 1.00f, 1}};
    return kColors[std::clamp(tier, 0, 3)];
}

}  // namespace game
