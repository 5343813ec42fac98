// Composite formatting patterns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Format.h"

namespace {

using engine::FormatArg;

struct Case {
    // Text that is no usable placeholder is copied through: "{1}" with a single argument stays
    // "{1}", and an unclosed "{0" stays as it is. Doubled braces stand for one brace, so "{{{0}}}"
    // with 1 gives "{1}".
    const char* pattern;
    // The argument's kind matters as much as its value. The pattern "{0:0.00}" turns the integer 3
    // into "3.00" but leaves the string "abc" alone, so integers are spelled int64_t{...} to keep
    // them apart from doubles. The list may be empty.
    std::vector<FormatArg> args;
    const char* expected;
};

const double kInf = std::numeric_limits<double>::infinity();

// Rounding follows the decimal digits, not the binary value: 1.005 is stored slightly below that,
// yet "0.00" gives "1.01". A negative number that rounds to zero loses its sign, so -0.04 becomes
// "0". A comma among the digit places groups by thousands, while one right before the decimal
// point divides by 1000: 1234567 with "0,.0" gives "1234.6". A percent sign multiplies by 100, so
// 0.25 becomes "25%".
const Case kCases[] = {
    // Plain placeholders.
    {"{0}", {int64_t{3}}, "3"},
    {"{0} 个 {1:0.#}", {int64_t{3}, 2.25}, "3 个 2.3"},
    {"{1}{0}{1}", {std::string("a"), std::string("b")}, "bab"},
    {"{0}", {std::string("text")}, "text"},
    {"{0}", {0.1}, "0.1"},
    {"{0}", {0.1 + 0.2}, "0.3"},
    {"{0}", {2.5}, "2.5"},
    {"{0}", {1.0 / 3}, "0.333333333333333"},
    {"{0}", {1e20}, "1E+20"},
    {"{0}", {1e-5}, "1E-05"},
    {"{0}", {-0.0}, "0"},
    {"{0}", {int64_t{-42}}, "-42"},
    {"{0}", {std::numeric_limits<int64_t>::min()}, "-9223372036854775808"},
    // "0.#": one optional decimal, rounded half away from zero.
    {"{0:0.#}", {2.25}, "2.3"},
    {"{0:0.#}", {0.05}, "0.1"},
    {"{0:0.#}", {0.15}, "0.2"},
    {"{0:0.#}", {2.0}, "2"},
    {"{0:0.#}", {9.96}, "10"},
    {"{0:0.#}", {99.95}, "100"},
    {"{0:0.#}", {-2.25}, "-2.3"},
    {"{0:0.#}", {0.04}, "0"},
    {"{0:0.#}", {-0.04}, "0"},
    {"{0:0.#}", {int64_t{7}}, "7"},
    // "0": whole numbers.
    {"{0:0}", {2.5}, "3"},
    {"{0:0}", {-2.5}, "-3"},
    {"{0:0}", {0.5}, "1"},
    {"{0:0}", {1.5}, "2"},
    {"{0:0}", {0.49}, "0"},
    {"{0:0}", {1e20}, "100000000000000000000"},
    {"{0:0}", {int64_t{12}}, "12"},
    {"食物产量 +{0:0}%", {25.0}, "食物产量 +25%"},
    // Zero padding.
    {"{1:00}", {std::string("x"), int64_t{5}}, "05"},
    {"{0:00}", {int64_t{123}}, "123"},
    {"{0:00000}", {int64_t{42}}, "00042"},
    {"{0:00000}", {int64_t{-42}}, "-00042"},
    {"{0:00}", {7.6}, "08"},
    {"{0:00}_{1}.png", {int64_t{1}, std::string("title")}, "01_title.png"},
    {"f_{0:00000}.jpg", {int64_t{12}}, "f_00012.jpg"},
    // Decimals.
    {"{0:0.00}", {1.005}, "1.01"},
    {"{0:0.00}", {0.125}, "0.13"},
    {"{0:0.00}", {int64_t{3}}, "3.00"},
    {"{0:0.0}", {9.96}, "10.0"},
    {"{0:0.##}", {1.5}, "1.5"},
    {"{0:0.0#}", {2.0}, "2.0"},
    {"{0:#.##}", {0.5}, ".5"},
    {"{0:#.##}", {0.0}, ""},
    {"{0:.00}", {12.345}, "12.35"},
    // Grouping and scaling.
    {"{0:#,0}", {int64_t{1234567}}, "1,234,567"},
    {"{0:#,0}", {int64_t{0}}, "0"},
    {"{0:#,0}", {int64_t{999}}, "999"},
    {"{0:#,0}", {-1234.5}, "-1,235"},
    {"{0:#,##0.00}", {1234.5}, "1,234.50"},
    {"{0:0,.0}", {int64_t{1234567}}, "1234.6"},
    {"{0:0%}", {0.25}, "25%"},
    // Sections and literals.
    {"{0:0;(0);zero}", {int64_t{-5}}, "(5)"},
    {"{0:0;(0);zero}", {int64_t{0}}, "zero"},
    {"{0:0;(0);zero}", {int64_t{5}}, "5"},
    {"{0:0.0;minus 0.0}", {-0.01}, "0.0"},
    {"{0:'#'0}", {int64_t{5}}, "#5"},
    {"{0:\\#0}", {int64_t{5}}, "#5"},
    {"{0:0 kg}", {2.4}, "2 kg"},
    // Standard formats.
    {"{0:N0}", {int64_t{1234567}}, "1,234,567"},
    {"{0:N0}", {1234567.5}, "1,234,568"},
    {"{0:N0}", {-1234.4}, "-1,234"},
    {"{0:N0}", {std::numeric_limits<int64_t>::min()}, "-9,223,372,036,854,775,808"},
    {"{0:N2}", {1234.5}, "1,234.50"},
    {"{0:N}", {int64_t{1234}}, "1,234.00"},
    {"{0:F1}", {2.25}, "2.3"},
    {"{0:F1}", {2.0}, "2.0"},
    {"{0:F1}", {-0.04}, "0.0"},
    {"{0:F0}", {2.5}, "3"},
    {"{0:F}", {int64_t{1}}, "1.00"},
    {"{0:f2}", {0.125}, "0.13"},
    {"{0:P0}", {0.256}, "26%"},
    {"{0:P1}", {0.12345}, "12.3%"},
    {"{0:P0}", {int64_t{1}}, "100%"},
    {"{0:P0}", {12.5}, "1,250%"},
    {"{0:D3}", {int64_t{7}}, "007"},
    {"{0:D3}", {int64_t{-7}}, "-007"},
    {"{0:D}", {int64_t{1234}}, "1234"},
    {"{0:X}", {int64_t{255}}, "FF"},
    {"{0:x4}", {int64_t{255}}, "00ff"},
    {"{0:E2}", {12345.678}, "1.23E+004"},
    {"{0:G3}", {1234.5}, "1.23E+03"},
    {"{0:G3}", {int64_t{12}}, "12"},
    // A string ignores its number format.
    {"{0:0.00}", {std::string("abc")}, "abc"},
    {"{0:N0}", {std::string("12")}, "12"},
    // Non-finite numbers.
    {"{0:0.#}", {std::nan("")}, "NaN"},
    {"{0:N0}", {kInf}, "Infinity"},
    {"{0}", {-kInf}, "-Infinity"},
    // Braces and malformed placeholders.
    {"{{0}}", {int64_t{1}}, "{0}"},
    {"{{{0}}}", {int64_t{1}}, "{1}"},
    {"}}{{", {}, "}{"},
    {"{1}", {int64_t{1}}, "{1}"},
    {"{0}", {}, "{0}"},
    {"{0", {int64_t{1}}, "{0"},
    {"{x}", {int64_t{1}}, "{x}"},
    {"{}", {int64_t{1}}, "{}"},
    {"a } b", {}, "a } b"},
    {"{-1}", {int64_t{1}}, "{-1}"},
    // Alignment counts characters, not bytes.
    {"{0,5}", {int64_t{42}}, "   42"},
    {"{0,-5}|", {int64_t{42}}, "42   |"},
    {"{0,4}", {std::string("中文")}, "  中文"},
    {"{0,6:0.0}", {2.25}, "   2.3"},
    {"{0,2}", {std::string("long")}, "long"},
};

TEST(FormatTest, PatternTable) {
    for (const Case& c : kCases) {
        // EXPECT lets the loop go on, so one run lists every broken row. Many rows share a
        // pattern; the actual and expected texts in the message help tell them apart.
        EXPECT_EQ(engine::FormatArgs(c.pattern, c.args), c.expected) << "pattern " << c.pattern;
    }
}

TEST(FormatTest, TypedArgumentsConvert) {
    // The last argument is an int, not a char: subtracting two chars promotes them, and the result
    // 0 prints as a digit.
    EXPECT_EQ(engine::Format("{0}|{1}|{2}|{3}", 1, 2u, int64_t{-3}, 'A' - 'A'), "1|2|-3|0");
    // Floats format as their shortest decimal.
    EXPECT_EQ(engine::Format("{0}", 0.1f), "0.1");
    // 0.45f widened to double is about 0.44999999, which would round to 0.4. Going through the
    // float's shortest decimal, 0.45, gives 0.5.
    EXPECT_EQ(engine::Format("{0:0.#}", 0.45f), "0.5");
    EXPECT_EQ(engine::Format("{0:0.#}", 0.05f), "0.1");
    // Literal, std::string and string_view arguments must all end up as text.
    EXPECT_EQ(engine::Format("{0} {1} {2}", "c", std::string("s"), std::string_view("v")), "c s v");
    EXPECT_EQ(engine::Format("no placeholders"), "no placeholders");
}

TEST(FormatTest, NumberHelpers) {
    // The helpers take the bare format, without braces or an argument index.
    EXPECT_EQ(engine::FormatNumber(2.25, "0.#"), "2.3");
    // An empty format acts like a plain "{0}": the shortest digits, with no grouping or padding.
    EXPECT_EQ(engine::FormatNumber(1234.5, ""), "1234.5");
    EXPECT_EQ(engine::FormatInteger(1234, "#,0"), "1,234");
    EXPECT_EQ(engine::FormatInteger(5, ""), "5");
    // A silly precision is bounded instead of allocating without limit.
    EXPECT_LE(engine::FormatNumber(1.0, "F999999999").size(), 110u);
}

}  // namespace
