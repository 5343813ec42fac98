/*
 * Turns a string and its look settings into textured quads for the UI. Setters that affect layout
 * bump version_, and each cached layout is rebuilt on demand when its version, size or pixel scale
 * no longer matches. Parsing is lazy too, so several changes in a row cost one parse and one
 * layout. Alignment, colours, shadow, outline and the visible character count are applied while
 * drawing, so changing them leaves the caches valid.
 */
#include "engine/ui/TextLabel.h"

#include <glm/glm.hpp>
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIMath.h"
#include "engine/ui/UIMeshBuilder.h"

namespace engine {

void TextLabel::SetText(const std::string& t) {
    // Setting the same text again keeps the caches, so callers may do it every frame.
    if (t == text_) return;
    text_ = t;
    parsed_ = false;
    ++version_;
}

// The markup switch changes how text_ is split into items, so it needs a new parse as well as a
// new layout.
void TextLabel::SetRichText(bool on) {
    if (on == rich_) return;
    rich_ = on;
    parsed_ = false;
    ++version_;
}

void TextLabel::SetFontSize(float s) {
    // NaN or infinity falls back to 32; a stored NaN would never equal itself and would force a
    // rebuild on each call.
    s = std::isfinite(s) ? std::clamp(s, 1.0f, 1000.0f) : 32.0f;
    if (s == fontSize_) return;
    fontSize_ = s;
    ++version_;
}

void TextLabel::SetBold(bool on) {
    // The comma expression keeps both the assignment and the version bump under the if.
    if (on != bold_) bold_ = on, ++version_;
}

void TextLabel::SetWrap(bool on) {
    if (on != wrap_) wrap_ = on, ++version_;
}

void TextLabel::SetLineSpacing(float m) {
    // The 0.1 minimum keeps the multiplier positive, so each baseline stays below the previous
    // one.
    m = std::isfinite(m) ? std::max(0.1f, m) : 1.0f;
    if (m != lineSpacing_) lineSpacing_ = m, ++version_;
}

void TextLabel::SetOverflow(Overflow o) {
    if (o != overflow_) overflow_ = o, ++version_;
}

// Does not touch version_: the setters that clear parsed_ bump it themselves. Call it before any
// Build, which reads items_.
void TextLabel::Reparse() {
    if (parsed_) return;
    if (rich_)
        RichText::Parse(text_, items_);
    else
        RichText::ParsePlain(text_, items_);
    parsed_ = true;
}

float TextLabel::CurrentPixelScale() const {
    if (Canvas* c = gameObject().GetComponentInParent<Canvas>()) return c->ScaleFactor();
    return 1.0f;
}

// Holds one layout, keyed by exact values, so asking for another size or scale replaces it. The
// returned reference shows the new contents after such a rebuild.
const TextLayout& TextLabel::LayoutFor(float width, float height, float pixelScale) {
    Reparse();
    Cache& c = draw_;
    if (c.valid && c.version == version_ && c.width == width && c.height == height && c.pixelScale == pixelScale) return c.layout;
    TextLayout::Settings s;
    s.fontSize = fontSize_;
    s.pixelScale = pixelScale;
    s.wrap = wrap_;
    s.maxWidth = std::max(0.0f, width);
    s.maxHeight = std::max(0.0f, height);
    s.overflow = overflow_;
    s.lineSpacing = lineSpacing_;
    s.bold = bold_;
    c.layout.Build(items_, s);
    // Shrink in small steps until the text fits or the floor is reached.
    const float floor = fontSize_ * shrinkMin_;
    // With size 32 and a minimum of 0.5 the floor is 16: the sizes tried are 32, 29.44, 27.08 and
    // so on, and the ninth step is clamped to exactly 16. The half unit of slack stops rounding
    // from causing a shrink. Runs with their own sizePixels do not get smaller, but the loop still
    // ends at the floor.
    while (shrinkMin_ > 0 && s.fontSize > floor &&
           (c.layout.Width() > s.maxWidth + 0.5f || c.layout.Height() > s.maxHeight + 0.5f)) {
        s.fontSize = std::max(floor, s.fontSize * 0.92f);
        c.layout.Build(items_, s);
    }
    drawnSize_ = s.fontSize;
    c.valid = true;
    c.version = version_;
    c.width = width;
    c.height = height;
    c.pixelScale = pixelScale;
    return c.layout;
}

void TextLabel::SetShrinkToFit(float minScale) {
    // 0 turns shrinking off, and 1 has the same effect because the floor then equals the full
    // size.
    minScale = std::isfinite(minScale) ? std::clamp(minScale, 0.0f, 1.0f) : 0.0f;
    if (minScale == shrinkMin_) return;
    shrinkMin_ = minScale;
    ++version_;
}

bool TextLabel::Fits(float slack) {
    RectTransform* rt = Rect();
    if (!rt) return true;
    UIRect r = rt->Rect();
    // This is the layout after any shrinking, so the answer is about the text as drawn.
    const TextLayout& l = Layout();
    if (l.CharacterCount() == 0) return true;
    return l.Width() <= r.width + slack && l.Height() <= r.height + slack;
}

const TextLayout& TextLabel::Layout() {
    RectTransform* rt = Rect();
    UIRect r = rt ? rt->Rect() : UIRect{};
    return LayoutFor(r.width, r.height, CurrentPixelScale());
}

int TextLabel::CharacterCount() { return Layout().CharacterCount(); }

float TextLabel::PreferredWidth() {
    Reparse();
    float ps = CurrentPixelScale();
    Cache& c = measureWidth_;
    // This cache is for unwrapped text, marked by a width of -1; the box size plays no part in the
    // key.
    if (!(c.valid && c.version == version_ && c.width < 0 && c.pixelScale == ps)) {
        TextLayout::Settings s;
        s.fontSize = fontSize_;
        s.pixelScale = ps;
        // maxWidth, maxHeight and overflow keep their defaults, so nothing is cut and the full
        // text is measured, at the unshrunk font size.
        s.wrap = false;
        s.lineSpacing = lineSpacing_;
        s.bold = bold_;
        c.layout.Build(items_, s);
        c.valid = true;
        c.version = version_;
        c.width = -1;
        c.pixelScale = ps;
    }
    // Rounded up so that a box given this width still holds the text: 100.2 becomes 101.
    return std::ceil(c.layout.Width());
}

float TextLabel::PreferredHeight(float width) {
    Reparse();
    if (width < 0) {
        RectTransform* rt = Rect();
        width = rt ? rt->Rect().width : 0;
    }
    float ps = CurrentPixelScale();
    Cache& c = measure_;
    if (!(c.valid && c.version == version_ && c.width == width && c.pixelScale == ps)) {
        TextLayout::Settings s;
        s.fontSize = fontSize_;
        s.pixelScale = ps;
        s.wrap = wrap_;
        // maxHeight stays infinite and overflow keeps its default, so lines that drawing would
        // drop still count towards the height.
        s.maxWidth = std::max(0.0f, width);
        s.lineSpacing = lineSpacing_;
        s.bold = bold_;
        c.layout.Build(items_, s);
        c.valid = true;
        c.version = version_;
        c.width = width;
        c.pixelScale = ps;
    }
    return std::ceil(c.layout.Height());
}

void TextLabel::Populate(UIMeshBuilder& mb, const UIDrawContext& ctx) {
    const UIRect& r = ctx.rect;
    const TextLayout& layout = LayoutFor(r.width, r.height, ctx.pixelScale);
    if (layout.Glyphs().empty()) return;
    const float ps = ctx.pixelScale > 0 ? ctx.pixelScale : 1.0f;
    const glm::mat3& m = ctx.world;
    glm::vec2 axis = uimath::AxisScale(m);
    // Glyphs snap to whole pixels when the label is drawn unrotated at the
    // size they were rasterised for (the usual case): crisp text.
    const bool snap = std::fabs(m[0][1]) < 1e-4f && std::fabs(m[1][0]) < 1e-4f && std::fabs(axis.x - ps) < ps * 0.01f &&
                      std::fabs(axis.y - ps) < ps * 0.01f;
    // Spare height is shared out by the anchor: text 40 high in a box of 100, middle aligned,
    // starts 30 below the top. Text taller than the box makes the difference negative, so middle
    // alignment sticks out equally above and below.
    const float top = r.YMax() - (r.height - layout.Height()) * AnchorYFromTop(alignment_);
    const float ax = AnchorX(alignment_);
    const int visible = visible_ < 0 ? layout.CharacterCount() : visible_;
    const glm::vec2 white = UIAtlas::I().WhiteUV();

    // Draws all visible glyphs once, shifted by offset. An override colour replaces the text and
    // icon colours but is still faded by the label's alpha, so shadow and outline fade with the
    // text.
    auto pass = [&](glm::vec2 offset, const glm::vec4* overrideColor) {
        for (const TextLayout::Glyph& g : layout.Glyphs()) {
            // charIndex rises along the glyph list, so the first one past the limit ends the pass.
            if (g.charIndex >= visible) break;
            const TextLayout::Line& line = layout.Lines()[g.line];
            // Each line is aligned by its own width: a line of 60 in a box of 100, centred, starts
            // at 20.
            float penX = r.x + (r.width - line.width) * ax + g.x + offset.x;
            float penY = top + g.baseline + offset.y;
            glm::vec4 c;
            if (overrideColor) {
                c = *overrideColor;
                c.w *= color_.w;
            } else if (g.isSprite) {
                // White keeps the icon's own colours; only the label's alpha applies here.
                c = {1, 1, 1, color_.w};
            } else {
                c = g.style.hasColor ? glm::vec4(glm::vec3(g.style.color), g.style.color.w * color_.w) : color_;
            }
            c *= tint_;
            c.w *= ctx.alpha;
            if (c.w <= 0) continue;
            if (g.isSprite) {
                if (!g.sprite) continue;  // unknown icon names draw nothing
                // These factors must match the advance TextLayout reserves, 1.15 plus 0.08 of the
                // size: the 0.04 here is half of that gap, placed on the left.
                float s = g.size * 1.15f;
                AtlasRegion reg;
                if (!Sprites::Resolve(*g.sprite, s * axis.y, reg)) continue;
                float x0 = penX + g.size * 0.04f, y0 = penY - g.size * 0.2f;
                mb.SetPage(reg.page);
                mb.Quad({{x0, y0}, {reg.uv.x, reg.uv.w}, c}, {{x0, y0 + s}, {reg.uv.x, reg.uv.y}, c}, {{x0 + s, y0 + s}, {reg.uv.z, reg.uv.y}, c},
                        {{x0 + s, y0}, {reg.uv.z, reg.uv.w}, c});
                continue;
            }
            // Comes before the glyph check so that spaces are underlined too. Each piece spans the
            // full advance, which joins neighbours into one line, and it is at least one pixel
            // thick. Page 0 holds the white texel because the atlas allocates it first.
            if (g.style.underline && !overrideColor) {
                float th = std::max(1.0f / ps, g.size * 0.06f), uy = penY - g.size * 0.12f;
                mb.SetPage(0);
                mb.Quad({{penX, uy - th}, white, c}, {{penX, uy}, white, c}, {{penX + g.advance, uy}, white, c}, {{penX + g.advance, uy - th}, white, c});
            }
            if (!g.glyph || !g.glyph->region.Valid()) continue;
            const GlyphInfo& gi = *g.glyph;
            mb.SetPage(gi.region.page);
            float w = gi.region.w / ps, h = gi.region.h / ps;
            float bx = gi.bearingX / ps, by = gi.bearingY / ps;
            if (snap && !g.style.italic) {
                glm::vec2 pen = uimath::Apply(m, {penX, penY});
                // Only the pen is rounded; the bearings are already in pixels. A pen at (10.4,
                // 20.6) with bearings 1 and 12 and a height of 14 gives a lower corner of (11,
                // 19).
                glm::vec2 mn{std::round(pen.x) + gi.bearingX, std::round(pen.y) + gi.bearingY - gi.region.h};
                mb.ScreenQuad(mn, mn + glm::vec2(gi.region.w, gi.region.h), gi.region.uv, c);
                continue;
            }
            float x0 = penX + bx, y1 = penY + by, y0 = y1 - h;
            // Slants around the baseline: a top edge 20 above it moves 4 right, and a bottom edge
            // 5 below it moves 1 left. ScreenQuad takes an upright rectangle, so italics use this
            // path.
            float shearTop = g.style.italic ? (y1 - penY) * 0.2f : 0.0f;
            float shearBottom = g.style.italic ? (y0 - penY) * 0.2f : 0.0f;
            mb.Quad({{x0 + shearBottom, y0}, {gi.region.uv.x, gi.region.uv.w}, c}, {{x0 + shearTop, y1}, {gi.region.uv.x, gi.region.uv.y}, c},
                    {{x0 + w + shearTop, y1}, {gi.region.uv.z, gi.region.uv.y}, c},
                    {{x0 + w + shearBottom, y0}, {gi.region.uv.z, gi.region.uv.w}, c});
        }
    };
    // The order sets what covers what: shadow first, then outline, then the text itself.
    if (shadowColor_.w > 0) pass(shadowOffset_, &shadowColor_);
    if (outlineColor_.w > 0 && outlineWidth_ > 0) {
        // 0.7071 puts the diagonal copies at the same distance as the straight ones. An outline
        // costs eight extra passes over the glyphs.
        const float d = outlineWidth_, k = outlineWidth_ * 0.7071f;
        const glm::vec2 offs[8] = {{d, 0}, {-d, 0}, {0, d}, {0, -d}, {k, k}, {-k, k}, {k, -k}, {-k, -k}};
        for (glm::vec2 o : offs) pass(o, &outlineColor_);
    }
    pass({0, 0}, nullptr);
}

}  // namespace engine
