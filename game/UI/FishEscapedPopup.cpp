/*
 * Tells the player why a fish was lost and passes the choice on to the fishing controller. Show
 * picks the wording and decides whether the reward button is visible, but keeps nothing about the
 * fish. ContinueFishing and Rescue therefore just close the popup and call the controller, which
 * has to know the escaped fish itself. Awake connects both buttons, so their pointers must be set
 * before it runs.
 */
#include "UI/FishEscapedPopup.h"

#include "Ads/AdButton.h"
#include "Core/GameManager.h"
#include "Data/FishDefinition.h"
#include "Data/QualityInfo.h"
#include "Fishing/FishingController.h"
#include "UI/UIKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace game {

namespace {

// Looked up on each use instead of being stored; null while there is no game manager.
FishingController* Fishing() {
    GameManager* gm = GameManager::I();
    return gm ? gm->Fishing() : nullptr;
}

}  // namespace

FishEscapedPopup* FishEscapedPopup::CreateDefault(engine::GameObject& layer) {
    UIKit::Shell s = UIKit::PopupShell(layer, "FishEscaped", {760, 520});
    auto* p = s.root->AddComponent<FishEscapedPopup>();
    p->group = s.group;
    p->window = s.window;
    p->titleText = s.title;
    engine::GameObject& win = s.window->gameObject();
    p->bodyText = UIKit::Label(win, "Body", "", 32, UIKit::InkColor(), engine::TextAnchor::MiddleCenter);
    p->bodyText->SetWrap(true);
    p->bodyText->Rect()->Place({0.5f, 0.5f}, {0, 50}, {660, 170});
    engine::Button* rescue = UIKit::TextButton(win, "Rescue", kRescueLabel, UIKit::Orange());
    // The two buttons sit 170 to either side of the centre and are 300 wide, which leaves 40
    // between them.
    rescue->gameObject().GetComponent<engine::RectTransform>()->Place({0.5f, 0}, {-170, 40}, {300, 96});
    p->rescueAd = rescue->gameObject().AddComponent<AdButton>();
    p->rescueAd->placement = AdPlacement::FishRescue;
    if (auto* l = rescue->transform().Find("Label"))
        p->rescueAd->label = engine::Weak<engine::TextLabel>(l->gameObject().GetComponent<engine::TextLabel>());
    p->continueButton = UIKit::TextButton(win, "Continue", "继续钓鱼", UIKit::Blue());
    p->continueButton->gameObject().GetComponent<engine::RectTransform>()->Place({0.5f, 0}, {170, 40}, {300, 96});
    return p;
}

void FishEscapedPopup::Awake() {
    UIPopup::Awake();
    engine::Weak<FishEscapedPopup> self(this);
    if (continueButton)
        continueButton->OnClick().AddListener([self] {
            if (FishEscapedPopup* p = self.Get()) p->ContinueFishing();
        });
    // The reward is set once and names no fish, so the same callback serves each later Show.
    if (rescueAd)
        rescueAd->SetReward(
            [self] {
                if (FishEscapedPopup* p = self.Get()) p->Rescue();
            },
            std::string(kRescueLabel));
}

void FishEscapedPopup::Show(const FishDefinition* fish, float /*weight*/, bool shookLoose) {
    if (titleText) titleText->SetText(shookLoose ? kTitleLoose : kTitleSnap);
    // Yields the quality's name in its colour, not the species. Without a fish it is empty and the
    // sentences below still read correctly.
    const std::string q = fish ? QualityInfo::Rich(fish->quality, QualityInfo::Name(fish->quality)) : "";
    if (bodyText)
        bodyText->SetText(shookLoose ? "线太松，一条" + q + "的鱼甩掉了鱼钩……\n<size=85%>遛鱼时保持一点张力</size>"
                                     : "张力太大，一条" + q + "的大鱼挣断了鱼线！\n<size=85%>张力条变红时要松开收线</size>");
    // Set on each Show, because the popup is reused: a Common fish hides the offer and a better
    // one must bring it back. A null fish hides it too.
    if (rescueAd) rescueAd->gameObject().SetActive(fish && fish->quality > ItemQuality::Common);
    Open();
}

// The popup closes even when there is no controller to resume, so the player is not left stuck
// behind it.
void FishEscapedPopup::ContinueFishing() {
    Close();
    if (FishingController* f = Fishing()) f->Continue();
}

// Runs as the reward callback. RescueEscaped takes no argument, so it acts on the controller's own
// record of the escape.
void FishEscapedPopup::Rescue() {
    Close();
    if (FishingController* f = Fishing()) f->RescueEscaped();
}

}  // namespace game
