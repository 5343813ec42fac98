#pragma once
// DiveSummaryPopup: the end-of-dive summary — one line per resource gained
// during the dive (loot and production alike), the pieces and relic chests
// picked up, OK, and a reward offer that pays the same gains once more.
// The offer shows only when something was gained; closing the popup asks
// for an interstitial ("dive_summary").
//
// CreateDefault builds the popup as the game draws it, closed, under the
// popups layer.

#include <string>

#include "Core/Cost.h"
#include "UI/UIPopup.h"

namespace engine {
class Button;
class GameObject;
class TextLabel;
}  // namespace engine

namespace game {

class AdButton;

class DiveSummaryPopup : public UIPopup {
public:
    static constexpr const char* kTitle = "潜水收获";
    static constexpr const char* kNothing = "这次空手而归…";
    static constexpr const char* kItems = "打捞宝物 {0} 件";
    static constexpr const char* kRelics = "    <color=#FFD54A>宝箱 {0} 个</color>";
    static constexpr const char* kDoubled = "潜水收获翻倍！";
    static constexpr const char* kDouble = "看广告 收获翻倍";

    // --- Authored references ---------------------------------------------------
    engine::TextLabel* rewardText = nullptr;
    engine::TextLabel* statsText = nullptr;
    engine::Button* okButton = nullptr;
    AdButton* doubleButton = nullptr;

    // The texts for a dive's results (also used by Show).
    static std::string RewardText(const Cost& gained);
    static std::string StatsText(int items, int relics);

    const Cost& LastGained() const { return lastGained_; }
    // Fills the texts, shows the offer when something was gained, opens.
    void Show(const Cost& gained, int items, int relics);
    // The offer's reward: the same gains once more, then the offer hides.
    void GrantDouble();

    static DiveSummaryPopup* CreateDefault(engine::GameObject& layer);

    void Awake() override;

protected:
    void OnClosed() override;

private:
    Cost lastGained_;
};

}  // namespace game
