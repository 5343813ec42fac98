#pragma once
// TutorialView: the tutorial's instruction panel and pointing hand.
//
// A panel with a main instruction line and a smaller second line, plus a
// hand that rests next to a target (a UI element, a world point or a screen
// point) and taps up and down. The view holds no tutorial logic: the
// director (TutorialController) tells it what to say and where to point.
//
// Outside forced steps the hand hides while anything modal is up
// (UIManager::IsModalOpen: a popup, the title screen, a cutscene, a reward
// offer); in a forced step it stays, and the view's own canvas is drawn
// above the mask (forcedSortingOrder). A forced hole under the panel's top
// placement moves the panel to the bottom of the screen until the hole
// moves elsewhere or the forced step ends.
//
// Hand positions are in the local coordinates of the UI hub's feedback
// layer. All motion runs on unscaled time. Every authored part may be
// missing; a missing part is skipped.

#include <cstdint>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UIRect.h"

namespace engine {
class Canvas;
class CanvasGroup;
class RectTransform;
class TextLabel;
}  // namespace engine

namespace game {

class UIManager;

class TutorialView : public engine::Component {
public:
    // The bottom placement: centred, this high above the bottom edge.
    static constexpr float kBottomY = 230;
    // Margin around a forced hole when testing it against the panel.
    static constexpr float kHoleMargin = 30;
    // The hand's resting offset from its target, and its tap.
    static constexpr float kHandDx = 18;
    static constexpr float kHandDy = 60;
    static constexpr float kTapHeight = 22;
    static constexpr float kTapRate = 4;
    static constexpr float kHandFollow = 14;
    // The hand's turn (degrees) when it points up and to the left.
    static constexpr float kHandAngle = 135;
    // World targets are aimed a little above the point.
    static constexpr float kWorldLift = 0.4f;

    // --- Authored parts (set by the builder before Awake) -----------------
    engine::CanvasGroup* group = nullptr;
    engine::RectTransform* panel = nullptr;
    engine::TextLabel* label = nullptr;
    engine::TextLabel* subLabel = nullptr;
    engine::RectTransform* hand = nullptr;  // may be absent
    engine::Canvas* canvas = nullptr;       // may be absent
    // Opacity of the instruction panel alone (may be absent): outside a
    // forced step the panel steps aside while a popup is open, so it never
    // lies over the popup's title or tabs.
    engine::CanvasGroup* panelGroup = nullptr;
    int32_t forcedSortingOrder = 31;
    // The UI hub (feedback layer, modal rule); the scene's when not set.
    UIManager* ui = nullptr;

    // --- State -----------------------------------------------------------------
    bool Visible() const { return visible_; }
    bool Forced() const { return forced_; }
    bool PanelAtBottom() const { return panelAtBottom_; }
    glm::vec2 HandTarget() const { return handTarget_; }
    // The director wants the hand.
    bool HandVisible() const { return handVisible_; }
    // The hand is drawn this frame (wanted, and not hidden by modal UI).
    bool HandShown() const;
    // The hand points down from above its target, because from below it
    // would lie over the instruction panel.
    bool HandFlipped() const { return handFlipped_; }
    const std::string& Text() const;
    const std::string& SubText() const;

    // --- Panel -------------------------------------------------------------------
    // Shows the panel (fade and spring in); on a shown panel, a nudge.
    void Show();
    // Hides the panel and deactivates the view, hand included.
    void Hide();
    // Each sets its line only when the text differs.
    void SetText(const std::string& text);
    void SetSubText(const std::string& text);

    // --- Hand ----------------------------------------------------------------------
    // At a UI element; without one the hand is hidden.
    void PointAtUI(engine::RectTransform* target);
    // At a world point; hidden when the point is behind the camera.
    void PointAtWorld(const glm::vec3& world);
    // At a screen point in pixels; unchanged when it cannot be converted.
    void PointAtScreen(glm::vec2 screen);
    // At a point in feedback-layer coordinates.
    void PointAt(glm::vec2 local);
    void HidePointer() { handVisible_ = false; }

    // --- Forced steps ------------------------------------------------------------
    // Enters or leaves a forced step; `hole` is the control's screen
    // rectangle in pixels, or none.
    void SetForced(bool on, std::optional<engine::UIRect> hole);
    // Whether a hole (pixels) grown by the margin overlaps the panel's top
    // placement on a screen of this size; `scale` is the panel's world scale.
    bool HoleUnderTopPanel(const engine::UIRect& hole, glm::vec2 screen, float scale) const;

    void Awake() override;
    void Update() override;

private:
    UIManager* Hub() const;
    engine::RectTransform* Layer() const;
    void MoveHand();
    void CaptureTop();
    // Keeps the panel in its band: at the bottom during a dive (the top
    // belongs to the oxygen readout), hidden under an open popup.
    void Arrange();
    void PlacePanel(bool bottom);
    bool Diving() const;

    bool visible_ = false;
    bool forced_ = false;
    bool panelAtBottom_ = false;
    bool handFlipped_ = false;
    bool topCaptured_ = false;
    glm::vec2 topAnchor_{0.5f, 1.0f};
    glm::vec2 topAnchorMax_{0.5f, 1.0f};
    glm::vec2 topPivot_{0.5f, 1.0f};
    glm::vec2 topPos_{0.0f};
    glm::vec2 handTarget_{0.0f};
    bool handVisible_ = false;
    mutable engine::Weak<UIManager> hub_;
};

}  // namespace game
