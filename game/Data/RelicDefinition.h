#pragma once
// RelicDefinition: a relic with its quality and bonuses; EffectText words
// its effects at a level (level 0 reads as level 1).

#include <string>
#include <vector>

#include "Data/Enums.h"
#include "Data/RelicEffect.h"

namespace game {

class RelicDefinition {
public:
    std::string id;
    std::string displayName;
    RelicQuality quality = RelicQuality::Blue;
    std::string icon;
    std::string flavor;
    std::vector<RelicEffect> effects;
    int maxLevel = 5;

    // One RelicInfo::Describe line per effect at max(level, 1) × perLevel,
    // joined by line breaks.
    std::string EffectText(int level) const;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("displayName", displayName);
        v("quality", quality);
        v("icon", icon);
        v("flavor", flavor);
        v("effects", effects);
        v("maxLevel", maxLevel);
    }
};

}  // namespace game
