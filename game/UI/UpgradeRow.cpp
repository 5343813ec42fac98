/*
 * Shows one upgrade and sells its next level. Bind stores the definition and wires the button,
 * Refresh reads level and gold from the hub to redraw, and Buy attempts the purchase and then
 * calls Refresh. Bind has to come first: without a definition both Refresh and Buy return at once.
 * The level is not cached in the row, so each redraw reflects what the hub says at that moment.
 */
#include "UI/UpgradeRow.h"

#include "Core/GameManager.h"
#include "Core/NumberFormat.h"
#include "Data/UpgradeDefinition.h"
#include "UI/ButtonFeedback.h"
#include "UI/UIKit.h"
#include "UI/UIManager.h"
#include "UI/UISound.h"
#include "Util/Tween.h"
#include "engine/core/Format.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIBuild.h"

namespace game {

void UpgradeRow::Bind(std::shared_ptr<const UpgradeDefinition> d) {
    def_ = std::move(d);
    // A null definition leaves the old texts and button listener in place, but Buy then does
    // nothing.
    if (!def_) return;
    if (icon) icon->SetSprite(def_->icon.empty() ? FallbackIcon(*def_) : def_->icon);
    if (nameText) nameText->SetText(def_->displayName);
    if (buyButton) {
        // Binding twice would otherwise leave two handlers, and one tap would try to buy two
        // levels.
        buyButton->OnClick().RemoveAllListeners();
        engine::Weak<UpgradeRow> self(this);
        buyButton->OnClick().AddListener([self] {
            if (UpgradeRow* r = self.Get()) r->Buy();
        });
    }
}

// At level 3 of 10 the text shows ValueAt(3), the arrow and ValueAt(4); at level 10 it stops after
// ValueAt(10). kCurrent opens the size tag and kArrow the colour tag, so the closing tags here
// must match those constants.
std::string UpgradeRow::DescriptionText(const UpgradeDefinition& d, int level) {
    std::string s = d.description + kCurrent + engine::Format(d.valueFormat, d.ValueAt(level));
    if (level < d.maxLevel) s += kArrow + engine::Format(d.valueFormat, d.ValueAt(level + 1)) + "</color>";
    return s + "</size>";
}

std::string UpgradeRow::FallbackIcon(const UpgradeDefinition& d) {
    switch (d.type) {
        case UpgradeType::HookRadius:
        case UpgradeType::HookCount: return "hook";
        case UpgradeType::ReelSpeed: return "anchor";
        case UpgradeType::ItemValue: return "gold";
        case UpgradeType::SpawnRate: return "chest";
        case UpgradeType::HookPower: return "arrow";
        case UpgradeType::DiveOxygen: return "fish";
    }
    // Reached only by a type value that none of the cases above names.
    return "star";
}

void UpgradeRow::Refresh() {
    GameManager* hub = GameManager::I();
    if (!def_ || !hub) return;
    // 1.
    const int level = hub->UpgradeLevel(def_->type);
    const bool open = level < def_->maxLevel;
    // 2.
    if (levelText) levelText->SetText(open ? engine::Format(kLevel, level) : std::string(kMaxLevel));
    // 3.
    if (descText) descText->SetText(DescriptionText(*def_, level));
    // 4.
    affordable_ = false;
    if (open) {
        // CostAt takes the level already owned: at level 3 it gives the price of going to level 4.
        const double price = def_->CostAt(level);
        if (costText) costText->SetText("<sprite name=\"gold\">" + NumberFormat::Short(price));
        // HasSave is tested before the bank is used, so a hub without a save shows the price but
        // counts as unaffordable.
        affordable_ = hub->HasSave() && hub->Bank().CanAfford(ResourceType::Gold, price);
    } else if (costText) {
        costText->SetText(kMaxCost);
    }
    if (buyImage) {
        // The default row sets only the two colours and leaves both sprites null, so there the
        // tint alone tells the states apart.
        buyImage->SetSprite(affordable_ ? affordableSprite : unaffordableSprite);
        buyImage->SetColor(affordable_ ? affordableColor : unaffordableColor);
    }
    // 5.
    if (buyButton) buyButton->SetInteractable(open);
    // 6.
    const bool showPips = static_cast<int>(pips.size()) >= def_->maxLevel;
    for (size_t i = 0; i < pips.size(); ++i) {
        engine::Image* pip = pips[i];
        if (!pip) continue;
        const int index = static_cast<int>(i);
        pip->gameObject().SetActive(showPips && index < def_->maxLevel);
        pip->SetColor(index < level ? kPipOn : kPipOff);
    }
}

void UpgradeRow::Buy() {
    GameManager* hub = GameManager::I();
    if (!def_ || !hub) return;
    if (hub->TryBuyUpgrade(def_->type)) {
        UISound::Play("upgrade", 1.0f, 0.05f);
        Tween::Punch(&transform(), 0.08f, 0.25f, true);
        if (icon) Tween::Punch(&icon->transform(), 0.4f, 0.3f, true);
    } else {
        UISound::Play("error", 1.0f, 0.05f);
        if (hub->UpgradeLevel(def_->type) < def_->maxLevel && hub->UI()) hub->UI()->PunchCounter(ResourceType::Gold);
    }
    // Redrawing here shows the new level and price at once instead of at the panel's next periodic
    // refresh.
    Refresh();
}

const engine::Template& UpgradeRow::DefaultTemplate() {
    // The template object is made on the first call and lives until the program ends, so callers
    // may keep the reference.
    static const engine::Template t("UpgradeRow", [](engine::Scene& scene) {
        using engine::TextAnchor;
        engine::GameObject* root = scene.CreateObject("UpgradeRow");
        engine::RectTransform::Of(*root).Place({0.5f, 0.5f}, {0, 0}, {1200, kHeight});
        auto* bg = root->AddComponent<engine::Image>();
        bg->SetColor({1, 1, 1, 0.85f});
        bg->SetCornerRadius(20);
        bg->SetRaycastTarget(false);
        auto* row = root->AddComponent<UpgradeRow>();

        // Icon on a round plate at the left.
        engine::Image* plate = UIKit::Panel(*root, "IconPlate", {0.98f, 0.88f, 0.62f, 1}, 1000);
        plate->Rect()->Place({0, 0.5f}, {16, 0}, {76, 76});
        row->icon = UIKit::Icon(plate->gameObject(), "Icon", "hook", 56);

        // Name, level and pips in the second column.
        row->nameText = UIKit::Label(*root, "Name", "", 32, UIKit::InkColor(), TextAnchor::MiddleLeft, true);
        // The columns are placed by hand: the name runs from 110 to 280, the level from 284 to 368
        // and the description from 396 to 956. Widening one means moving its neighbours.
        row->nameText->Rect()->Place({0, 1}, {110, -8}, {170, 44});
        row->nameText->SetOverflow(engine::TextLabel::Overflow::Ellipsis);
        row->levelText = UIKit::Label(*root, "Level", "", 26, UIKit::Orange(), TextAnchor::MiddleRight, true);
        row->levelText->Rect()->Place({0, 1}, {284, -8}, {84, 44});
        engine::RectTransform& pipRow = UIKit::Element(*root, "Pips", {0, 0}, {110, 18}, {258, 14});
        auto* pipLayout = pipRow.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
        pipLayout->spacing = 4;
        pipLayout->childAlignment = TextAnchor::MiddleLeft;
        for (int i = 0; i < kDefaultPips; ++i) {
            engine::Image* pip = UIKit::Panel(pipRow.gameObject(), "Pip" + std::to_string(i), kPipOff, 4);
            // Ten pips of 22 units with nine gaps of 4 take 256 of the strip's 258, so more or
            // wider pips need a wider strip.
            UIKit::Prefer(pip->gameObject(), 22, 14);
            row->pips.push_back(pip);
        }

        // Description and values in the third column.
        row->descText = UIKit::Label(*root, "Desc", "", 25, UIKit::SoftInkColor(), TextAnchor::MiddleLeft);
        row->descText->SetRichText(true);
        // With wrapping off, the line break inside kCurrent still puts the values on their own
        // line, and an overlong line ends in an ellipsis.
        row->descText->SetWrap(false);
        row->descText->SetOverflow(engine::TextLabel::Overflow::Ellipsis);
        row->descText->Rect()->Place({0, 0.5f}, {396, 0}, {560, 84});

        // The buy button at the right.
        engine::Image* buy = engine::UIBuild::CreatePanel(*root, "Buy", UIKit::Green(), 22);
        buy->Rect()->Place({1, 0.5f}, {-14, 0}, {216, 76});
        buy->SetRaycastTarget(true);
        row->buyImage = buy;
        // Both colours default to white, so Refresh would paint the button white in either state
        // without these.
        row->affordableColor = UIKit::Green();
        row->unaffordableColor = UIKit::Grey();
        row->buyButton = buy->gameObject().AddComponent<engine::Button>();
        row->buyButton->SetTargetGraphic(buy);
        buy->gameObject().AddComponent<ButtonFeedback>();
        row->costText = UIKit::Label(buy->gameObject(), "Cost", "", 32, {1, 1, 1, 1}, TextAnchor::MiddleCenter, true);
        row->costText->SetRichText(true);
        row->costText->Rect()->Stretch(8, 0, 8, 0);
        return root;
    });
    return t;
}

}  // namespace game
