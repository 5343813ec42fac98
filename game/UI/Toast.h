#pragma once
// Toast: one line of notice at a time (refusals, hints, results).
//
// Show queues a message unless the same text is on screen or already
// waiting (ordinal comparison). Toasts play strictly one after another:
// each fades in (0.15 s) while its box rises 40 px into place (0.3 s,
// OutBack), holds for its duration — 0.3 s less when another toast is
// waiting at that moment — and fades out over 0.25 s before the next one
// starts. Unscaled time throughout.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

#include "engine/ui/UIRect.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class TextLabel;
}  // namespace engine

namespace game {

class Toast : public engine::Component {
public:
    static constexpr float kFadeIn = 0.15f, kSlide = 0.3f, kFadeOut = 0.25f, kRise = 40;

    // --- Authored references -----------------------------------------------
    engine::CanvasGroup* group = nullptr;
    engine::RectTransform* panel = nullptr;
    engine::TextLabel* label = nullptr;
    // A screen rectangle (pixels) the toast keeps clear of, or none: the
    // control a forced tutorial step asks the player to tap.
    std::function<std::optional<engine::UIRect>()> keepClear;
    // Clearance round that rectangle, and the lowest the toast goes (both
    // in canvas units; the lowest clears the action buttons).
    static constexpr float kClearGap = 14, kLowest = 170;

    void Awake() override;
    void LateUpdate() override;
    void Show(const std::string& message, float duration = 2);

    // --- State (tests, the automation runner) ---------------------------------
    bool Showing() const { return showing_; }
    const std::optional<std::string>& Current() const { return current_; }
    size_t Waiting() const { return queue_.size(); }
    // The hold of the toast on screen (its duration, less the overlap).
    float CurrentHold() const { return hold_; }

private:
    void Next();
    std::deque<std::pair<std::string, float>> queue_;
    bool showing_ = false;
    std::optional<std::string> current_;
    glm::vec2 basePos_{0.0f};
    float avoid_ = 0;  // vertical shift off the kept-clear rectangle
    float hold_ = 0;
};

}  // namespace game
