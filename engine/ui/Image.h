#pragma once
// Image: a coloured rectangle, rounded panel, sprite or nine-slice panel,
// optionally partly filled.
//
// Shapes, in order of precedence:
//   - a sprite: drawn whole (Simple) or nine-sliced by its border (Sliced),
//     optionally keeping its aspect;
//   - no sprite with CornerRadius > 0 or an outline: an anti-aliased
//     rounded rectangle (panels, buttons, bars);
//   - otherwise a plain rectangle.
// Extras: a vertical gradient (the colour at the top, GradientBottom at the
// bottom), an outline (a border band inside the rectangle, drawn as a ring
// over the fill, so a transparent fill leaves the inside see-through), and a
// soft drop shadow drawn underneath.
// Fill (for bars and cooldowns) cuts the shape horizontally, vertically or
// radially (clockwise from the top by default) to FillAmount in [0, 1];
// hits still use the whole rectangle.

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

struct Sprite;

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced };
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: top.
    enum class FillOrigin { Start = 0, End = 1 };

    // Sprite (nullptr for none); by name, unknown names clear it.
    const Sprite* GetSprite() const { return sprite_; }
    void SetSprite(const Sprite* s) { sprite_ = s; }
    void SetSprite(const std::string& name);
    Type GetType() const { return type_; }
    void SetType(Type t) { type_ = t; }
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

    // Procedural panel look.
    float CornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float r) { cornerRadius_ = r < 0 ? 0 : r; }
    // Which corners the radius rounds (e.g. a header rounds only its top).
    void SetRoundedCorners(bool topLeft, bool topRight, bool bottomLeft, bool bottomRight) {
        corners_ = {topRight ? 1.0f : 0.0f, topLeft ? 1.0f : 0.0f, bottomLeft ? 1.0f : 0.0f, bottomRight ? 1.0f : 0.0f};
    }
    void SetGradient(const glm::vec4& bottom) { gradient_ = true, gradientBottom_ = bottom; }
    void ClearGradient() { gradient_ = false; }
    void SetOutline(const glm::vec4& color, float width) { outlineColor_ = color, outlineWidth_ = width; }
    // Soft shadow: colour, offset (canvas units, negative y = below) and
    // blur radius.
    void SetShadow(const glm::vec4& color, glm::vec2 offset, float softness) {
        shadowColor_ = color, shadowOffset_ = offset, shadowSoftness_ = softness;
    }
    void ClearShadow() { shadowColor_.w = 0; }

    // Fill.
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float a);
    FillOrigin GetFillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin o) { fillOrigin_ = o; }
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool on) { fillClockwise_ = on; }

    void Populate(UIMeshBuilder& mb, const UIDrawContext& ctx) override;

private:
    void EmitShape(UIMeshBuilder& mb, const UIDrawContext& ctx, const glm::vec4& color);
    void EmitSprite(UIMeshBuilder& mb, const UIDrawContext& ctx, const glm::vec4& color);
    template <class Vtx>
    void EmitAroundClearCells(UIMeshBuilder& mb, const UIRect& r, const glm::vec4& uv, const Vtx& vtx);

    const Sprite* sprite_ = nullptr;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    float cornerRadius_ = 0;
    glm::vec4 corners_{1.0f};  // top right, top left, bottom left, bottom right
    bool gradient_ = false;
    glm::vec4 gradientBottom_{1.0f};
    glm::vec4 outlineColor_{0.0f};
    float outlineWidth_ = 0;
    glm::vec4 shadowColor_{0.0f};
    glm::vec2 shadowOffset_{0.0f, -6.0f};
    float shadowSoftness_ = 16;
    FillMethod fillMethod_ = FillMethod::None;
    float fillAmount_ = 1.0f;
    FillOrigin fillOrigin_ = FillOrigin::Start;
    bool fillClockwise_ = true;
};

}  // namespace engine
