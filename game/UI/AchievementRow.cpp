/*
 * Presents one achievement as a list row and reports presses on its claim button. The owner calls
 * Bind whenever the data changes; it stores the achievement and the claim callback, then sets each
 * widget for one of three states: in progress, claimable or claimed. The row pays nothing and
 * changes no progress; a press only passes the stored achievement to the callback. The default
 * template builds the widgets that Bind fills, and parts left null are skipped.
 */
#include "UI/AchievementRow.h"

#include <algorithm>
#include <cmath>

#include "Ads/AdButton.h"
#include "Ads/AdPlacement.h"
#include "Core/AchievementManager.h"
#include "Core/NumberFormat.h"
#include "Data/AchCategoryInfo.h"
#include "Data/AchievementDef.h"
#include "UI/ButtonFeedback.h"
#include "UI/UIBar.h"
#include "UI/UIKit.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIBuild.h"

namespace game {

// The listener is added once and reads the stored achievement when pressed, so binding the row
// again needs no new listener.
void AchievementRow::Awake() {
    if (!claimButton) return;
    engine::Weak<AchievementRow> self(this);
    claimButton->OnClick().AddListener([self] {
        if (AchievementRow* r = self.Get()) r->ClaimPressed();
    });
}

// A row that was never bound, or was bound to null, ignores the press.
void AchievementRow::ClaimPressed() {
    if (def_ && onClaim_) onClaim_(def_);
}

// Moves each channel, alpha included, the fraction kDimAmount of the way to kDimTarget. With a
// target of 0.4 and an amount of 0.5, a channel of 0.8 would become 0.6.
glm::vec4 AchievementRow::DimMedal(const glm::vec4& c) { return c + (kDimTarget - c) * kDimAmount; }

// Rows are reused, so every branch must set both outcomes; a widget set only in one state would
// keep the look of the achievement shown before.
void AchievementRow::Bind(const AchievementDef* a, const AchievementManager& m, const engine::Sprite* categoryIcon,
                          ClaimFn claim, ClaimFn claimDouble) {
    // 1.
    def_ = a;
    onClaim_ = std::move(claim);
    // Binding null disarms the claim button through def_ but leaves the widgets as they were.
    if (!a) return;
    const bool done = m.IsDone(a);
    const bool claimed = m.IsClaimed(a);
    // Done stays the test for the medal, icon and progress text, which look alike before and after
    // claiming; claimable drives the buttons.
    const bool claimable = done && !claimed;
    const float progress = m.Progress01(a);

    // 2.
    const glm::vec4 tierColor = AchCategoryInfo::MedalColor(a->tier);
    if (medal) medal->SetColor(done ? tierColor : DimMedal(tierColor));
    // 3.
    if (icon) {
        icon->SetSprite(categoryIcon);
        icon->SetColor({1, 1, 1, done ? 1.0f : kIconDimAlpha});
    }
    if (medalText) medalText->SetText(AchCategoryInfo::Medal(a->tier));
    if (nameText) nameText->SetText(a->name);
    if (descText) descText->SetText(a->description);
    // 4.
    if (bar) bar->SetValue(progress);
    if (progressText) {
        if (done) {
            progressText->SetText(kDone);
        } else {
            // Capped at the target and rounded down, so the count neither passes the goal nor
            // reaches it early: 4.7 of 5 reads 4 / 5.
            const double shown = std::floor(std::min(m.Value(a->stat), a->target));
            progressText->SetText(NumberFormat::Short(shown) + " / " + NumberFormat::Short(a->target));
        }
    }
    // 5.
    if (rewardText) rewardText->SetText(kReward + m.RewardText(a, 1));
    // 6.
    if (background) background->SetColor(claimed ? kClaimedColor : claimable ? kClaimableColor : kProgressColor);
    // 7.
    claimLit_ = claimable;
    if (claimButton) {
        // Once claimed the button disappears and the done mark is shown instead. While in progress
        // it stays visible but cannot be pressed, and serves as a percentage display.
        claimButton->gameObject().SetActive(!claimed);
        claimButton->SetInteractable(claimable);
    }
    if (claimImage) {
        claimImage->SetSprite(claimable ? btnOn : btnOff);
        claimImage->SetColor(claimable ? btnOnColor : btnOffColor);
    }
    // Rounding down keeps an unfinished achievement from reading 100%: a progress of 0.996 gives
    // 99.
    if (claimText)
        claimText->SetText(claimable ? std::string(kClaim)
                                     : engine::Format(kPercent, static_cast<int>(std::floor(progress * 100))));
    // 8.
    if (doneMark) doneMark->SetActive(claimed);
    // 9.
    if (doubleAd) {
        // Doubling is offered only for rewards with at least kDoubleGold gold; other resources do
        // not count towards the limit.
        const bool offer = claimable && a->reward.resources.gold >= kDoubleGold;
        doubleAd->gameObject().SetActive(offer);
        if (offer) {
            // The callback keeps this achievement instead of reading def_, so it still claims the
            // right one if the row has been bound to another by the time it runs.
            const AchievementDef* bound = a;
            doubleAd->SetReward([claimDouble = std::move(claimDouble), bound] {
                if (claimDouble) claimDouble(bound);
            },
                                std::string(kDouble));
        }
    }
}

// The template is made on the first call and lives until the program ends, so the reference may be
// kept. The lambda builds a complete row in the scene it is given, with the parts that only some
// states need hidden until Bind decides.
const engine::Template& AchievementRow::DefaultTemplate() {
    static const engine::Template t("AchievementRow", [](engine::Scene& scene) {
        using engine::TextAnchor;
        engine::GameObject* root = scene.CreateObject("AchievementRow");
        // The row is 1400 wide: text runs from 208 to 760, progress from 780 to 1004, the doubled
        // offer from 1010 to 1174 and the claim button from 1184 to 1380. Widening one part means
        // moving its neighbours.
        engine::RectTransform::Of(*root).Place({0.5f, 0.5f}, {0, 0}, {1400, kHeight});
        auto* bg = root->AddComponent<engine::Image>();
        bg->SetCornerRadius(22);
        bg->SetOutline({0.86f, 0.82f, 0.74f, 1}, 2);
        bg->SetRaycastTarget(false);
        auto* row = root->AddComponent<AchievementRow>();
        row->background = bg;

        // The medal disc with its tier name, and the category icon beside it.
        engine::Image* medal = UIKit::Panel(*root, "Medal", {0.8f, 0.55f, 0.3f, 1}, 1000);
        medal->Rect()->Place({0, 0.5f}, {18, 0}, {96, 96});
        medal->SetOutline({1, 1, 1, 0.85f}, 4);
        row->medal = medal;
        row->medalText = UIKit::Label(medal->gameObject(), "Tier", "", 28, {1, 1, 1, 1}, TextAnchor::MiddleCenter, true);
        row->medalText->Rect()->Stretch(0, 0, 0, 0);
        row->medalText->SetShadow({0, 0, 0, 0.35f}, {0, -2});
        row->icon = UIKit::Icon(*root, "Icon", "trophy", 56, {0, 0.5f}, {160, 0});

        // Name, description and reward in the text column.
        row->nameText = UIKit::Label(*root, "Name", "", 32, UIKit::InkColor(), TextAnchor::MiddleLeft, true);
        row->nameText->Rect()->Place({0, 1}, {208, -10}, {552, 42});
        // Long names are cut with an ellipsis, as the progress column begins only 20 beyond the
        // text.
        row->nameText->SetOverflow(engine::TextLabel::Overflow::Ellipsis);
        row->descText = UIKit::Label(*root, "Desc", "", 24, UIKit::SoftInkColor(), TextAnchor::MiddleLeft);
        row->descText->Rect()->Place({0, 1}, {208, -52}, {552, 34});
        row->descText->SetOverflow(engine::TextLabel::Overflow::Ellipsis);
        row->rewardText = UIKit::Label(*root, "Reward", "", 24, {0.72f, 0.42f, 0.1f, 1}, TextAnchor::MiddleLeft, true);
        row->rewardText->SetRichText(true);
        row->rewardText->Rect()->Place({0, 0}, {208, 10}, {552, 36});
        row->rewardText->SetOverflow(engine::TextLabel::Overflow::Ellipsis);

        // Progress: the count above the bar.
        row->progressText = UIKit::Label(*root, "Progress", "", 26, UIKit::InkColor(), TextAnchor::MiddleCenter, true);
        row->progressText->SetRichText(true);
        row->progressText->Rect()->Place({0, 0.5f}, {780, 20}, {224, 36});
        engine::Image* track = engine::UIBuild::CreateBar(*root, "Bar", {0.85f, 0.82f, 0.76f, 1}, UIKit::Green(), 0);
        track->Rect()->Place({0, 0.5f}, {780, -20}, {224, 20});
        track->SetCornerRadius(10);
        row->bar = track->gameObject().AddComponent<UIBar>();
        // The bar moves and tints this child; if it is not found, the bar's fill fields are not
        // set here.
        if (auto* f = track->transform().Find("Fill")) {
            row->bar->fill = f->gameObject().GetComponent<engine::RectTransform>();
            row->bar->fillImage = f->gameObject().GetComponent<engine::Image>();
        }
        row->bar->SetInstant(0);

        // The doubled-claim offer left of the claim button.
        engine::Button* dbl = UIKit::TextButton(*root, "Double", kDouble, UIKit::Orange());
        // The offset is the claim button's margin and width plus a gap: 20 + 196 + 10 = 226.
        dbl->gameObject().GetComponent<engine::RectTransform>()->Place({1, 0.5f}, {-226, 0}, {164, 76});
        auto* ad = dbl->gameObject().AddComponent<AdButton>();
        ad->placement = AdPlacement::AchievementDouble;
        if (auto* l = dbl->transform().Find("Label")) {
            if (auto* label = l->gameObject().GetComponent<engine::TextLabel>()) label->SetFontSize(30);
            ad->label = engine::Weak<engine::TextLabel>(l->gameObject().GetComponent<engine::TextLabel>());
        }
        row->doubleAd = ad;
        // Stays hidden until Bind finds a reward that qualifies.
        dbl->gameObject().SetActive(false);

        // The claim button at the right; the done mark takes its place once claimed.
        engine::Image* claim = engine::UIBuild::CreatePanel(*root, "Claim", UIKit::Green(), 22);
        claim->Rect()->Place({1, 0.5f}, {-20, 0}, {196, 76});
        claim->SetRaycastTarget(true);
        row->claimImage = claim;
        // Only tints are set, no sprites, so colour alone separates the claimable look from the
        // other.
        row->btnOnColor = UIKit::Green();
        row->btnOffColor = UIKit::Grey();
        row->claimButton = claim->gameObject().AddComponent<engine::Button>();
        row->claimButton->SetTargetGraphic(claim);
        claim->gameObject().AddComponent<ButtonFeedback>();
        row->claimText = UIKit::Label(claim->gameObject(), "Label", "", 32, {1, 1, 1, 1}, TextAnchor::MiddleCenter, true);
        row->claimText->Rect()->Stretch(4, 0, 4, 0);

        // Has the same anchor, offset and size as the claim button; Bind shows one or the other,
        // so they never overlap.
        engine::RectTransform& mark = UIKit::Element(*root, "DoneMark", {1, 0.5f}, {-20, 0}, {196, 76});
        UIKit::Icon(mark.gameObject(), "Check", "check", 44, {0, 0.5f}, {40, 0});
        engine::TextLabel* got = UIKit::Label(mark.gameObject(), "Label", "已领取", 28, UIKit::Green(),
                                              TextAnchor::MiddleLeft, true);
        got->Rect()->Place({0, 0.5f}, {72, 0}, {124, 60});
        row->doneMark = &mark.gameObject();
        mark.gameObject().SetActive(false);
        return root;
    });
    return t;
}

}  // namespace game
