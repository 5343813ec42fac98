/*
 * Turns a string with markup into a flat list of characters, line breaks and sprites, each
 * carrying the full style in force at its place. Parse walks the text once and offers each closed
 * <...> span to ApplyTag, which either changes the running State, adds an item, or refuses.
 * Refused spans stay in the text and go through PushChar like other characters. ParsePlain uses
 * the same output path without reading tags, and Strip rebuilds a string from the parsed items.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/MathUtil.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

std::string Lower(std::string s) {
    // tolower is only defined for unsigned char values and EOF, so bytes above 127 must be cast
    // first.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// Strips one level of quotes: "x", 'x' or \"x\".
std::string Unquote(std::string v) {
    v = Trim(v);
    // The backslash pairs are tested before plain quotes. Four characters is the least that holds
    // both pairs without overlap, and that case yields an empty value.
    if (v.size() >= 4 && v[0] == '\\' && v[1] == '"' && v[v.size() - 2] == '\\' && v.back() == '"') return v.substr(2, v.size() - 4);
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) return v.substr(1, v.size() - 2);
    return v;
}

// Matches exactly, so the caller passes a lower-case name.
bool NamedColor(const std::string& name, glm::vec4& out) {
    static const std::pair<const char*, glm::vec4> kNames[] = {
        {"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},        {"red", {1, 0, 0, 1}},
        {"green", {0, 1, 0, 1}},      {"blue", {0, 0, 1, 1}},         {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.5f, 0, 1}},  {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const auto& [n, c] : kNames)
        if (name == n) {
            out = c;
            return true;
        }
    return false;
}

// The formatting open at the current point of the text. Colours and sizes are stacks, so a closing
// tag brings back the enclosing value; the other three are nesting depths, so the inner </b> of
// two keeps the text bold.
struct State {
    std::vector<glm::vec4> colors;
    std::vector<std::pair<float, float>> sizes;  // (scale, pixels)
    int bold = 0, italic = 0, underline = 0;

    RichStyle Style() const {
        RichStyle s;
        if (!colors.empty()) {
            s.hasColor = true;
            s.color = colors.back();
        }
        // Only the innermost size counts and sizes don't multiply: 50% inside a 40 pixel size
        // gives scale 0.5 and pixels 0.
        if (!sizes.empty()) {
            s.sizeScale = sizes.back().first;
            s.sizePixels = sizes.back().second;
        }
        s.bold = bold > 0;
        s.italic = italic > 0;
        s.underline = underline > 0;
        return s;
    }
};

// Value of a sprite tag body such as `sprite name="x"`; empty when the body
// is not a sprite tag.
bool SpriteName(const std::string& body, std::string& name) {
    std::string lower = Lower(body);
    if (lower.rfind("sprite", 0) != 0) return false;
    std::string rest = body.substr(6);
    if (!rest.empty() && rest[0] == '=') {  // <sprite="x">
        name = Unquote(rest.substr(1));
        size_t sp = name.find(' ');
        if (sp != std::string::npos) name = name.substr(0, sp);
        return !name.empty();
    }
    // The name must be followed by whitespace, so a word such as "sprites" is refused.
    if (rest.empty() || !std::isspace(static_cast<unsigned char>(rest[0]))) return false;
    // Lower keeps the length, so a position found in lrest also fits rest, from which the value is
    // taken with its letter case intact.
    std::string lrest = Lower(rest);
    size_t at = lrest.find("name");
    if (at == std::string::npos) return false;
    size_t eq = rest.find('=', at);
    if (eq == std::string::npos) return false;
    std::string v = Trim(rest.substr(eq + 1));
    // The value ends at its closing quote, or at whitespace when unquoted.
    if (v.rfind("\\\"", 0) == 0) {
        size_t end = v.find("\\\"", 2);
        name = end == std::string::npos ? v.substr(2) : v.substr(2, end - 2);
    } else if (!v.empty() && (v[0] == '"' || v[0] == '\'')) {
        // A missing closing quote is tolerated: the value then runs to the end of the body.
        size_t end = v.find(v[0], 1);
        name = end == std::string::npos ? v.substr(1) : v.substr(1, end - 1);
    } else {
        size_t end = 0;
        while (end < v.size() && !std::isspace(static_cast<unsigned char>(v[end]))) ++end;
        name = v.substr(0, end);
    }
    return !name.empty();
}

// Applies a tag body to the state; false when it is not a tag we know.
bool ApplyTag(const std::string& rawBody, State& st, std::vector<RichItem>& out) {
    // "< b >" is text: a tag name follows '<' at once.
    if (rawBody.empty() || std::isspace(static_cast<unsigned char>(rawBody[0]))) return false;
    std::string body = Trim(rawBody);
    if (body.empty()) return false;
    std::string lower = Lower(body);
    if (lower == "b") return ++st.bold, true;
    if (lower == "i") return ++st.italic, true;
    if (lower == "u") return ++st.underline, true;
    // Stopping at 0 means a stray closing tag is swallowed without cancelling a later opening one.
    if (lower == "/b") return st.bold = std::max(0, st.bold - 1), true;
    if (lower == "/i") return st.italic = std::max(0, st.italic - 1), true;
    if (lower == "/u") return st.underline = std::max(0, st.underline - 1), true;
    if (lower == "br" || lower == "br/" || lower == "br /") {
        RichItem it;
        it.kind = RichItem::Kind::LineBreak;
        it.style = st.Style();
        out.push_back(std::move(it));
        return true;
    }
    if (lower == "/color") {
        if (!st.colors.empty()) st.colors.pop_back();
        return true;
    }
    if (lower == "/size") {
        if (!st.sizes.empty()) st.sizes.pop_back();
        return true;
    }
    if (lower.rfind("color=", 0) == 0) {
        std::string v = Unquote(body.substr(6));
        glm::vec4 c;
        // Refusing before the push leaves the stack untouched, and the tag then shows up as text.
        if (!ParseHtmlColor(v, c) && !NamedColor(Lower(v), c)) return false;
        st.colors.push_back(c);
        return true;
    }
    if (lower.rfind("size=", 0) == 0) {
        std::string v = Unquote(body.substr(5));
        if (v.empty()) return false;
        bool percent = v.back() == '%';
        if (percent) v.pop_back();
        // The length check leaves a bare "px" whole, so it fails as a number below.
        if (v.size() > 2 && Lower(v.substr(v.size() - 2)) == "px") v.resize(v.size() - 2);
        char* end = nullptr;
        float n = std::strtof(v.c_str(), &end);
        // The whole value must be a number, so "12pt" is refused. Writing !(n > 0) also catches
        // NaN, and the upper limit catches infinity. "150%" becomes scale 1.5 and "24px" becomes
        // 24 pixels.
        if (end == v.c_str() || *end != '\0' || !(n > 0) || n > 10000) return false;
        if (percent)
            st.sizes.push_back({n / 100.0f, 0.0f});
        else
            st.sizes.push_back({1.0f, n});
        return true;
    }
    std::string name;
    if (SpriteName(body, name)) {
        RichItem it;
        it.kind = RichItem::Kind::Sprite;
        it.sprite = name;
        it.style = st.Style();
        out.push_back(std::move(it));
        return true;
    }
    return false;
}

void PushChar(char32_t cp, const State& st, std::vector<RichItem>& out) {
    RichItem it;
    if (cp == '\n') {
        it.kind = RichItem::Kind::LineBreak;
    } else {
        it.kind = RichItem::Kind::Char;
        it.codepoint = cp;
    }
    it.style = st.Style();
    out.push_back(std::move(it));
}

}  // namespace

void RichText::Parse(const std::string& text, std::vector<RichItem>& out) {
    out.clear();
    State st;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            // A tag ends at the first '>' before any other '<'.
            size_t close = std::string::npos;
            // The search covers at most 255 characters after the '<', which bounds the work for
            // each one. In "a < b <b>" the first '<' meets the second and is kept as text.
            for (size_t k = i + 1; k < text.size() && k < i + 256; ++k) {
                if (text[k] == '<') break;
                if (text[k] == '>') {
                    close = k;
                    break;
                }
            }
            // On refusal i stays on the '<', which is then pushed as an ordinary character, and
            // scanning goes on right behind it.
            if (close != std::string::npos && ApplyTag(text.substr(i + 1, close - i - 1), st, out)) {
                i = close + 1;
                continue;
            }
        }
        // Carriage returns are dropped, so "\r\n" gives one line break and not two.
        if (text[i] == '\r') {
            ++i;
            continue;
        }
        // Next moves i past the character it decodes; nothing else advances the loop on this path.
        PushChar(Utf8::Next(text, i), st, out);
    }
}

void RichText::ParsePlain(const std::string& text, std::vector<RichItem>& out) {
    out.clear();
    // Never changed here, so every item gets the default style.
    State st;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\r') {
            ++i;
            continue;
        }
        PushChar(Utf8::Next(text, i), st, out);
    }
}

std::string RichText::Strip(const std::string& text) {
    std::vector<RichItem> items;
    Parse(text, items);
    std::string s;
    for (const RichItem& it : items) {
        // Sprites match neither test and vanish, while refused tags were parsed as characters and
        // so remain in the result.
        if (it.kind == RichItem::Kind::Char) Utf8::Append(s, it.codepoint);
        if (it.kind == RichItem::Kind::LineBreak) s += '\n';
    }
    return s;
}

}  // namespace engine
