#pragma once
// SafeArea: fits its element to the notch-free part of the screen.
//
// At set-up, and in every frame in which the platform's safe area or the
// screen size changed, the element's anchors become the safe rectangle as
// fractions of the screen (zero offsets). A degenerate screen changes
// nothing.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UIRect.h"

namespace game {

class SafeArea : public engine::Component {
public:
    void Awake() override { Refresh(); }
    void Update() override { Refresh(); }
    // Applies the current safe area when it differs from the last one.
    void Refresh();

    const engine::UIRect& Applied() const { return applied_; }

private:
    void Apply(const engine::UIRect& safe, glm::vec2 size);
    engine::UIRect applied_{};
    glm::vec2 size_{0.0f};
    bool hasApplied_ = false;
};

}  // namespace game
