#pragma once
// ScreenBubble: a speech bubble that follows a point of the world.
//
// Show anchors it to a world object, sets the line and the time, activates
// it and springs the body in (0.35 s, OutBack, unscaled). After every other
// per-frame work it follows the anchor's screen point and fades (6 per
// second of unscaled time) towards opacity 1 while its time runs (scaled
// time) and nothing hides it — a cutscene, a dive or any modal UI — else
// towards 0. An anchor behind the camera makes it transparent at once. It
// deactivates itself once its time is up and it has faded out, or at once
// when the anchor is gone.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class TextLabel;
}  // namespace engine

namespace game {

class ScreenBubble : public engine::Component {
public:
    static constexpr float kFadePerSecond = 6;

    // --- Authored references -----------------------------------------------
    engine::RectTransform* body = nullptr;
    engine::TextLabel* text = nullptr;
    engine::CanvasGroup* group = nullptr;

    void Awake() override;
    void Show(engine::GameObject* worldAnchor, const std::string& line, float seconds);
    void LateUpdate() override;
    // Runs after the game's other components, so it sees the final poses.
    int ExecutionOrder() const override { return 1000; }

    float Timer() const { return timer_; }
    // Gap kept between bubbles that would overlap (layer units).
    static constexpr float kStackGap = 8;

private:
    // Lifts the bubble above any earlier bubble on show that it would
    // overlap, so two speakers side by side stay readable.
    void StackAboveEarlier();
    // False when the anchor is behind the camera (opacity set to 0).
    bool Place();
    engine::Weak<engine::GameObject> anchor_;
    float timer_ = 0;
    engine::RectTransform* rect_ = nullptr;
    engine::RectTransform* parentRect_ = nullptr;
};

}  // namespace game
