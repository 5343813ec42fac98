#pragma once
// LevelUpGiftPopup: the supply pack offered a moment after each raft
// level-up, claimed at face value or three times over (the reward offer).
//
// The gift of level L is SupplyPack(80 L wood, 40 L scrap, 30 L food,
// 15 L gold): each part times the item-value multiplier, rounded up. A
// second gift that arrives while one is still open replaces it (texts and
// pack) and the popup stays open. Claim pays the pack through the hub's
// GrantPack (icons, chest sound, coins) at the hero, toasts a multiplied
// claim and closes. Only an open gift can be claimed, once: a second press
// during the close animation pays nothing. Closing without a claim (the
// back key) forfeits the gift.
//
// CreateDefault builds the popup as the game draws it, closed, under the
// popup layer.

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

class LevelUpGiftPopup : public UIPopup {
public:
    // Texts.
    static constexpr const char* kTitle = "Lv.{0} 升级礼包";
    static constexpr const char* kTripleToast = "升级礼包 x{0}！";
    // The base pack per raft level (wood, scrap, food, gold).
    static constexpr Cost kPerLevel{80, 40, 30, 15};

    // --- Authored parts ----------------------------------------------------
    engine::TextLabel* titleText = nullptr;
    engine::TextLabel* rewardText = nullptr;  // rich text
    engine::Button* claimButton = nullptr;
    AdButton* tripleButton = nullptr;
    // The pack at face value, from the last Show.
    Cost gift;

    // --- Use ---------------------------------------------------------------
    // Prices the gift of raft level `level` (1-based), writes the texts and opens.
    void Show(int level);
    // Pays gift × mul while the gift is open and unclaimed.
    void Claim(int mul);
    // The one-line reward: `<sprite name="wood">400   ` per part above 0.
    static std::string RewardText(const Cost& gift);

    // The popup as the game draws it, closed, under `layer`.
    static LevelUpGiftPopup* CreateDefault(engine::GameObject& layer);

    // --- Component phases ----------------------------------------------------
    // The popup's set-up, then the claim button pays 1× and the offer 3×.
    void Awake() override;

protected:
    // Asks for an interstitial ("levelup_gift"), which shows nothing in this build.
    void OnClosed() override;

private:
    bool claimed_ = true;
};

}  // namespace game
