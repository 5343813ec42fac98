/*
 * Bind stores the definition and fills the parts that depend on it alone; Refresh then works out
 * the lock, price, background and count from the current game state, so it has to follow Bind and
 * be repeated when that state changes. The flags locked_, needsTech_ and short_ together choose
 * the refused look. They do not block the tap: the click callback runs regardless and decides what
 * to do with a refused building.
 */
#include "UI/BuildCard.h"

#include "Build/BuildController.h"
#include "Build/BuildLinks.h"
#include "Build/IBuildSite.h"
#include "Core/GameManager.h"
#include "Core/Inventory.h"
#include "Core/NumberFormat.h"
#include "Core/ResourceBank.h"
#include "Data/BuildingDefinition.h"
#include "Data/ItemListUtil.h"
#include "Data/TechDefinition.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIBuild.h"

namespace game {

namespace {

// The raft level, counted from 1 (1 without a hub).
int CurrentRaftLevel() {
    GameManager* hub = GameManager::I();
    return hub ? hub->RaftLevelIndex() : 1;
}

// The name of raft level `level` (counted from 1); empty when not configured.
std::string LevelName(int level) {
    GameManager* hub = GameManager::I();
    // Level 3 reads entry 2. The lower bound also keeps level 0 from becoming a huge index in the
    // unsigned conversion below.
    if (!hub || level < 1 || level > static_cast<int>(hub->Config().levels.size())) return "";
    return hub->Config().levels[static_cast<size_t>(level - 1)].name;
}

// Tolerates a missing label, so callers can set optional texts without testing each one.
void SetText(engine::TextLabel* label, const std::string& text) {
    if (label) label->SetText(text);
}

}  // namespace

void BuildCard::Bind(const BuildingDefinition* def, std::function<void(const BuildingDefinition*)> onClick) {
    def_ = def;
    // With null, Refresh does nothing from here on, and the card keeps its earlier texts and click
    // listener.
    if (!def) return;
    if (icon) {
        const engine::Sprite* sprite = def->icon.empty() ? nullptr : engine::Sprites::Get(def->icon);
        // Both an empty icon name and a name without a sprite fall back to the general building
        // picture.
        icon->SetSprite(sprite ? sprite : engine::Sprites::Get("building"));
    }
    SetText(nameText, def->displayName);
    SetText(descText, def->description);
    if (button) {
        // A card can be bound again; without this one tap would also report the earlier
        // definitions.
        button->OnClick().RemoveAllListeners();
        // Captures the definition and the callback but not the card, so the definition must
        // outlive the button's use.
        button->OnClick().AddListener([def, cb = std::move(onClick)] {
            if (cb) cb(def);
        });
    }
}

void BuildCard::Refresh() {
    if (!def_) return;
    const BuildingDefinition& def = *def_;
    GameManager* hub = GameManager::I();
    BuildController* build = BuildController::Find();
    IBuildSite* site = build ? build->Site() : nullptr;

    // 1.–2. Lock and its reason.
    locked_ = CurrentRaftLevel() < def.unlockLevel;
    // Technology is asked about only once the raft level suffices, so at most one of the two flags
    // is set and the overlay gives a single reason.
    needsTech_ = !locked_ && !BuildLinks::I().BuildingAvailable(def);
    if (lockOverlay) lockOverlay->SetActive(locked_ || needsTech_);
    if (locked_) SetText(lockText, engine::Format(kLevelLock, def.unlockLevel, LevelName(def.unlockLevel)));
    else if (needsTech_)
        SetText(lockText, std::string(kTechLock) + (def.requiredTech ? def.requiredTech->displayName : "") + "」");

    // 3.–4. Price: resources, then the item line.
    const Cost cost = site ? site->BuildCost(def) : def.cost;
    const bool live = hub && hub->HasSave();
    // Without a save nothing counts as affordable, and the bank is not consulted.
    const bool affordable = live && hub->Bank().CanAfford(cost);
    // The order of the operands matters: the inventory is reached only when affordable is true,
    // which implies a hub. Swapped, a missing hub would be dereferenced.
    short_ = !affordable || !hub->Inventory().Has(def.itemCost);
    if (costText) {
        std::string text = NumberFormat::CostText(cost);
        const std::string items = ItemListUtil::CostLine(def.itemCost, live ? &hub->Inventory() : nullptr);
        // Skipped for an empty item line, so a price in resources alone gets no blank second line.
        if (!items.empty()) text += "\n<size=80%>" + items + "</size>";
        costText->SetText(text);
        costText->SetColor(short_ ? kShortColor : kPriceColor);
    }

    // 5. Background.
    const bool refused = locked_ || needsTech_ || short_;
    if (buttonImage) {
        buttonImage->SetSprite(refused ? unaffordableSprite : affordableSprite);
        buttonImage->SetColor(refused ? unaffordableColor : affordableColor);
    }

    // 6. Count.
    const int count = site ? site->CountOf(def) : 0;
    // A count of zero writes an empty text instead of leaving the label alone, which clears a
    // number left by an earlier refresh. Without a site the count is taken as zero.
    if (def.unique) SetText(countText, count > 0 ? kUniqueBuilt : kUnique);
    else SetText(countText, count > 0 ? engine::Format(kBuiltCount, count) : "");
}

const engine::Template& BuildCard::DefaultTemplate() {
    static const engine::Template t("BuildCard", [](engine::Scene& scene) {
        using engine::UIBuild;
        engine::GameObject* root = scene.CreateObject("BuildCard");
        engine::RectTransform::Of(*root).Place({0.5f, 0.5f}, {0, 0}, {kWidth, kHeight});
        auto* bg = root->AddComponent<engine::Image>();
        bg->SetCornerRadius(22);
        bg->SetShadow({0, 0, 0, 0.25f}, {0, -6}, 14);
        auto* card = root->AddComponent<BuildCard>();
        card->buttonImage = bg;
        // Only colours are set for the two states here, so on this template the tint is what tells
        // them apart.
        card->affordableColor = {0.22f, 0.47f, 0.62f, 1.0f};
        card->unaffordableColor = {0.30f, 0.33f, 0.38f, 1.0f};
        card->button = root->AddComponent<engine::Button>();
        card->button->SetTargetGraphic(bg);

        // Icon on a round plate at the top.
        engine::Image* plate = UIBuild::CreatePanel(*root, "IconPlate", {1, 1, 1, 0.16f}, 52);
        plate->Rect()->Place({0.5f, 1}, {0, -18}, {104, 104});
        card->icon = UIBuild::CreateIcon(plate->gameObject(), "Icon", "building", 80);

        card->nameText = UIBuild::CreateLabel(*root, "Name", "", 36, {1, 1, 1, 1});
        card->nameText->SetBold(true);
        card->nameText->Rect()->Place({0.5f, 1}, {0, -128}, {kWidth - 24, 44});
        card->descText = UIBuild::CreateLabel(*root, "Desc", "", 22, {0.88f, 0.93f, 1, 0.9f}, engine::TextAnchor::UpperCenter);
        card->descText->Rect()->Place({0.5f, 1}, {0, -176}, {kWidth - 36, 84});
        card->costText = UIBuild::CreateLabel(*root, "Cost", "", 28, {1, 1, 1, 1});
        card->costText->Rect()->Place({0.5f, 0}, {0, 14}, {kWidth - 24, 80});
        card->countText = UIBuild::CreateLabel(*root, "Count", "", 22, {1, 0.92f, 0.6f, 1}, engine::TextAnchor::UpperRight);
        card->countText->Rect()->Place({1, 1}, {-14, -12}, {120, 32});

        // The lock overlay covers the description and the price, below the
        // name, and lets the tap through to the card; its text wraps and
        // shrinks inside it, so the name above stays readable.
        engine::Image* lock = UIBuild::CreatePanel(*root, "Lock", {0.05f, 0.07f, 0.12f, 0.82f}, 22);
        lock->SetRaycastTarget(false);
        // Two corners stay square because the overlay's upper edge runs straight across the card;
        // the others keep the card's radius of 22.
        lock->SetRoundedCorners(false, false, true, true);
        lock->Rect()->Place({0.5f, 0}, {0, 0}, {kWidth, kHeight - kLockTop});
        card->lockOverlay = &lock->gameObject();
        UIBuild::CreateIcon(lock->gameObject(), "LockIcon", "lock", 44)->Rect()->Place({0.5f, 1}, {0, -12}, {44, 44});
        card->lockText = UIBuild::CreateLabel(lock->gameObject(), "LockText", "", 26, {1, 1, 1, 1});
        card->lockText->SetWrap(true);
        card->lockText->SetShrinkToFit(0.7f);
        // The inset of 62 keeps the text clear of the lock icon, which starts 12 down and is 44
        // high: it ends at 56, leaving a gap of 6.
        card->lockText->Rect()->Stretch(14, 10, 14, 62);
        // Starts hidden, so a card that has been bound but not yet refreshed looks unlocked.
        card->lockOverlay->SetActive(false);
        return root;
    });
    return t;
}

}  // namespace game
