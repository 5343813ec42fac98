#include "engine/core/Json.h"

#include <charconv>
#include <cstdlib>

namespace engine {

bool ParseJson(const std::string& text, Json& out, std::string* error) {
    Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        // Parse again with exceptions only to get nlohmann's positioned message.
        if (error) {
            try {
                Json unused = Json::parse(text);
                (void)unused;
                *error = "malformed JSON";
            } catch (const std::exception& e) {
                *error = e.what();
            }
        }
        return false;
    }
    out = std::move(j);
    return true;
}

std::string DumpJson(const Json& j) {
    // Replace invalid UTF-8 rather than throwing on a damaged string.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

double FloatForJson(float f) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}

}  // namespace engine
