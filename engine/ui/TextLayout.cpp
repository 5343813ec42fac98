/*
 * Turns parsed rich text into positioned glyphs grouped in lines. Each item is first measured as
 * an atom, the atoms are split into line ranges, and the ranges are then placed downwards from the
 * top until the overflow mode stops them. An ellipsis may replace the end of the last kept line,
 * and only then are glyphs numbered and the total size taken, so both include it. Atoms point into
 * the caller's items, while glyphs copy the style but keep pointers to font and sprite data, which
 * must outlive the layout's use.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Sprites.h"

namespace engine {

namespace {

// Icons sit on the text like a capital letter a little larger than the text.
constexpr float kIconScale = 1.15f;
// Added to the icon's advance only; the drawing code offsets the icon by half of it.
constexpr float kIconGap = 0.08f;

// U+3000, the ideographic space, also lies in a range of IsCjk, so space tests must come before
// CJK tests.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

}  // namespace

// The ranges also take in full-width punctuation, which is why CanBreakBefore checks the
// punctuation classes first.
bool TextLayout::IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||   // radicals, kana, CJK symbols, ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||   // hangul
           (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||   // compatibility forms
           (c >= 0xFF00 && c <= 0xFFEF) ||   // full-width forms
           (c >= 0x20000 && c <= 0x2FFFF) ||
           (c >= 0x2600 && c <= 0x27BF) ||   // symbols such as ★ ✓ (break like ideographs)
           (c >= 0x25A0 && c <= 0x25FF);     // geometric shapes ● ▼
}

bool TextLayout::IsClosingPunct(char32_t c) {
    switch (c) {
        case 0xFF0C: case 0x3002: case 0xFF01: case 0xFF1F: case 0x3001: case 0xFF1B: case 0xFF1A:  // ，。！？、；：
        case 0x300D: case 0x300F: case 0x3011: case 0x300B: case 0x3009: case 0xFF09: case 0xFF3D:  // 」』】》〉）］
        case 0xFF5D: case 0x3015: case 0x3017: case 0x201D: case 0x2019: case 0x2026: case 0x2014:  // ｝〕〗”’…—
        case 0x30FC: case 0x00B7: case 0x30FB: case 0xFF0E: case 0x3003: case 0x301E:                // ー·・．〃〞
        // ASCII marks matter here when they follow a CJK character, where a break would otherwise
        // be allowed.
        case ',': case '.': case '!': case '?': case ';': case ':': case ')': case ']': case '}': case '%':
            return true;
        default:
            return false;
    }
}

bool TextLayout::IsOpeningPunct(char32_t c) {
    switch (c) {
        case 0x300C: case 0x300E: case 0x3010: case 0x300A: case 0x3008: case 0xFF08: case 0xFF3B:  // 「『【《〈（［
        case 0xFF5B: case 0x3014: case 0x3016: case 0x201C: case 0x2018: case 0x301D:                // ｛〔〖“‘〝
        case '(': case '[': case '{':
            return true;
        default:
            return false;
    }
}

// Needs j of at least 1, since it looks at the atom before. The first matching rule wins: "中a" may
// break between the two, "中，" and "（中" may not, and "ab" may not. Icons behave like ideographs but
// still respect the punctuation beside them.
bool TextLayout::CanBreakBefore(size_t j) const {
    const Atom& cur = atoms_[j];
    const Atom& prev = atoms_[j - 1];
    bool curSprite = cur.item->kind == RichItem::Kind::Sprite;
    bool prevSprite = prev.item->kind == RichItem::Kind::Sprite;
    char32_t c = curSprite ? 0 : cur.item->codepoint;
    char32_t p = prevSprite ? 0 : prev.item->codepoint;
    if (!curSprite && IsSpace(c)) return false;  // spaces hang at the end of a line
    if (!prevSprite && IsSpace(p)) return true;
    if (!curSprite && IsClosingPunct(c)) return false;
    if (!prevSprite && IsOpeningPunct(p)) return false;
    if (curSprite || prevSprite) return true;
    return IsCjk(c) || IsCjk(p);
}

void TextLayout::Build(const std::vector<RichItem>& items, const Settings& s) {
    settings_ = s;
    atoms_.clear();
    glyphs_.clear();
    lines_.clear();
    width_ = height_ = 0;
    charCount_ = 0;
    truncated_ = false;
    // Fonts are measured in pixels and divided by ps to return to canvas units; a scale of zero or
    // less counts as 1.
    const float ps = s.pixelScale > 0 ? s.pixelScale : 1.0f;
    FontLibrary& fonts = FontLibrary::I();

    auto makeAtom = [&](const RichItem& it) {
        // An explicit sizePixels ignores the label's font size; otherwise sizeScale multiplies it.
        float size = it.style.sizePixels > 0 ? it.style.sizePixels : s.fontSize * it.style.sizeScale;
        // Metrics come from the whole pixel size that is rasterised, so spacing matches the drawn
        // glyphs: size 13.3 at scale 1.5 is 19.95, measured at 20.
        int px = std::max(1, static_cast<int>(std::lround(size * ps)));
        FontMetrics m = fonts.Metrics(px);
        Atom a{&it, 0, m.ascender / ps, m.descender / ps, m.lineHeight / ps, size, nullptr, nullptr};
        if (it.kind == RichItem::Kind::Char) {
            a.glyph = &fonts.Glyph(it.codepoint, px, s.bold || it.style.bold);
            a.advance = a.glyph->advance / ps;
            // A tab is a fixed gap of two font sizes, not a jump to a tab stop.
            if (it.codepoint == '\t') a.advance = size * 2.0f;
        } else if (it.kind == RichItem::Kind::Sprite) {
            a.sprite = Sprites::Get(it.sprite);
            // An unknown icon keeps a zero advance but still becomes a glyph and counts as a
            // character.
            if (a.sprite) {
                a.advance = size * (kIconScale + kIconGap);
                // An icon is drawn from 0.2 of the size below the baseline to 0.95 above it, so
                // the line must reach at least that high.
                a.ascent = std::max(a.ascent, size * 0.95f);
            }
        }
        return a;
    };
    atoms_.reserve(items.size() + 1);
    for (const RichItem& it : items) atoms_.push_back(makeAtom(it));

    // Break into lines: [begin, end) ranges of atoms.
    struct Range {
        size_t begin, end;
    };
    std::vector<Range> ranges;
    // An infinite width can never overflow, so it counts as no wrapping.
    const bool wrap = s.wrap && std::isfinite(s.maxWidth);
    size_t i = 0, n = atoms_.size();
    bool afterWrap = false;
    // The second condition gives empty text one empty line, so it still has a height.
    while (i < n || ranges.empty()) {
        // Only a line started by wrapping loses its leading spaces; after an explicit break they
        // stay as indentation.
        if (afterWrap)
            while (i < n && atoms_[i].item->kind == RichItem::Kind::Char && IsSpace(atoms_[i].item->codepoint)) ++i;
        size_t begin = i, j = i, lastBreak = begin;
        float x = 0;
        bool overflowed = false;
        while (j < n && atoms_[j].item->kind != RichItem::Kind::LineBreak) {
            // Recorded before the overflow test, so a break directly before the atom that does not
            // fit can be used.
            if (j > begin && CanBreakBefore(j)) lastBreak = j;
            bool space = atoms_[j].item->kind == RichItem::Kind::Char && IsSpace(atoms_[j].item->codepoint);
            // Spaces never overflow; they hang past the edge. Requiring j > begin puts at least
            // one atom on each line, so the loop moves on even if the box is narrower than a
            // character.
            if (wrap && j > begin && !space && x + atoms_[j].advance > s.maxWidth + 1e-3f) {
                overflowed = true;
                break;
            }
            x += atoms_[j].advance;
            ++j;
        }
        if (!overflowed) {
            ranges.push_back({begin, j});
            afterWrap = false;
            if (j >= n) break;
            i = j + 1;  // past the line break
            if (i >= n) {
                ranges.push_back({n, n});  // a trailing break opens an empty line
                break;
            }
            continue;
        }
        // With advances of 10 and a width of 35, "ab cd" overflows at c and breaks there, giving
        // "ab " and "cd". "abcd" has no break point and is cut before d. "abc," would start a line
        // with the comma, so c moves down too; a line of a single atom is left alone so that it
        // never becomes empty.
        size_t end = lastBreak > begin ? lastBreak : j;
        // Forced break: keep closing punctuation off the next line's start
        // by carrying the character before it down too.
        if (end == j && end > begin + 1 && atoms_[end].item->kind == RichItem::Kind::Char && IsClosingPunct(atoms_[end].item->codepoint)) --end;
        ranges.push_back({begin, end});
        i = end;
        afterWrap = true;
    }

    // Place lines.
    const FontMetrics base = fonts.Metrics(std::max(1, static_cast<int>(std::lround(s.fontSize * ps))));
    float prevBaseline = 0;
    for (size_t li = 0; li < ranges.size(); ++li) {
        Line line;
        line.first = static_cast<int>(glyphs_.size());
        float ascent = 0, descent = 0, lh = 0;
        for (size_t k = ranges[li].begin; k < ranges[li].end; ++k) {
            ascent = std::max(ascent, atoms_[k].ascent);
            descent = std::max(descent, atoms_[k].descent);
            lh = std::max(lh, atoms_[k].lineHeight);
        }
        // An empty line has no atoms to measure, so it takes the metrics of the base font size.
        if (ranges[li].begin == ranges[li].end) {
            ascent = base.ascender / ps;
            descent = base.descender / ps;
            lh = base.lineHeight / ps;
        }
        // An icon can raise the ascent beyond the font's line height: with a line height of 36, an
        // ascent of 30.4 and a descent of 8, the line gets 38.4.
        lh = std::max(lh, ascent + descent);
        // The first line's top sits at 0. With an ascent of 25, a line height of 40 and spacing
        // 1.5, the baselines are -25 and -85.
        float baseline = li == 0 ? -ascent : prevBaseline - lh * s.lineSpacing;
        float bottom = -baseline + descent;
        // The first line is kept even if it is too tall. Stopping at the first line that does not
        // fit means the kept lines are an unbroken run from the top.
        if (li > 0 && s.overflow != Overflow::Overflow && bottom > s.maxHeight + 1e-3f) {
            truncated_ = true;
            break;
        }
        float x = 0, width = 0;
        for (size_t k = ranges[li].begin; k < ranges[li].end; ++k) {
            const Atom& a = atoms_[k];
            Glyph g;
            g.x = x;
            g.baseline = baseline;
            g.advance = a.advance;
            g.size = a.size;
            g.glyph = a.glyph;
            g.sprite = a.sprite;
            g.isSprite = a.item->kind == RichItem::Kind::Sprite;
            g.codepoint = g.isSprite ? 0 : a.item->codepoint;
            g.isSpace = !g.isSprite && IsSpace(a.item->codepoint);
            g.style = a.item->style;
            g.line = static_cast<int>(lines_.size());
            x += a.advance;
            // Width ends at the last non-space, so trailing spaces do not shift centred or
            // right-aligned lines, though x still counts them.
            if (!g.isSpace) width = x;
            glyphs_.push_back(g);
        }
        line.count = static_cast<int>(glyphs_.size()) - line.first;
        line.width = width;
        line.baseline = baseline;
        line.ascent = ascent;
        line.descent = descent;
        lines_.push_back(line);
        prevBaseline = baseline;
    }

    // Ellipsis: the last kept line ends in "…" when lines were dropped, or
    // when an unwrapped line runs past the width.
    if (s.overflow == Overflow::Ellipsis && !lines_.empty()) {
        Line& last = lines_.back();
        bool tooWide = !wrap && std::isfinite(s.maxWidth) && last.width > s.maxWidth + 1e-3f;
        if (truncated_ || tooWide) {
            ellipsisItem_ = RichItem{};
            ellipsisItem_.codepoint = 0x2026;
            // Taken before any glyph is removed, so the ellipsis looks like the original end of
            // the line.
            if (last.count > 0) ellipsisItem_.style = glyphs_[last.first + last.count - 1].style;
            Atom e = makeAtom(ellipsisItem_);
            // Removes glyphs until a non-space one leaves room. With advances of 10, an ellipsis
            // of 10 and a width of 50, a line of six keeps four. If none fits, the ellipsis stands
            // alone at x 0. This line's glyphs are the last in glyphs_, so pop_back cannot touch
            // another line.
            while (last.count > 0) {
                const Glyph& g = glyphs_[last.first + last.count - 1];
                if (!g.isSpace && g.x + g.advance + e.advance <= s.maxWidth + 1e-3f) break;
                glyphs_.pop_back();
                --last.count;
            }
            Glyph g;
            g.x = last.count > 0 ? glyphs_.back().x + glyphs_.back().advance : 0;
            g.baseline = last.baseline;
            g.advance = e.advance;
            g.size = e.size;
            g.glyph = e.glyph;
            g.codepoint = 0x2026;
            g.style = ellipsisItem_.style;
            g.line = static_cast<int>(lines_.size()) - 1;
            glyphs_.push_back(g);
            ++last.count;
            last.width = g.x + g.advance;
            // Also set when no line was dropped and only an overlong one was cut.
            truncated_ = true;
        }
    }

    // Spaces, icons and the ellipsis each take a number, while line breaks have no glyph and are
    // not counted.
    for (Glyph& g : glyphs_) g.charIndex = charCount_++;
    for (const Line& l : lines_) width_ = std::max(width_, l.width);
    // Measured from the top at 0 to the last line's descent: a baseline of -85 and a descent of 7
    // give 92.
    if (!lines_.empty()) height_ = -lines_.back().baseline + lines_.back().descent;
}

}  // namespace engine
