#pragma once
// TextLabel: a rich-text label (markup described in RichText.h).
//
// The text is laid out in the element's rectangle: wrapped to its width
// when Wrap is on, aligned by Alignment, with LineSpacing times the natural
// line height. Overflow decides what happens to lines below the rectangle.
// VisibleCharacters (-1 for all) shows only the first N characters, for a
// typewriter effect; CharacterCount() is the total. Layout is cached and
// redone only when the text, a setting, the width or the canvas scale
// changes. Labels do not take pointer hits unless RaycastTarget is set.

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class TextLabel : public Graphic {
public:
    using Overflow = TextLayout::Overflow;

    TextLabel() { raycastTarget_ = false; }

    // Content.
    const std::string& Text() const { return text_; }
    void SetText(const std::string& t);
    bool RichTextEnabled() const { return rich_; }
    void SetRichText(bool on);

    // Look.
    float FontSize() const { return fontSize_; }
    void SetFontSize(float s);
    bool Bold() const { return bold_; }
    void SetBold(bool on);
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool Wrap() const { return wrap_; }
    void SetWrap(bool on);
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float m);
    Overflow GetOverflow() const { return overflow_; }
    void SetOverflow(Overflow o);
    // Shrink to fit: when the text at FontSize does not fit the rectangle,
    // it is laid out smaller, down to `minScale` × FontSize (0 turns it off).
    float ShrinkMin() const { return shrinkMin_; }
    void SetShrinkToFit(float minScale);
    // The font size the text is drawn at (FontSize unless shrunk).
    float DrawnFontSize() { Layout(); return drawnSize_; }
    // Whether the laid-out text stays inside the rectangle (a little slack
    // for anti-aliasing); lines dropped by Truncate or Ellipsis count as
    // fitting.
    bool Fits(float slack = 1.0f);
    // Drop shadow under the glyphs (offset in canvas units); alpha 0 = none.
    void SetShadow(const glm::vec4& color, glm::vec2 offset) { shadowColor_ = color, shadowOffset_ = offset; }
    // Outline around the glyphs (width in canvas units); alpha 0 = none.
    void SetOutline(const glm::vec4& color, float width) { outlineColor_ = color, outlineWidth_ = width; }

    // Typewriter.
    int VisibleCharacters() const { return visible_; }
    void SetVisibleCharacters(int n) { visible_ = n < 0 ? -1 : n; }
    int CharacterCount();

    // Measuring (canvas units): the unwrapped width, and the height when
    // wrapped to `width` (the current width when negative).
    float PreferredWidth();
    float PreferredHeight(float width = -1);
    // The layout for the current rectangle (built if stale).
    const TextLayout& Layout();

    void Populate(UIMeshBuilder& mb, const UIDrawContext& ctx) override;

private:
    void Reparse();
    const TextLayout& LayoutFor(float width, float height, float pixelScale);
    float CurrentPixelScale() const;

    std::string text_;
    bool rich_ = true;
    float fontSize_ = 32;
    bool bold_ = false;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;
    float lineSpacing_ = 1.0f;
    Overflow overflow_ = Overflow::Overflow;
    float shrinkMin_ = 0;
    float drawnSize_ = 32;
    int visible_ = -1;
    glm::vec4 shadowColor_{0.0f};
    glm::vec2 shadowOffset_{2.0f, -2.0f};
    glm::vec4 outlineColor_{0.0f};
    float outlineWidth_ = 0;

    std::vector<RichItem> items_;
    bool parsed_ = false;
    // Cached layouts: drawing, unwrapped width, wrapped height.
    struct Cache {
        TextLayout layout;
        bool valid = false;
        float width = 0, height = 0, pixelScale = 0;
        uint64_t version = 0;
    };
    Cache draw_, measureWidth_, measure_;
    uint64_t version_ = 1;
};

}  // namespace engine
