#pragma once
// Utf8: decoding and encoding of UTF-8 text. Malformed bytes decode as
// U+FFFD one byte at a time, so bad text still lays out and never reads
// past the end.

#include <string>

namespace engine {

class Utf8 {
public:
    // Decodes the code point at s[i] and advances i past it.
    static char32_t Next(const std::string& s, size_t& i);
    static void Append(std::string& out, char32_t cp);
    static std::string Encode(char32_t cp) {
        std::string s;
        Append(s, cp);
        return s;
    }
};

}  // namespace engine
