#pragma once
// AdaptiveCanvasScaler: matches the canvas to the screen's height on wide
// screens and to its width on narrow ones.
//
// Once per frame, when the aspect (width / height; 1.78 for a degenerate
// height) changed, the canvas scaler's width-or-height weight becomes
// clamp((aspect − 1.4) / 0.35, 0, 1): width at 1.4 or narrower, height at
// 1.75 or wider, linear between. So a 16:9 layout keeps its height on every
// wide phone and its width on tablets.

#include "engine/core/Component.h"

namespace engine {
class CanvasScaler;
}

namespace game {

class AdaptiveCanvasScaler : public engine::Component {
public:
    static constexpr float kNarrow = 1.4f;
    static constexpr float kRange = 0.35f;

    // The weight for an aspect ratio.
    static float WeightFor(float aspect);

    void Awake() override;
    void Update() override;
    float LastAspect() const { return lastAspect_; }

private:
    engine::CanvasScaler* scaler_ = nullptr;
    float lastAspect_ = 0;
};

}  // namespace game
