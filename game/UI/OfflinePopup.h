#pragma once
// OfflinePopup: what the raft produced while the game was closed, paid at
// face value (claim button) or three times over (the reward offer).
//
// Show keeps the hub's claim callback and lists the reward, one line per
// resource with a positive amount, in ResourceInfo::All order. The first
// Claim hands the multiplier to the callback (the hub pays), toasts a
// multiplied claim, plays the chest sound, bursts coins at the hero and
// closes; the callback is dropped before the close, so a second press
// during the close animation pays nothing. The back key never closes this
// popup: the earnings are always answered by one of its buttons.
//
// CreateDefault builds the popup as the game draws it, closed, under the
// popup layer.

#include <functional>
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

class OfflinePopup : public UIPopup {
public:
    // Texts.
    static constexpr const char* kTitle = "离线收益";
    static constexpr const char* kTripleToast = "离线收益 x{0} 已领取！";
    // Size of the coin burst of a claim.
    static constexpr float kBurstScale = 2.0f;

    // --- Authored parts ----------------------------------------------------
    engine::TextLabel* rewardText = nullptr;  // rich text
    engine::Button* claimButton = nullptr;
    AdButton* tripleButton = nullptr;
    // The hub's payment, called with 1 or 3; set by Show, dropped after use.
    std::function<void(int)> claim;

    // --- Use ---------------------------------------------------------------
    // Keeps onClaim, writes the reward lines and opens.
    void Show(const Cost& reward, std::function<void(int)> onClaim);
    // Pays the reward times mul once; later calls do nothing.
    void Claim(int mul);
    // True while a claim is still owed.
    bool Pending() const { return static_cast<bool>(claim); }
    // The reward lines: `<sprite name="wood"> 木材 +1.2K` and a line break
    // per resource above 0.
    static std::string RewardText(const Cost& reward);
    bool ClosesOnBack() const override { return false; }

    // The popup as the game draws it, closed, under `layer`.
    static OfflinePopup* CreateDefault(engine::GameObject& layer);

    // --- Component phases ----------------------------------------------------
    // The popup's set-up, then the claim button pays 1× and the offer 3×.
    void Awake() override;
};

}  // namespace game
