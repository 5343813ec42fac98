#pragma once
// NumberFormat: short amount texts ("1.5K", "2.5M") and icon-tagged cost lines.
//
// Short keeps whole numbers below 1000 and, above, divides by 1000 per
// suffix step, showing two decimals below 10, one below 100 and none above
// (trailing zeros dropped). CostText lists the positive parts of a cost as
// resource icon tags followed by their short amounts.

#include <string>

#include "Core/Cost.h"

namespace game {

class NumberFormat {
public:
    // "", "K", "M", "B", "T", "aa", "ab", "ac", "ad" — each a factor of 1000.
    static constexpr const char* Suffix[9] = {"", "K", "M", "B", "T", "aa", "ab", "ac", "ad"};

    // 1500 → "1.5K", 999.5 → "999", -2500 → "-2.5K"; NaN and ±infinity → "0".
    static std::string Short(double v);
    // `<sprite name="wood">12  <sprite name="scrap">5`; "" for no positive part.
    // The colour flag is accepted for callers' sake and has no effect.
    static std::string CostText(const Cost& c, bool richColorsAffordable = false);
};

}  // namespace game
