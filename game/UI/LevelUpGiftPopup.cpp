/*
 * Prices a level-up gift, shows it and pays it out at one or three times its value. Show stores
 * the priced pack in gift and clears claimed_; the two buttons wired in Awake both end in Claim,
 * which sets claimed_, pays gift times its multiplier and closes. OnClosed sets claimed_ again for
 * closings that skipped Claim, so a new payout needs a new Show.
 */
#include "UI/LevelUpGiftPopup.h"

#include "Ads/AdButton.h"
#include "Ads/AdService.h"
#include "Core/GameManager.h"
#include "Core/NumberFormat.h"
#include "Data/ResourceInfo.h"
#include "UI/GiftPoint.h"
#include "UI/UIKit.h"
#include "UI/UIManager.h"
#include "engine/core/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace game {

void LevelUpGiftPopup::Awake() {
    UIPopup::Awake();
    engine::Weak<LevelUpGiftPopup> self(this);
    if (claimButton)
        claimButton->OnClick().AddListener([self] {
            if (LevelUpGiftPopup* p = self.Get()) p->Claim(1);
        });
    if (tripleButton)
        tripleButton->SetReward([self] {
            if (LevelUpGiftPopup* p = self.Get()) p->Claim(3);
        });
}

std::string LevelUpGiftPopup::RewardText(const Cost& g) {
    std::string out;
    // Parts at 0 are skipped; each one kept ends in three spaces that separate it from the next,
    // and a pack of all zeros gives an empty string.
    for (ResourceType t : ResourceInfo::All)
        if (g[t] > 0) out += "<sprite name=\"" + ResourceInfo::Key(t) + "\">" + NumberFormat::Short(g[t]) + "   ";
    return out;
}

void LevelUpGiftPopup::Show(int level) {
    GameManager* hub = GameManager::I();
    // For level 5 the base is 400 wood, 200 scrap, 150 food and 75 gold; without a manager that
    // base is the gift, unscaled.
    const Cost base = kPerLevel * static_cast<double>(level);
    gift = hub ? hub->SupplyPack(base) : base;
    claimed_ = false;
    if (titleText) titleText->SetText(engine::Format(kTitle, level));
    if (rewardText) rewardText->SetText(RewardText(gift));
    Open();
}

void LevelUpGiftPopup::Claim(int mul) {
    // Only the open gift pays, and only once: the buttons stay live for the
    // length of the close animation.
    if (claimed_ || !IsOpen()) return;
    // Set before the pack is granted, so a second call, even one arriving during the grant, stops
    // at the check above.
    claimed_ = true;
    GameManager* hub = GameManager::I();
    if (hub) {
        // The multiplier applies to the pack already priced by Show: 400 wood claimed at 3 pays
        // 1200.
        hub->GrantPack(gift * static_cast<double>(mul), GiftPoint::At());
        if (mul > 1 && hub->UI()) hub->UI()->ShowToast(engine::Format(kTripleToast, mul), 2.0f);
    }
    Close();
}

void LevelUpGiftPopup::OnClosed() {
    claimed_ = true;
    if (AdService* ads = AdService::I()) ads->TryInterstitial("levelup_gift");
}

LevelUpGiftPopup* LevelUpGiftPopup::CreateDefault(engine::GameObject& layer) {
    using engine::TextAnchor;
    UIKit::Shell s = UIKit::PopupShell(layer, "LevelUpGift", {860, 560});
    auto* p = s.root->AddComponent<LevelUpGiftPopup>();
    p->group = s.group;
    p->window = s.window;
    p->titleText = s.title;
    engine::GameObject& win = s.window->gameObject();

    engine::Image* disc = UIKit::Panel(win, "ChestBack", {1, 0.9f, 0.6f, 1}, 1000);
    disc->Rect()->Place({0.5f, 1}, {0, -100}, {150, 150});
    UIKit::Icon(disc->gameObject(), "Chest", "chest", 110);

    engine::Image* inset = UIKit::Panel(win, "RewardCard", {0.93f, 0.89f, 0.8f, 1}, 24);
    inset->Rect()->Place({0.5f, 1}, {0, -268}, {740, 96});
    p->rewardText = UIKit::Label(inset->gameObject(), "Reward", "", 38, UIKit::InkColor(), TextAnchor::MiddleCenter, true);
    // RewardText writes sprite tags, which need rich text to appear as icons.
    p->rewardText->SetRichText(true);
    p->rewardText->Rect()->Stretch(16, 0, 16, 0);

    p->claimButton = UIKit::TextButton(win, "Claim", "领取", UIKit::Blue());
    p->claimButton->gameObject().GetComponent<engine::RectTransform>()->Place({0.5f, 0}, {-190, 40}, {320, 104});
    engine::Button* triple = UIKit::TextButton(win, "Triple", "看广告 3 倍领取", UIKit::Green());
    triple->gameObject().GetComponent<engine::RectTransform>()->Place({0.5f, 0}, {190, 40}, {320, 104});
    p->tripleButton = triple->gameObject().AddComponent<AdButton>();
    p->tripleButton->placement = AdPlacement::LevelUpGift;
    if (auto* l = triple->transform().Find("Label"))
        p->tripleButton->label = engine::Weak<engine::TextLabel>(l->gameObject().GetComponent<engine::TextLabel>());
    return p;
}

}  // namespace game
