/*
 * Computes an upgrade's price, which grows geometrically with level, and its value, which grows
 * linearly.
 */
#include "Data/UpgradeDefinition.h"

#include <cmath>

namespace game {

double UpgradeDefinition::CostAt(int level) const {
    // Rounds once, after the power, so rounding never compounds: level 2 gives 20 × 2.89 = 57.8,
    // hence 58.
    return std::ceil(baseCost * std::pow(static_cast<double>(costMul), level));
}

float UpgradeDefinition::ValueAt(int level) const { return baseValue + valuePerLevel * static_cast<float>(level); }

}  // namespace game
