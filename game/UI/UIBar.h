#pragma once
// UIBar: a progress bar whose fill covers a fraction of its width.
//
// Value is the target in [0, 1] (set values are clamped); the shown
// fraction follows it at `smoothing` units per second of unscaled time, or
// jumps when smoothing is 0 or less. The fill's horizontal anchors span
// [0, shown]; the fill image is hidden while the bar is nearly empty
// (shown ≤ 0.015), so no sliver shows.

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class UIBar : public engine::Component {
public:
    static constexpr float kHideBelow = 0.015f;

    // --- Authored values ---------------------------------------------------
    engine::RectTransform* fill = nullptr;
    engine::Image* fillImage = nullptr;  // may be absent
    float smoothing = 0;                 // units per second; ≤ 0 jumps

    // --- Value -----------------------------------------------------------------
    float Value() const { return value_; }
    void SetValue(float v);
    float Shown() const { return shown_; }
    // Sets target and shown at once.
    void SetInstant(float v);
    // The fill image's colour (when there is one).
    void SetColor(const glm::vec4& c);

    void Update() override;

private:
    void Apply();
    float value_ = 1;
    float shown_ = 1;
};

}  // namespace game
