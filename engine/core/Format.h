#pragma once
// Composite formatting: "{0}", "{1:00}", "{0:0.#}", "{0:N0}", "{0:F1}" ...
//
// A placeholder is "{index[,alignment][:format]}". The format is either
//   custom: '0' (digit, padded) and '#' (digit if significant), one '.',
//     ',' between placeholders for thousands grouping ("#,0", "#,##0.00"),
//     ',' right before the point dividing by 1000 each, '%' multiplying
//     by 100, ';' separating positive;negative;zero sections, '\x' and
//     quoted text as literals, anything else copied;
//   or standard, a letter with an optional precision: N<n> (grouped, n
//     decimals, default 2), F<n> (fixed, default 2), D<n> (integer padded
//     with zeros to n digits), P<n> (times 100, grouped, then "%"; default
//     2), E<n> (scientific), G<n> (n significant digits), X<n> (hex).
// Without a format, integers print in full and doubles with up to 15
// significant digits ("0.1", "1E+20").
// Doubles are first taken to 15 significant decimal digits, then the shown
// digits are rounded half away from zero on that decimal value, so 2.25 with
// "0.#" gives "2.3" and 2.5 with "0" gives "3". A float argument is read as
// its shortest decimal (0.45f is 0.45). A value that rounds to zero prints
// without a minus sign. NaN and infinities print "NaN", "Infinity" and
// "-Infinity". A string argument ignores its number format. Alignment pads
// with spaces to that many characters (negative: on the right).
// "{{" and "}}" stand for literal braces. A placeholder naming a missing
// argument, or one that is malformed, is left as written.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

using FormatArg = std::variant<int64_t, double, std::string>;

// Formats one number with a format string as used after ':' in a placeholder.
std::string FormatNumber(double value, std::string_view format);
std::string FormatInteger(int64_t value, std::string_view format);

std::string FormatArgs(std::string_view pattern, const std::vector<FormatArg>& args);

namespace detail {
inline FormatArg ToFormatArg(const std::string& s) { return s; }
inline FormatArg ToFormatArg(std::string_view s) { return std::string(s); }
inline FormatArg ToFormatArg(const char* s) { return std::string(s); }
// The double nearest to the float's shortest decimal, so floats format as
// they read (0.1f prints "0.1", not "0.100000001").
double FloatToDecimalDouble(float v);
inline FormatArg ToFormatArg(float v) { return FloatToDecimalDouble(v); }
inline FormatArg ToFormatArg(double v) { return v; }
template <class T>
    requires std::is_integral_v<T>
FormatArg ToFormatArg(T v) {
    return static_cast<int64_t>(v);
}
}  // namespace detail

// Format("{0} 个 {1:0.#}", 3, 2.25) == "3 个 2.3"
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    return FormatArgs(pattern, std::vector<FormatArg>{detail::ToFormatArg(args)...});
}

}  // namespace engine
