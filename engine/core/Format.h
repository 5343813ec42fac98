#pragma once
// Composite formatting: "{0}", "{1:00}", "{0:0.#}", "{0:N0}", "{0:F1}" ...
//
// Placeholders name an argument by index with an optional number format:
//   custom formats of '0' (digit, padded) and '#' (digit if significant),
//   a '.' and ',' grouping ("0.#", "00", "00000", "#,0", "0.00"),
//   standard formats N<n> (grouped, n decimals), F<n> (fixed), D<n>
//   (zero-padded integer), P<n> (percent).
// Rounding of the shown digits is half away from zero on the decimal value.
// "{{" and "}}" stand for literal braces. A placeholder naming a missing
// argument is left as written.

#include <cstdint>
#include <string>
#include <string_view>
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
inline FormatArg ToFormatArg(float v) { return static_cast<double>(v); }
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
