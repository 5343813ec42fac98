#pragma once
// Graphic: base of every UI element that draws (Image, TextLabel).
//
// A graphic draws its object's RectTransform rectangle with its colour
// (straight RGBA; multiplied by the tint a Button sets and by the alpha of
// the canvas groups above). With RaycastTarget on, the rectangle takes
// pointer hits whatever its alpha, so a nearly transparent image still
// catches taps. Disabling the component hides it and stops its hits.

#include <glm/mat3x3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UIRect.h"

namespace engine {

class RectTransform;
class UIMeshBuilder;

// What a graphic needs to emit its triangles.
struct UIDrawContext {
    UIRect rect;          // local rectangle
    glm::mat3 world{1.0f};
    float alpha = 1.0f;   // canvas-group alpha
    float pixelScale = 1; // pixels per canvas unit of the canvas
};

class Graphic : public Component {
public:
    glm::vec4 Color() const { return color_; }
    void SetColor(const glm::vec4& c) { color_ = c; }
    // Alpha of the colour alone.
    void SetAlpha(float a) { color_.w = a; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    // Multiplier set by interactive widgets (button states); white = none.
    glm::vec4 Tint() const { return tint_; }
    void SetTint(const glm::vec4& t) { tint_ = t; }

    RectTransform* Rect() const;
    // Colour with tint and canvas-group alpha applied.
    glm::vec4 FinalColor(float groupAlpha) const;

    // Emits the graphic's triangles.
    virtual void Populate(UIMeshBuilder& mb, const UIDrawContext& ctx) = 0;

protected:
    glm::vec4 color_{1.0f};
    glm::vec4 tint_{1.0f};
    bool raycastTarget_ = true;
};

}  // namespace engine
