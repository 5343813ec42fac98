/*
 * Both part lookups share one switch, so they map resources alike, and scaling rounds every part
 * up.
 */
#include "Core/Cost.h"

#include <cmath>

namespace game {

double& Cost::operator[](ResourceType t) {
    switch (t) {
        case ResourceType::Wood: return wood;
        case ResourceType::Scrap: return scrap;
        case ResourceType::Food: return food;
        default: return gold;
    }
}

double Cost::operator[](ResourceType t) const { return const_cast<Cost&>(*this)[t]; }

bool Cost::IsZero() const { return wood <= 0 && scrap <= 0 && food <= 0 && gold <= 0; }

// For example, 10 wood times 0.25 is 2.5 and becomes 3.
Cost Cost::Scaled(double k) const {
    return {std::ceil(wood * k), std::ceil(scrap * k), std::ceil(food * k), std::ceil(gold * k)};
}

}  // namespace game
