#pragma once
// RichText: the markup of UI labels, parsed into styled items.
//
// Tags (names are case-insensitive, tags nest):
//   <color=#RRGGBB> or <color=#RRGGBBAA> (either case) ... </color>
//   <size=N%> (relative) or <size=N> (pixels) ... </size>
//   <b> </b>  <i> </i>  <u> </u>
//   <sprite name="icon">, also name=\"icon\" (escaped quotes), name=icon,
//   <sprite="icon"> and <sprite=icon>; an inline icon the size of the text
//   <br> and "\n" break the line
// Anything between '<' and '>' that is not one of these stays text, as does
// a '<' with no closing '>' ("HP<30" shows as written). A closing tag with
// nothing open is dropped. Unknown sprite names parse normally; the layout
// draws nothing for them.

#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

struct RichStyle {
    bool hasColor = false;
    glm::vec4 color{1.0f};
    float sizeScale = 1.0f;   // relative to the label's size
    float sizePixels = 0.0f;  // absolute size when > 0
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct RichItem {
    enum class Kind { Char, Sprite, LineBreak };
    Kind kind = Kind::Char;
    char32_t codepoint = 0;
    std::string sprite;  // sprite name
    RichStyle style;
};

class RichText {
public:
    // Appends the items of `text` to `out` (which is cleared first).
    static void Parse(const std::string& text, std::vector<RichItem>& out);
    // Every character as itself (markup off); "\n" still breaks the line.
    static void ParsePlain(const std::string& text, std::vector<RichItem>& out);
    // The text with the markup removed (sprites dropped).
    static std::string Strip(const std::string& text);
};

}  // namespace engine
