// Every player-facing text of the content renders: only common characters,
// rich-text tags that open and close, and a glyph in the system's simplified
// Chinese font for every character.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "ContentFiles.h"

namespace content_test {
namespace {

// Decodes UTF-8; false on a malformed sequence.
bool DecodeUtf8(const std::string& s, std::vector<char32_t>& out) {
    // Starts empty on each call. After a false return, out holds the characters decoded before the
    // bad place.
    out.clear();
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte give the number of bytes that follow: 110 means one, 1110
        // two, 11110 three. Anything else, such as a continuation byte in lead position, gives -1
        // and is refused.
        int n = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // i + n is the index of the sequence's last byte and must lie inside the string. A
        // three-byte character cut to two bytes has n = 2 and size 2, so 2 >= 2 refuses it before
        // the loop could read past the end.
        if (n < 0 || i + static_cast<size_t>(n) >= s.size() + (n == 0 ? 1 : 0)) return false;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three followers. For 中, bytes E4 B8 AD, this gives 4, then 0x138, then 0x4E2D as each
        // follower adds six bits.
        char32_t cp = n == 0 ? c : (c & (0x3F >> n));
        for (int k = 1; k <= n; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            // Each following byte has to start with the bits 10.
            if ((cc >> 6) != 0x2) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(cp);
        i += static_cast<size_t>(n) + 1;
    }
    return true;
}

// The text as shown: rich-text tags removed.
std::string StripTags(const std::string& s) { return std::regex_replace(s, std::regex("<[^>]*>"), ""); }

// A list of what may appear, so anything not named here is refused: tabs, carriage returns and
// emoji fail, and a new symbol has to be added to the string below first.
bool Allowed(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return true;            // ASCII
    if (c == '\n') return true;
    if (c >= 0x4E00 && c <= 0x9FFF) return true;       // CJK unified ideographs
    if (c >= 0x3000 && c <= 0x303F) return true;       // CJK punctuation: 、。「」【】《》～
    if (c >= 0xFF01 && c <= 0xFF5E) return true;       // full-width forms: ！（），：；？
    static const std::u32string symbols = U"★☆✓●▼→·…×—“”";
    return symbols.find(c) != std::u32string::npos;
}

// The file, the place inside it and the string itself, so a failure can point to the exact entry.
struct Text {
    std::string file, where, text;
};

std::vector<Text> AllTexts() {
    std::vector<Text> out;
    for (const auto& f : ContentFiles::AllJsonFiles()) {
        ContentFiles::ForEachString(ContentFiles::Read(f), "", [&](const std::string& s, const std::string& where) {
            out.push_back({f, where, s});
        });
    }
    return out;
}

TEST(ContentText, OnlyCommonCharactersAndBalancedTags) {
    // The groups are the slash, the name and the value. In <color=#BD6BFF> the slash is empty, the
    // name is color and the value is =#BD6BFF; a closing </color> fills the slash and has no
    // value.
    const std::regex tag("<(/?)([a-z]+)(=[^>]*)?>");
    const std::vector<std::string> known = {"color", "size", "b", "sprite"};
    for (const auto& t : AllTexts()) {
        std::vector<char32_t> cps;
        // Ends the whole test at the first malformed text, since its characters cannot be judged.
        ASSERT_TRUE(DecodeUtf8(t.text, cps)) << t.file << t.where << ": not UTF-8";
        for (char32_t c : cps) {
            if (!Allowed(c)) {
                ADD_FAILURE() << t.file << t.where << ": uncommon character U+" << std::hex
                              << static_cast<uint32_t>(c) << " in \"" << t.text << "\"";
                // One report for a text is enough, even if it holds many such characters.
                break;
            }
        }
        // A stack of the tags still open. A closing tag must match the newest one, so
        // <b><size=20></b></size> fails at </b>, where size is on top.
        std::vector<std::string> open;
        for (auto it = std::sregex_iterator(t.text.begin(), t.text.end(), tag); it != std::sregex_iterator(); ++it) {
            const std::string name = (*it)[2];
            EXPECT_NE(std::find(known.begin(), known.end(), name), known.end()) << t.file << t.where << ": <" << name;
            if (name == "sprite") continue;  // has no closing tag
            if ((*it)[1].length() == 0) {
                open.push_back(name);
            } else if (open.empty() || open.back() != name) {
                ADD_FAILURE() << t.file << t.where << ": stray </" << name << "> in \"" << t.text << "\"";
            } else {
                open.pop_back();
            }
        }
        EXPECT_TRUE(open.empty()) << t.file << t.where << ": unclosed <" << (open.empty() ? "" : open.back()) << ">";
    }
}

// The font fontconfig picks for simplified Chinese, as the UI's text does.
// A configuration of its own, released after, so the process-wide one the
// font library keeps is left alone.
std::string ChineseFontFile(int& index) {
    std::string file;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return file;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-cn"));
    // The configuration's rules and then the defaults have to be filled into the pattern before
    // FcFontMatch is called.
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pat, &result);
    // Points into the match pattern and is not freed here; the text is copied to file before the
    // pattern is destroyed.
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        file = reinterpret_cast<const char*>(path);
        // One font file can hold several faces, and the index tells which was picked. Without one,
        // the first face is used.
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pat);
    FcConfigDestroy(config);
    return file;
}

TEST(ContentText, EveryCharacterHasAGlyphInTheChineseFont) {
    int index = 0;
    const std::string fontFile = ChineseFontFile(index);
    // A machine without such a font skips the test instead of failing it.
    if (fontFile.empty()) GTEST_SKIP() << "no font for zh-cn installed";
    FT_Library lib = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(lib, fontFile.c_str(), index, &face), 0) << fontFile;
    // Glyph index 0 stands for a missing glyph. Fontconfig gives its nearest match even when no
    // installed font covers Chinese, so one common character is tried first; otherwise nearly
    // every text would fail on such a machine.
    if (FT_Get_Char_Index(face, U'中') == 0) {
        FT_Done_Face(face);
        FT_Done_FreeType(lib);
        GTEST_SKIP() << fontFile << " has no Chinese glyphs";
    }
    for (const auto& t : AllTexts()) {
        std::vector<char32_t> cps;
        // Tags are not drawn, so their characters need no glyph.
        if (!DecodeUtf8(StripTags(t.text), cps)) continue;  // reported by the test above
        for (char32_t c : cps) {
            if (c == '\n' || c == ' ') continue;
            EXPECT_NE(FT_Get_Char_Index(face, c), 0u)
                << t.file << t.where << ": U+" << std::hex << static_cast<uint32_t>(c) << " has no glyph in "
                << fontFile;
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
}

}  // namespace
}  // namespace content_test
