#include "engine/core/Json.h"

#include <charconv>
#include <cstdlib>

namespace engine {

namespace {

// How deep the text's arrays and objects nest, counted without parsing
// (brackets inside strings do not count); stops counting past `limit`.
int NestingDepth(const std::string& text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) break;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

// nlohmann quotes the bytes it read last ("; last read: '...'"); those may
// be a secret from the file (a token, an account id) and must not reach a
// log, so only the position and the reason are kept.
std::string WithoutQuotedBytes(std::string message) {
    const std::string marker = "; last read: '";
    const size_t at = message.find(marker);
    if (at == std::string::npos) return message;
    const size_t expected = message.find("'; expected ", at + marker.size());
    if (expected != std::string::npos)
        message.erase(at, expected + 1 - at);
    else
        message.erase(at);
    return message;
}

}  // namespace

bool ParseJson(const std::string& text, Json& out, std::string* error) {
    // Deep nesting would exhaust the stack in the parser and in the value's
    // own destruction, so such a text is malformed for us.
    if (NestingDepth(text, kMaxJsonDepth) > kMaxJsonDepth) {
        if (error) *error = "nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        // Parse again with exceptions only to get nlohmann's positioned message.
        if (error) {
            try {
                Json unused = Json::parse(text);
                (void)unused;
                *error = "malformed JSON";
            } catch (const std::exception& e) {
                *error = WithoutQuotedBytes(e.what());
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
