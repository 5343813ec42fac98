/*
 * Words a relic's effects one per line, leaving the phrasing to RelicInfo::Describe.
 */
#include "Data/RelicDefinition.h"

#include <algorithm>

#include "Data/RelicInfo.h"

namespace game {

std::string RelicDefinition::EffectText(int level) const {
    std::string out;
    const float lv = static_cast<float>(std::max(level, 1));
    for (size_t i = 0; i < effects.size(); ++i) {
        if (i > 0) out += "\n";
        // With perLevel 0.05, level 3 passes 0.15, while level 0 passes 0.05.
        out += RelicInfo::Describe(effects[i].stat, lv * effects[i].perLevel);
    }
    return out;
}

}  // namespace game
