/*
 * Presents one catch and settles it through the FishingController reached from GameManager.
 * CreateDefault builds and assigns the widgets, Awake wires the buttons and the reward, and Show
 * loads a catch and opens the window. Double only raises a flag and updates the look; Finish later
 * turns that flag into a number of copies. The same popup object serves one catch after another,
 * so whatever Double changes has to be put back by Show.
 */
#include "UI/CatchPopup.h"

#include <algorithm>

#include "Ads/AdButton.h"
#include "Audio/AudioManager.h"
#include "Core/GameManager.h"
#include "Core/Inventory.h"
#include "Core/NumberFormat.h"
#include "Data/FishDefinition.h"
#include "Data/QualityInfo.h"
#include "Fishing/FishingController.h"
#include "UI/UIKit.h"
#include "Util/Tween.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace game {

namespace {

FishingController* Fishing() {
    GameManager* gm = GameManager::I();
    return gm ? gm->Fishing() : nullptr;
}

// Takes a function that picks the clip, not the clip itself, so the sound library is not touched
// until the manager is known to exist. Without a manager, an audio manager or a clip it stays
// silent.
void Sound(const engine::AudioClipPtr& (*pick)(const SoundLibrary&), float volume) {
    GameManager* gm = GameManager::I();
    if (gm && gm->Audio() && pick(gm->Sounds())) gm->Audio()->Play(pick(gm->Sounds()), volume, 0.05f);
}

const engine::AudioClipPtr& Coin(const SoundLibrary& s) { return s.coin; }

}  // namespace

CatchPopup* CatchPopup::CreateDefault(engine::GameObject& layer) {
    UIKit::Shell s = UIKit::PopupShell(layer, "CatchPopup", {760, 900});
    auto* p = s.root->AddComponent<CatchPopup>();
    p->group = s.group;
    p->window = s.window;
    s.title->SetText("钓到鱼了！");
    engine::GameObject& win = s.window->gameObject();
    UIKit::EnsureSprites();
    // The offset of -245 is the frame's -130 less half its height of 230, which puts the rays
    // around the frame's middle; move the two together.
    p->rays = UIKit::Icon(win, "Rays", "ui/rays", 420, {0.5f, 1}, {0, -245});
    p->frame = UIKit::Panel(win, "Frame", UIKit::Grey(), 40);
    p->frame->Rect()->Place({0.5f, 1}, {0, -130}, {230, 230});
    p->icon = UIKit::Icon(p->frame->gameObject(), "Icon", "fish", 180);
    p->qualityText = UIKit::Label(win, "Quality", "", 30, UIKit::InkColor(), engine::TextAnchor::MiddleCenter, true);
    p->qualityText->Rect()->Place({0.5f, 1}, {0, -375}, {600, 44});
    p->nameText = UIKit::Label(win, "Name", "", 44, UIKit::InkColor(), engine::TextAnchor::MiddleCenter, true);
    p->nameText->Rect()->Place({0.5f, 1}, {0, -420}, {640, 56});
    p->weightText = UIKit::Label(win, "Weight", "", 34, UIKit::SoftInkColor(), engine::TextAnchor::MiddleCenter);
    p->weightText->Rect()->Place({0.5f, 1}, {0, -480}, {600, 46});
    p->descText = UIKit::Label(win, "Desc", "", 26, UIKit::SoftInkColor(), engine::TextAnchor::MiddleCenter);
    p->descText->SetWrap(true);
    p->descText->Rect()->Place({0.5f, 1}, {0, -532}, {640, 96});
    p->recordBadge = UIKit::Badge(p->frame->gameObject(), "新纪录", 110);
    p->keepButton = UIKit::TextButton(win, "Keep", "放进仓库", UIKit::Blue());
    p->keepButton->gameObject().GetComponent<engine::RectTransform>()->Place({0.5f, 0}, {-175, 150}, {320, 96});
    p->sellButton = UIKit::TextButton(win, "Sell", "", UIKit::Green());
    p->sellButton->gameObject().GetComponent<engine::RectTransform>()->Place({0.5f, 0}, {175, 150}, {320, 96});
    // The caption is looked up by the child name "Label". If no such child is found, sellText
    // stays null and Show leaves out the price.
    if (auto* l = p->sellButton->transform().Find("Label")) p->sellText = l->gameObject().GetComponent<engine::TextLabel>();
    engine::Button* dbl = UIKit::TextButton(win, "Double", kDoubleLabel, UIKit::Orange());
    dbl->gameObject().GetComponent<engine::RectTransform>()->Place({0.5f, 0}, {0, 40}, {420, 90});
    p->doubleAd = dbl->gameObject().AddComponent<AdButton>();
    p->doubleAd->placement = AdPlacement::FishDouble;
    if (auto* l = dbl->transform().Find("Label"))
        p->doubleAd->label = engine::Weak<engine::TextLabel>(l->gameObject().GetComponent<engine::TextLabel>());
    return p;
}

void CatchPopup::Awake() {
    UIPopup::Awake();
    // The listeners hold a weak handle, so a click or a reward that arrives after the popup is
    // gone does nothing. Buttons have to be assigned before this runs, because a null one is
    // skipped here.
    engine::Weak<CatchPopup> self(this);
    if (keepButton)
        keepButton->OnClick().AddListener([self] {
            if (CatchPopup* p = self.Get()) p->Finish(false);
        });
    if (sellButton)
        sellButton->OnClick().AddListener([self] {
            if (CatchPopup* p = self.Get()) p->Finish(true);
        });
    if (doubleAd)
        doubleAd->SetReward(
            [self] {
                if (CatchPopup* p = self.Get()) p->Double();
            },
            std::string(kDoubleLabel));
}

void CatchPopup::Show(const FishDefinition* fish, float weight, bool record) {
    if (!fish) return;
    // Clears the doubling of the previous catch, which would otherwise make Finish store two
    // copies of this one.
    doubled_ = false;
    const glm::vec4 color = QualityInfo::Color(fish->quality);
    if (frame) frame->SetColor(color);
    // Better fish get denser rays: a quality value of 0 gives an alpha of 0.35 and a value of 2
    // gives 0.65.
    if (rays) rays->SetColor({color.r, color.g, color.b, 0.35f + 0.15f * static_cast<float>(fish->quality)});
    if (icon && !fish->icon.empty()) icon->SetSprite(fish->icon);
    if (qualityText) qualityText->SetText(QualityInfo::Rich(fish->quality, QualityInfo::Name(fish->quality)));
    if (nameText) nameText->SetText(fish->displayName);
    if (weightText) weightText->SetText(engine::Format("{0:0.00} kg", weight));
    if (descText) descText->SetText(fish->description);
    if (recordBadge) recordBadge->SetActive(record);
    FishingController* f = Fishing();
    // Without a fishing controller the price is worked out with a bonus of 0.
    const double price = Inventory::FishPrice(fish, weight, f ? f->PriceBonus() : 0.0f);
    if (sellText) sellText->SetText("卖给老莫 <sprite name=\"gold\">" + NumberFormat::Short(price));
    // Double hides the offer, so each new catch has to bring it back.
    if (doubleAd) doubleAd->gameObject().SetActive(true);
    Open();
    if (icon) Tween::Scale(&icon->transform(), glm::vec3(0.3f), glm::vec3(1), 0.6f, Ease::OutElastic, {}, 0.0f, true);
}

void CatchPopup::Update() {
    // Turns the rays 25 degrees per second of unscaled time, a full circle in 14.4 s, so they keep
    // moving when game time is slowed or stopped.
    if (rays && IsOpen())
        rays->transform().SetLocalRotation(rays->transform().LocalRotation() *
                                           glm::angleAxis(glm::radians(25.0f * engine::Time::UnscaledDeltaTime()),
                                                          glm::vec3(0, 0, 1)));
}

// Stores nothing yet: the flag waits until Finish passes the number of copies. Hiding the offer
// also keeps another tap from appending the suffix a second time.
void CatchPopup::Double() {
    doubled_ = true;
    if (doubleAd) doubleAd->gameObject().SetActive(false);
    if (weightText) weightText->SetText(weightText->Text() + kDoubledSuffix);
    Sound(&Coin, 1);
}

// Settles first, then closes, then lets the controller go on. Without a controller nothing is
// stored and the popup just closes.
void CatchPopup::Finish(bool sell) {
    FishingController* f = Fishing();
    // The coin sounds only for a sale that was paid.
    const bool settled = f && f->StoreCatch(sell, doubled_ ? 2 : 1);
    if (sell && settled) Sound(&Coin, 1);
    Close();
    // Runs whatever StoreCatch returned, so a refused sale or store does not hold up fishing.
    if (f) f->Continue();
}

}  // namespace game
