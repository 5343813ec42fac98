#pragma once
// UpgradeDefinition: a global upgrade with its gold price curve and value.

#include <string>

#include "Data/Enums.h"

namespace game {

class UpgradeDefinition {
public:
    UpgradeType type = UpgradeType::HookRadius;
    std::string displayName;
    std::string description;
    std::string icon;
    int maxLevel = 10;
    double baseCost = 20;  // gold
    float costMul = 1.7f;
    float baseValue = 0;
    float valuePerLevel = 0;
    std::string valueFormat = "{0:0.#}";

    // Gold price of buying the next level from `level`:
    // ceiling of baseCost × costMul^level, in double precision from the
    // single-precision costMul (defaults: 20, 35, 58, 99, 168, ...).
    double CostAt(int level) const;
    // baseValue + valuePerLevel × level.
    float ValueAt(int level) const;

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("displayName", displayName);
        v("description", description);
        v("icon", icon);
        v("maxLevel", maxLevel);
        v("baseCost", baseCost);
        v("costMul", costMul);
        v("baseValue", baseValue);
        v("valuePerLevel", valuePerLevel);
        v("valueFormat", valueFormat);
    }
};

}  // namespace game
