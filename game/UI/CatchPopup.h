#pragma once
// CatchPopup: the landed fish — its icon, quality, name, weight and story,
// a record badge, and three answers: keep it, sell it to the trader, or
// double it through a reward offer (then keep or sell two).
//
// Keep and sell call FishingController::StoreCatch once with the number of
// copies and then Continue, so the rod is ready again. The popup is exempt
// from the back key: a catch is always answered by a button.

#include "UI/UIPopup.h"

namespace engine {
class Button;
class GameObject;
class Image;
class TextLabel;
}  // namespace engine

namespace game {

class AdButton;
class FishDefinition;

class CatchPopup : public UIPopup {
public:
    static constexpr const char* kDoubleLabel = "双倍渔获";
    static constexpr const char* kDoubledSuffix = "  <color=#FFD54A>×2</color>";

    // --- Widgets (set by CreateDefault) ----------------------------------
    engine::Image* rays = nullptr;
    engine::Image* frame = nullptr;
    engine::Image* icon = nullptr;
    engine::TextLabel* qualityText = nullptr;
    engine::TextLabel* nameText = nullptr;
    engine::TextLabel* weightText = nullptr;
    engine::TextLabel* descText = nullptr;
    engine::GameObject* recordBadge = nullptr;
    engine::Button* keepButton = nullptr;
    engine::Button* sellButton = nullptr;
    engine::TextLabel* sellText = nullptr;
    AdButton* doubleAd = nullptr;

    // Builds the popup under the popup layer.
    static CatchPopup* CreateDefault(engine::GameObject& layer);

    void Awake() override;
    void Update() override;
    bool ClosesOnBack() const override { return false; }

    void Show(const FishDefinition* fish, float weight, bool record);
    // Keep (false) or sell (true), then back to Ready.
    void Finish(bool sell);
    // The double offer's reward.
    void Double();
    bool Doubled() const { return doubled_; }

private:
    bool doubled_ = false;
};

}  // namespace game
