#pragma once
// FishEscapedPopup: the fish got away — why (the line snapped or went
// slack), continue, and for fish better than Common a reward offer that
// lands it after all. Exempt from the back key.

#include "UI/UIPopup.h"

namespace engine {
class Button;
class GameObject;
class TextLabel;
}  // namespace engine

namespace game {

class AdButton;
class FishDefinition;

class FishEscapedPopup : public UIPopup {
public:
    static constexpr const char* kTitleLoose = "鱼脱钩了！";
    static constexpr const char* kTitleSnap = "线断了！";
    static constexpr const char* kRescueLabel = "挽回这条鱼";

    engine::TextLabel* titleText = nullptr;
    engine::TextLabel* bodyText = nullptr;
    AdButton* rescueAd = nullptr;
    engine::Button* continueButton = nullptr;

    static FishEscapedPopup* CreateDefault(engine::GameObject& layer);

    void Awake() override;
    bool ClosesOnBack() const override { return false; }

    // The weight is not shown.
    void Show(const FishDefinition* fish, float weight, bool shookLoose);
    void ContinueFishing();
    void Rescue();
};

}  // namespace game
