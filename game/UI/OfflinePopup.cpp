#include "UI/OfflinePopup.h"

#include "Ads/AdButton.h"
#include "Core/GameManager.h"
#include "Core/NumberFormat.h"
#include "Data/ResourceInfo.h"
#include "FX/FXManager.h"
#include "UI/GiftPoint.h"
#include "UI/UIKit.h"
#include "UI/UIManager.h"
#include "UI/UISound.h"
#include "engine/core/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace game {

namespace {
// Height of one reward line (font size × the default line spacing), canvas units.
constexpr float kLineHeight = 48;
}  // namespace

void OfflinePopup::Awake() {
    UIPopup::Awake();
    engine::Weak<OfflinePopup> self(this);
    if (claimButton)
        claimButton->OnClick().AddListener([self] {
            if (OfflinePopup* p = self.Get()) p->Claim(1);
        });
    if (tripleButton)
        tripleButton->SetReward([self] {
            if (OfflinePopup* p = self.Get()) p->Claim(3);
        });
}

std::string OfflinePopup::RewardText(const Cost& reward) {
    std::string out;
    for (ResourceType t : ResourceInfo::All) {
        const double amount = reward[t];
        if (!(amount > 0)) continue;
        out += "<sprite name=\"" + ResourceInfo::Key(t) + "\"> " + ResourceInfo::Name(t) + " +" +
               NumberFormat::Short(amount) + "\n";
    }
    return out;
}

void OfflinePopup::Show(const Cost& reward, std::function<void(int)> onClaim) {
    claim = std::move(onClaim);
    if (rewardText) rewardText->SetText(RewardText(reward));
    Open();
}

void OfflinePopup::Claim(int mul) {
    if (!claim) return;
    // The callback is taken out first: whatever it does (even reopening
    // this popup with a new reward), this claim is paid exactly once.
    std::function<void(int)> pay = std::move(claim);
    claim = nullptr;
    pay(mul);
    GameManager* hub = GameManager::I();
    if (mul > 1 && hub && hub->UI()) hub->UI()->ShowToast(engine::Format(kTripleToast, mul), 2.0f);
    UISound::Play("chestOpen", 1.0f, 0.05f);
    if (hub)
        if (FXManager* fx = hub->FX()) fx->Spawn(fx->coinBurst, GiftPoint::At(), kBurstScale);
    Close();
}

OfflinePopup* OfflinePopup::CreateDefault(engine::GameObject& layer) {
    using engine::TextAnchor;
    UIKit::Shell s = UIKit::PopupShell(layer, "OfflinePopup", {860, 600});
    auto* p = s.root->AddComponent<OfflinePopup>();
    p->group = s.group;
    p->window = s.window;
    s.title->SetText(kTitle);
    engine::GameObject& win = s.window->gameObject();

    engine::TextLabel* hint = UIKit::Label(win, "Hint", "你不在的时候，伙伴们一直在木筏上忙碌：", 28,
                                           UIKit::SoftInkColor(), TextAnchor::MiddleCenter);
    hint->Rect()->Place({0.5f, 1}, {0, -100}, {760, 44});

    // The reward lines sit on a soft inset card.
    engine::Image* inset = UIKit::Panel(win, "RewardCard", {0.93f, 0.89f, 0.8f, 1}, 24);
    inset->Rect()->Place({0.5f, 1}, {0, -160}, {640, 250});
    p->rewardText = UIKit::Label(inset->gameObject(), "Reward", "", 40, UIKit::InkColor(), TextAnchor::MiddleCenter, true);
    p->rewardText->SetRichText(true);
    // Every line ends in a break, so the block carries one empty line at its
    // foot; the label reaches one line below the card to keep the visible
    // lines centred on it.
    p->rewardText->Rect()->Stretch(20, -kLineHeight + 16, 20, 16);

    p->claimButton = UIKit::TextButton(win, "Claim", "领取", UIKit::Blue());
    p->claimButton->gameObject().GetComponent<engine::RectTransform>()->Place({0.5f, 0}, {-190, 44}, {320, 104});
    engine::Button* triple = UIKit::TextButton(win, "Triple", "看广告 3 倍领取", UIKit::Green());
    triple->gameObject().GetComponent<engine::RectTransform>()->Place({0.5f, 0}, {190, 44}, {320, 104});
    p->tripleButton = triple->gameObject().AddComponent<AdButton>();
    p->tripleButton->placement = AdPlacement::OfflineTriple;
    if (auto* l = triple->transform().Find("Label"))
        p->tripleButton->label = engine::Weak<engine::TextLabel>(l->gameObject().GetComponent<engine::TextLabel>());
    return p;
}

}  // namespace game
