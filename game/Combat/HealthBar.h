#pragma once
// HealthBar: the small bar above an enemy with its remaining hit points.
//
// The bar lives in the world, not on a canvas: a back plate and two fills
// made of meshes under the bar object. The front fill jumps to the new
// fraction; the lagging fill behind it eases there at lagSmoothing units
// per second of unscaled time (it also jumps up at once, so it never shows
// less than the front). Transparency is all or nothing: at 0 every
// renderer of the bar is hidden. After all other per-frame work the bar
// takes the main camera's rotation so it always faces the screen.
//
// Each fill is a unit-wide mesh whose local x scale is the fraction times
// `width`, moved so that the bar empties towards its right end. A missing
// fill or camera only skips its part.

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Camera;
class Renderer;
class Transform;
}  // namespace engine

namespace game {

class HealthBar : public engine::Component {
public:
    // --- Authored parts -----------------------------------------------------
    engine::Transform* fill = nullptr;  // front fill
    engine::Transform* lag = nullptr;   // lagging fill behind it
    std::vector<engine::Renderer*> group;  // every renderer of the bar
    engine::Camera* cam = nullptr;         // unset: the main camera of the frame
    float width = 1.2f;                    // full length of a fill
    float lagSmoothing = 1.2f;             // units per second; ≤ 0 jumps

    // --- Operations ---------------------------------------------------------
    // Both fills full at once; the bar becomes invisible.
    void ResetBar();
    // The front fill jumps to the fraction (clamped to [0, 1]), the lagging
    // one eases to it; the bar becomes visible.
    void Set(float fraction);
    // Invisible.
    void Hide();

    // --- State --------------------------------------------------------------
    float FillValue() const { return fill_; }
    float LagValue() const { return lag_; }
    float Alpha() const { return alpha_; }

    // --- Component phases ---------------------------------------------------
    int ExecutionOrder() const override { return 1000; }
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    void SetAlpha(float a);
    void Apply();

    float fill_ = 1.0f;
    float lag_ = 1.0f;
    float alpha_ = 0.0f;
};

}  // namespace game
