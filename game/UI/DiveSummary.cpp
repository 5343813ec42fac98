/*
 * Reports what a dive brought in and offers to pay it a second time. Show turns the gains into
 * text, keeps a copy in lastGained_ and opens the popup. The ad button's reward later runs
 * GrantDouble, which pays from that copy and then empties it, so Show must come first for anything
 * to be paid.
 */
#include "UI/DiveSummary.h"

#include "Ads/AdButton.h"
#include "Ads/AdService.h"
#include "Core/GameManager.h"
#include "Core/NumberFormat.h"
#include "Data/ResourceInfo.h"
#include "UI/UIKit.h"
#include "UI/UILinks.h"
#include "UI/UIManager.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace game {

std::string DiveSummaryPopup::RewardText(const Cost& gained) {
    std::string lines;
    for (ResourceType t : ResourceInfo::All) {
        // Resources without a gain get no line; if that leaves no lines at all, kNothing is
        // returned.
        if (!(gained[t] > 0)) continue;
        lines += ResourceInfo::IconTag(t) + " " + ResourceInfo::Name(t) + " +" + NumberFormat::Short(gained[t]) + "\n";
    }
    return lines.empty() ? std::string(kNothing) : lines;
}

std::string DiveSummaryPopup::StatsText(int items, int relics) {
    std::string s = engine::Format(kItems, items);
    if (relics > 0) s += engine::Format(kRelics, relics);
    return s;
}

void DiveSummaryPopup::Awake() {
    UIPopup::Awake();
    if (okButton) okButton->OnClick().AddListener([this] { Close(); });
    // The payout is handed over as the ad button's reward and not tied to a click here, so
    // AdButton decides when it runs.
    if (doubleButton) doubleButton->SetReward([this] { GrantDouble(); });
}

void DiveSummaryPopup::Show(const Cost& gained, int items, int relics) {
    if (rewardText) rewardText->SetText(RewardText(gained));
    if (statsText) statsText->SetText(StatsText(items, relics));
    // Kept because the reward may come well after this call has returned.
    lastGained_ = gained;
    // Set on each Show, since GrantDouble hides the button and the same popup can be shown again.
    if (doubleButton) doubleButton->gameObject().SetActive(!gained.IsZero());
    Open();
}

void DiveSummaryPopup::GrantDouble() {
    GameManager* hub = GameManager::I();
    // A payout needs a loaded save and unspent gains; a second call finds lastGained_ at zero and
    // grants nothing.
    if (hub && hub->HasSave() && !lastGained_.IsZero()) {
        const glm::vec3 at = UILinks::Get<glm::vec3>(UILinks::I().heroPosition, glm::vec3(0.0f));
        // The pack is granted 2 units above the hero's position, with the origin as the fallback
        // position.
        hub->GrantPack(lastGained_, at + glm::vec3(0, 2, 0));
        if (UIManager* ui = hub->UI()) ui->ShowToast(kDoubled, 2);
    }
    // Paid once: the offer hides and the kept gains are spent.
    lastGained_ = Cost{};
    if (doubleButton) doubleButton->gameObject().SetActive(false);
}

void DiveSummaryPopup::OnClosed() {
    if (AdService* ads = AdService::I()) ads->TryInterstitial("dive_summary");
}

DiveSummaryPopup* DiveSummaryPopup::CreateDefault(engine::GameObject& layer) {
    using engine::TextAnchor;
    UIKit::Shell s = UIKit::PopupShell(layer, "DiveSummary", {820, 600});
    auto* p = s.root->AddComponent<DiveSummaryPopup>();
    // The shell has already built the fade group and window; the popup has to be given both.
    p->group = s.group;
    p->window = s.window;
    s.title->SetText(kTitle);
    engine::GameObject& win = s.window->gameObject();

    engine::Image* inset = UIKit::Panel(win, "RewardCard", {0.86f, 0.93f, 0.98f, 1}, 24);
    inset->Rect()->Place({0.5f, 1}, {0, -110}, {640, 250});
    p->rewardText = UIKit::Label(inset->gameObject(), "Reward", "", 38, UIKit::InkColor(), TextAnchor::MiddleCenter, true);
    p->rewardText->SetRichText(true);
    p->rewardText->Rect()->Stretch(20, 16, 20, 16);
    p->statsText = UIKit::Label(win, "Stats", "", 30, UIKit::SoftInkColor(), TextAnchor::MiddleCenter);
    p->statsText->SetRichText(true);
    p->statsText->Rect()->Place({0.5f, 0}, {0, 160}, {720, 44});

    p->okButton = UIKit::TextButton(win, "Ok", "好的", UIKit::Blue());
    p->okButton->gameObject().GetComponent<engine::RectTransform>()->Place({0.5f, 0}, {-190, 40}, {320, 100});
    engine::Button* dbl = UIKit::TextButton(win, "Double", kDouble, UIKit::Green());
    dbl->gameObject().GetComponent<engine::RectTransform>()->Place({0.5f, 0}, {190, 40}, {320, 100});
    p->doubleButton = dbl->gameObject().AddComponent<AdButton>();
    p->doubleButton->placement = AdPlacement::DiveDouble;
    // The caption is found by child name and held weakly, so the ad button does not keep it alive.
    if (auto* l = dbl->transform().Find("Label"))
        p->doubleButton->label = engine::Weak<engine::TextLabel>(l->gameObject().GetComponent<engine::TextLabel>());
    return p;
}

}  // namespace game
