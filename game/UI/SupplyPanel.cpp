/*
 * Sells nothing for currency: each of four buttons runs a reward callback once its offer is
 * fulfilled, paying a resource pack or starting the production boost. Awake wires the callbacks,
 * the static Claim methods pay through the GameManager, and Refresh writes the same freshly priced
 * amounts into the labels. No price is cached, so labels and payouts both follow the hub.
 * CreateDefault builds the cards from one table and stores the resulting buttons and labels in the
 * panel's fields.
 */
#include "UI/SupplyPanel.h"

#include <algorithm>
#include <cmath>

#include "Ads/AdButton.h"
#include "Core/GameManager.h"
#include "Core/NumberFormat.h"
#include "UI/GiftPoint.h"
#include "UI/UIKit.h"
#include "UI/UIManager.h"
#include "UI/UISound.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIBuild.h"

namespace game {

namespace {

// Scales a base pack through the hub. Without a hub the base amounts come back unchanged, so the
// labels still have something to show.
Cost Priced(const Cost& base) {
    GameManager* hub = GameManager::I();
    return hub ? hub->SupplyPack(base) : base;
}

}  // namespace

Cost SupplyPanel::Wood() { return Priced(kWoodBase); }
Cost SupplyPanel::Scrap() { return Priced(kScrapBase); }
Cost SupplyPanel::Gold() { return Priced(kGoldBase); }

void SupplyPanel::Awake() {
    UIPopup::Awake();
    // The listeners hold a weak reference, so one that fires after the panel is destroyed finds
    // null and does nothing.
    engine::Weak<SupplyPanel> self(this);
    if (closeButton)
        closeButton->OnClick().AddListener([self] {
            if (SupplyPanel* p = self.Get()) p->Close();
        });
    // Each pack is priced when it is paid, not when the panel was drawn.
    if (woodButton) woodButton->SetReward([] { ClaimPack(Wood()); });
    // The pack rewards capture nothing: ClaimPack is static, so a claim pays even if the panel has
    // gone by then.
    if (scrapButton) scrapButton->SetReward([] { ClaimPack(Scrap()); });
    if (goldButton) goldButton->SetReward([] { ClaimPack(Gold()); });
    if (boostButton)
        boostButton->SetReward([self] {
            // The claim comes first and does not depend on the panel. The redraw after it shows
            // the countdown at once instead of at the next refresh frame.
            ClaimBoost();
            if (SupplyPanel* p = self.Get()) p->Refresh();
        });
}

void SupplyPanel::ClaimPack(const Cost& pack) {
    if (GameManager* hub = GameManager::I()) hub->GrantPack(pack, GiftPoint::At());
}

void SupplyPanel::ClaimBoost() {
    // Without a hub there is no boost to start, so the sound and toast are skipped too. A missing
    // UI drops only the toast.
    GameManager* hub = GameManager::I();
    if (!hub) return;
    hub->StartBoost(kBoostSeconds);
    UISound::Play("upgrade", 1.0f, 0.05f);
    if (hub->UI()) hub->UI()->ShowToast(kBoostToast, 2.5f);
}

// Rounds down to whole seconds: 125.9 left gives 2 minutes and 5 seconds, shown as 2:05. A
// negative remainder counts as zero, and remaining is ignored while inactive.
std::string SupplyPanel::BoostText(bool active, float remaining) {
    if (!active) return kBoostIdle;
    const float left = std::max(0.0f, remaining);
    const int minutes = static_cast<int>(std::floor(left / 60.0f));
    const int seconds = static_cast<int>(std::floor(std::fmod(left, 60.0f)));
    return engine::Format(kBoostRunning, minutes, seconds);
}

void SupplyPanel::Refresh() {
    // All three packs are priced together, before any label is touched. The wood pack is the one
    // that pays two resources, so its label carries two icons.
    const Cost wood = Wood(), scrap = Scrap(), gold = Gold();
    if (woodText)
        woodText->SetText("<sprite name=\"wood\">" + NumberFormat::Short(wood.wood) + "  <sprite name=\"food\">" +
                          NumberFormat::Short(wood.food));
    if (scrapText) scrapText->SetText("<sprite name=\"scrap\">" + NumberFormat::Short(scrap.scrap));
    if (goldText) goldText->SetText("<sprite name=\"gold\">" + NumberFormat::Short(gold.gold));
    if (boostText) {
        // With no hub the label falls back to the idle description.
        GameManager* hub = GameManager::I();
        boostText->SetText(BoostText(hub && hub->BoostActive(), hub ? hub->BoostRemaining() : 0));
    }
}

void SupplyPanel::Update() {
    // At 60 frames a second this redraws four times a second, often enough for a countdown in
    // whole seconds.
    if (IsOpen() && engine::Time::FrameCount() % kRefreshEvery == 0) Refresh();
}

SupplyPanel* SupplyPanel::CreateDefault(engine::GameObject& layer) {
    using engine::TextAnchor;
    UIKit::Shell s = UIKit::PopupShell(layer, "SupplyPanel", {1380, 640});
    // Awake wires only the parts that are set, so the fields below must be filled before it runs.
    auto* p = s.root->AddComponent<SupplyPanel>();
    p->group = s.group;
    p->window = s.window;
    s.title->SetText(kTitle);
    engine::GameObject& win = s.window->gameObject();

    // Four offer cards side by side: icon, name, what it pays, its button.
    struct Offer {
        const char* name;
        const char* title;
        const char* icon;
        glm::vec4 plate;
        const char* cta;
        AdPlacement placement;
        float cooldown;
        // Addresses of the panel's own fields; the loop writes each new button and label straight
        // through them, so a row must point at the matching pair.
        AdButton** button;
        engine::TextLabel** text;
    };
    const Offer offers[] = {
        {"Wood", "木材补给", "wood", {0.95f, 0.84f, 0.62f, 1}, "看广告领取", AdPlacement::SupplyWood, kPackCooldown,
         &p->woodButton, &p->woodText},
        {"Scrap", "废料补给", "scrap", {0.82f, 0.86f, 0.9f, 1}, "看广告领取", AdPlacement::SupplyScrap, kPackCooldown,
         &p->scrapButton, &p->scrapText},
        {"Gold", "金币补给", "gold", {1.0f, 0.9f, 0.55f, 1}, "看广告领取", AdPlacement::SupplyGold, kPackCooldown,
         &p->goldButton, &p->goldText},
        {"Boost", "双倍产量", "clock", {0.75f, 0.9f, 0.72f, 1}, "看广告开启", AdPlacement::ProductionBoost,
         kBoostCooldown, &p->boostButton, &p->boostText},
    };
    const float cardW = 300, cardH = 440, gap = 20;
    // Centre of the first card, measured from the window's middle. The row is 4 * 300 + 3 * 20 =
    // 1260 wide, so this is -630 + 150 = -480 and the cards sit at -480, -160, 160 and 480.
    const float left = -(4 * cardW + 3 * gap) / 2 + cardW / 2;
    for (int i = 0; i < 4; ++i) {
        const Offer& o = offers[i];
        engine::Image* card = UIKit::Panel(win, o.name, {1, 1, 1, 0.85f}, 26);
        card->Rect()->Place({0.5f, 0}, {left + i * (cardW + gap), 40}, {cardW, cardH});
        engine::GameObject& c = card->gameObject();
        engine::Image* plate = UIKit::Panel(c, "IconPlate", o.plate, 1000);
        plate->Rect()->Place({0.5f, 1}, {0, -22}, {120, 120});
        UIKit::Icon(plate->gameObject(), "Icon", o.icon, 84);
        engine::TextLabel* title = UIKit::Label(c, "Title", o.title, 34, UIKit::InkColor(), TextAnchor::MiddleCenter, true);
        title->Rect()->Place({0.5f, 1}, {0, -152}, {cardW - 24, 48});
        engine::TextLabel* text = UIKit::Label(c, "Reward", "", 30, UIKit::InkColor(), TextAnchor::MiddleCenter, true);
        // Refresh writes sprite tags into these labels, which need rich text to show as icons.
        text->SetRichText(true);
        text->SetWrap(true);
        text->Rect()->Place({0.5f, 1}, {0, -206}, {cardW - 28, 96});
        *o.text = text;
        engine::Button* b = UIKit::TextButton(c, "Offer", o.cta, UIKit::Green());
        b->gameObject().GetComponent<engine::RectTransform>()->Place({0.5f, 0}, {0, 22}, {cardW - 40, 92});
        if (auto* l = b->transform().Find("Label"))
            if (auto* t = l->gameObject().GetComponent<engine::TextLabel>()) t->SetFontSize(32);
        AdButton* ad = b->gameObject().AddComponent<AdButton>();
        ad->placement = o.placement;
        ad->cooldownSeconds = o.cooldown;
        if (auto* l = b->transform().Find("Label"))
            ad->label = engine::Weak<engine::TextLabel>(l->gameObject().GetComponent<engine::TextLabel>());
        *o.button = ad;
    }
    // The boost's idle line is a whole sentence where the packs show short amounts, so it gets
    // smaller type than the 30 set in the loop.
    p->boostText->SetFontSize(26);

    engine::Image* x = engine::UIBuild::CreatePanel(win, "Close", UIKit::Grey(), 1000);
    x->Rect()->Place({1, 1}, {-18, -18}, {64, 64});
    x->SetRaycastTarget(true);
    p->closeButton = x->gameObject().AddComponent<engine::Button>();
    UIKit::Icon(x->gameObject(), "Icon", "close", 34);
    return p;
}

}  // namespace game
