#pragma once
// TextLayout: lines and glyph positions of a rich text in a box.
//
// Wrapping breaks between any two CJK characters and at spaces between
// Latin words; a word longer than the line is broken where it overflows.
// Closing punctuation (，。！？、」】》… and the like) never starts a line and
// opening punctuation never ends one when another break point exists: the
// character before is carried down with it. Positions are in canvas units
// with the origin at the top left of the text block and y up (baselines
// are negative). Glyphs are rasterised at size × pixelScale pixels.

#include <limits>
#include <vector>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/RichText.h"

namespace engine {

struct Sprite;

class TextLayout {
public:
    enum class Overflow { Overflow, Truncate, Ellipsis };

    struct Settings {
        float fontSize = 32;
        float pixelScale = 1;
        bool wrap = true;
        float maxWidth = std::numeric_limits<float>::infinity();
        // Lines that do not fit are dropped (Truncate) or the last kept line
        // ends in "…" (Ellipsis); Overflow keeps them all.
        float maxHeight = std::numeric_limits<float>::infinity();
        Overflow overflow = Overflow::Overflow;
        float lineSpacing = 1.0f;  // multiplier of the natural line height
        bool bold = false;
    };

    struct Glyph {
        float x = 0, baseline = 0;  // pen position
        float advance = 0;
        float size = 0;             // font size in canvas units
        const GlyphInfo* glyph = nullptr;  // characters
        const Sprite* sprite = nullptr;    // inline icons (nullptr when unknown)
        char32_t codepoint = 0;            // characters
        bool isSprite = false;
        bool isSpace = false;
        RichStyle style;
        int line = 0;
        int charIndex = 0;          // order for visible-character counts
    };

    struct Line {
        int first = 0, count = 0;   // glyph range
        float width = 0;
        float baseline = 0;
        float ascent = 0, descent = 0;
    };

    void Build(const std::vector<RichItem>& items, const Settings& s);

    const std::vector<Glyph>& Glyphs() const { return glyphs_; }
    const std::vector<Line>& Lines() const { return lines_; }
    float Width() const { return width_; }
    float Height() const { return height_; }
    // Characters and icons that a visible-character count walks through.
    int CharacterCount() const { return charCount_; }
    // Whether lines were dropped by Truncate/Ellipsis.
    bool Truncated() const { return truncated_; }

    // Line-breaking classes (exposed for tests).
    static bool IsCjk(char32_t c);
    static bool IsClosingPunct(char32_t c);
    static bool IsOpeningPunct(char32_t c);

private:
    struct Atom {
        const RichItem* item;
        float advance, ascent, descent, lineHeight, size;
        const GlyphInfo* glyph;
        const Sprite* sprite;
    };
    bool CanBreakBefore(size_t j) const;
    void PlaceLine(size_t begin, size_t end, float& penY, bool firstLine);

    std::vector<Atom> atoms_;
    std::vector<Glyph> glyphs_;
    std::vector<Line> lines_;
    float width_ = 0, height_ = 0;
    int charCount_ = 0;
    bool truncated_ = false;
    Settings settings_;
    RichItem ellipsisItem_;
};

}  // namespace engine
