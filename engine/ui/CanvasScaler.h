#pragma once
// CanvasScaler: how canvas units map to pixels on the root canvas it sits on.
//
// ScaleWithScreenSize (the default) scales the canvas so a layout authored
// at the reference resolution (1920 x 1080, landscape) fits the screen:
// the scale is the width ratio, the height ratio, or a blend of the two in
// log space set by MatchWidthOrHeight (0 = match width, 1 = match height).
// ConstantPixelSize uses a fixed scale factor.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode Mode() const { return mode_; }
    void SetMode(ScaleMode m) { mode_ = m; }
    glm::vec2 ReferenceResolution() const { return reference_; }
    void SetReferenceResolution(glm::vec2 r) { reference_ = r; }
    // 0 matches the width, 1 the height; clamped to [0, 1].
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m);
    // Scale of ConstantPixelSize mode.
    float ConstantScaleFactor() const { return constantScale_; }
    void SetConstantScaleFactor(float s) { constantScale_ = s > 0 ? s : 1.0f; }

    // Pixels per canvas unit for a screen of this size (1 for a degenerate
    // screen or reference).
    float ScaleFactorFor(glm::vec2 screen) const;

private:
    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    glm::vec2 reference_{1920.0f, 1080.0f};
    float match_ = 0.5f;
    float constantScale_ = 1.0f;
};

}  // namespace engine
