// Short amount texts and cost lines.
#include <gtest/gtest.h>

#include <limits>

#include "Core/NumberFormat.h"

namespace game {
namespace {

// Below 1000 the fraction is cut off, not rounded (999.5 gives 999). Larger values are divided by
// the fitting power of 1000 and shown with about three digits, without trailing zeros.
TEST(NumberFormat, Short) {
    struct Case {
        double v;
        const char* text;
    };
    // The suffix is chosen before rounding, so 999950 becomes 999.95 thousand and then 1000K, not
    // 1M.
    const Case cases[] = {
        {0, "0"},
        {7.9, "7"},
        {999.5, "999"},
        {1000, "1K"},
        {1500, "1.5K"},
        {1234, "1.23K"},
        {12345, "12.3K"},
        {123456, "123K"},
        {999950, "1000K"},
        {2500000, "2.5M"},
        {3e9, "3B"},
        {4.5e12, "4.5T"},
        {1e15, "1aa"},
        {2e24, "2ad"},
        {5e27, "5000ad"},  // no suffix beyond "ad"
        {-0.4, "-0"},
        {-2500, "-2.5K"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
        {-std::numeric_limits<double>::infinity(), "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberFormat::Short(c.v), c.text) << c.v;
}

// Cost takes wood, scrap, food and gold in that order. Parts are joined by two spaces, and amounts
// are shortened as in Short.
TEST(NumberFormat, CostTextListsPositivePartsWithIcons) {
    EXPECT_EQ(NumberFormat::CostText(Cost(12, 5, 0, 0), true), "<sprite name=\"wood\">12  <sprite name=\"scrap\">5");
    EXPECT_EQ(NumberFormat::CostText(Cost(0, 0, 1500, 3)),
              "<sprite name=\"food\">1.5K  <sprite name=\"gold\">3");
    EXPECT_EQ(NumberFormat::CostText(Cost()), "");
    EXPECT_EQ(NumberFormat::CostText(Cost(-4, 0, 0, 0)), "");
}

}  // namespace
}  // namespace game
