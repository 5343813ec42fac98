/*
 * Formats amounts for display: Short scales a number down by thousands and adds a suffix, and
 * CostText runs Short on each positive part of a cost.
 */
#include "Core/NumberFormat.h"

#include <cmath>

#include "Data/ResourceInfo.h"
#include "engine/core/Format.h"

namespace game {

std::string NumberFormat::Short(double v) {
    double a = std::fabs(v);
    if (!std::isfinite(a)) return "0";
    std::string text;
    int step = 0;
    if (a < 1000) {
        text = engine::FormatNumber(std::floor(a), "0");
    } else {
        a /= 1000;
        step = 1;
        // The cap keeps step inside the suffix table, so 1e30 comes out as 1000000ad.
        while (a >= 1000 && step < 8) {
            a /= 1000;
            ++step;
        }
        const char* pattern = a < 10 ? "0.##" : (a < 100 ? "0.#" : "0");
        text = engine::FormatNumber(a, pattern);
    }
    return (v < 0 ? "-" : "") + text + Suffix[step];
}

std::string NumberFormat::CostText(const Cost& c, bool /*richColorsAffordable*/) {
    std::string out;
    for (ResourceType t : ResourceInfo::All) {
        double part = c[t];
        // Written as a negation so that a NaN part is skipped too.
        if (!(part > 0)) continue;
        if (!out.empty()) out += "  ";
        out += ResourceInfo::IconTag(t);
        out += Short(part);
    }
    return out;
}

}  // namespace game
