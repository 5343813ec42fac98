#pragma once
// TutorialMask: darkens the whole screen except a rectangular hole around
// the one control the player must press in a forced tutorial step, with a
// gently pulsing ring around the hole.
//
// Four dark blocks tile the area around the hole. The blocks take pointer
// hits like any UI image, so a tap outside the hole lands on a block (and
// counts as a tap on the interface), while a tap inside the hole reaches
// the control or the world below; the ring takes none. A first Focus opens
// the hole from beyond the screen edges and it closes in; later calls glide
// it to the new target. All geometry is in the local coordinates of
// `area`; all motion runs on unscaled time.

#include <optional>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UIRect.h"

namespace engine {
class RectTransform;
}

namespace game {

class TutorialMask : public engine::Component {
public:
    // How far beyond the area the hole starts on a first Focus.
    static constexpr float kStartGrow = 200;
    static constexpr float kGlideRate = 12;
    static constexpr float kPulseRate = 5;
    static constexpr float kPulseAmount = 0.035f;

    // --- Authored parts (set by the builder) ------------------------------
    engine::RectTransform* area = nullptr;
    engine::RectTransform* top = nullptr;
    engine::RectTransform* bottom = nullptr;
    engine::RectTransform* left = nullptr;
    engine::RectTransform* right = nullptr;
    engine::RectTransform* ring = nullptr;
    float padding = 18;
    float minSize = 130;
    float ringMargin = 26;

    // --- State ---------------------------------------------------------------
    bool Visible() const;
    // The hole the mask moves towards, and the one drawn now.
    const engine::UIRect& Target() const { return target_; }
    const engine::UIRect& Shown() const { return shown_; }

    // --- Operations ----------------------------------------------------------
    // Shows the mask with its hole around a screen rectangle in pixels; a
    // rectangle that cannot be converted hides it.
    void Focus(const engine::UIRect& screenRect);
    void Hide();
    // The hole for a screen rectangle: converted into the area's space,
    // grown by the padding, at least minSize per axis, same centre.
    std::optional<engine::UIRect> ToLocal(const engine::UIRect& screenRect) const;
    // Places the blocks and the ring around the shown hole.
    void Layout();

    // Glide, layout and pulse, after all other per-frame work.
    void LateUpdate() override;

private:
    engine::UIRect target_{};
    engine::UIRect shown_{};
};

}  // namespace game
