#pragma once
// RelicInfo: names and colours of the relic qualities and the wording of
// each relic stat's effect line.
//
// Values outside the quality enumeration read as Red. Describe shows the
// percentage stats as whole percents of v, DiveOxygen and GoldPerMinute as
// v itself and AutoHook as the resulting throw interval max(1.5, 9 − v).

#include <string>

#include <glm/vec4.hpp>

#include "Data/Enums.h"

namespace game {

class RelicInfo {
public:
    // "稀有", "史诗", "传说", "神话".
    static std::string QualityName(RelicQuality q);
    static glm::vec4 QualityColor(RelicQuality q);
    // "#" + the colour's channels × 255 rounded, e.g. "#40A8FF".
    static std::string QualityHex(RelicQuality q);

    // The effect line of a stat at value v, e.g. "食物产量 +20%".
    static std::string Describe(RelicStat stat, float v);
};

}  // namespace game
