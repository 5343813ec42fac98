#pragma once
// FreeSupplyButton: a bobbing HUD button that turns up every few minutes
// of play for a limited time and, through a reward offer, grants a supply
// pack (300 wood, 150 scrap, 100 food, 30 gold, times the item-value
// multiplier, rounded up).
//
// The timer runs on scaled time and only while gameplay has started, the
// tutorial is done, no dive runs and no cutscene plays; otherwise it is
// frozen. It waits firstDelay seconds, shows the button for visibleFor
// seconds (a countdown on it), hides it for interval seconds, and so on; a
// claim hides it at once and starts the interval. One showing grants at
// most once: a reward that arrives while the button is hidden is ignored.
// Nothing is saved: after a restart the first showing waits firstDelay.
//
// CreateDefault builds the button as the game draws it; the reward offer
// placement is AdPlacement::FreeSupply there.

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
class TextLabel;
}  // namespace engine

namespace game {

class AdButton;

class FreeSupplyButton : public engine::Component {
public:
    // Texts.
    static constexpr const char* kSeconds = "{0}秒";
    static constexpr const char* kGranted = "漂流补给已到账！";
    static constexpr const char* kCaption = "免费补给";

    // --- Authored parts and tuning -------------------------------------------
    AdButton* adButton = nullptr;
    engine::RectTransform* body = nullptr;
    engine::TextLabel* timerText = nullptr;
    // Seconds of eligible play hidden between showings, shown, and before
    // the first showing.
    float interval = 150;
    float visibleFor = 40;
    float firstDelay = 120;

    // --- State -----------------------------------------------------------------
    // Seconds left of the current phase (scaled time).
    float Timer() const { return timer_; }
    bool Visible() const { return visible_; }
    // Whether the timer may run now.
    static bool Eligible();

    // --- Operations -------------------------------------------------------------
    // Shows the button now if it is hidden (the automation runner).
    void ForceShow();
    // The reward: pays the pack at the hero, toasts and hides.
    void Grant();

    // The button as the game draws it, on the right edge of `hud`.
    static FreeSupplyButton* CreateDefault(engine::GameObject& hud);

    // --- Component phases ---------------------------------------------------------
    void Start() override;
    void Update() override;

private:
    void Show();
    void Hide();

    float timer_ = 0;
    bool visible_ = false;
};

}  // namespace game
