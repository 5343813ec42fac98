#include "engine/core/Format.h"

namespace engine {
// Placeholder until the full formatter lands.
std::string FormatNumber(double value, std::string_view) { return std::to_string(value); }
std::string FormatInteger(int64_t value, std::string_view) { return std::to_string(value); }
std::string FormatArgs(std::string_view pattern, const std::vector<FormatArg>&) { return std::string(pattern); }
}  // namespace engine
