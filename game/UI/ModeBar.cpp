/*
 * Draws the strip that explains the current placing mode and passes its button presses on. The bar
 * keeps no mode of its own: while visible, Update calls Refresh, which reads the build controller,
 * the manager and the fishing slot afresh and rewrites the label and storey tabs. Presses go the
 * other way, through Cancel and ChooseLayer to the controller or the fishing slot, and their
 * effect shows at a later refresh. Setup has to run once the buttons are assigned, or presses
 * reach nothing.
 */
#include "UI/ModeBar.h"

#include <algorithm>

#include "Build/BuildController.h"
#include "Core/GameManager.h"
#include "Core/NumberFormat.h"
#include "Data/BuildingDefinition.h"
#include "Data/ItemListUtil.h"
#include "Raft/RaftGrid.h"
#include "UI/SettingsIcons.h"
#include "UI/UIKit.h"
#include "UI/UISound.h"
#include "Util/Tween.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIBuild.h"

namespace game {

// --- Rules ---------------------------------------------------------------------------------

std::string ModeBar::PlaceText(const BuildingDefinition& def) {
    // Without a raft grid the price falls back to the definition's own cost, and without a manager
    // the item line is made with no inventory, so the text can be built outside a running game.
    GameManager* gm = GameManager::I();
    RaftGrid* grid = gm ? gm->Raft() : nullptr;
    std::string text = std::string(kPlacePrefix) + def.displayName + kPlaceSuffix;
    text += NumberFormat::CostText(grid ? grid->BuildCost(&def) : def.cost);
    std::string items = ItemListUtil::CostLine(def.itemCost, gm ? &gm->Inventory() : nullptr);
    if (!items.empty()) text += "  " + items;
    return text;
}

// Indices count from 0 and labels from 1. With maxUnlocked 1, tab 0 is the deck, tab 1 reads as
// storey 2, and tab 2 reads as storey 3 with the locked mark.
std::string ModeBar::TabText(int i, int maxUnlocked) {
    if (i == 0) return kDeck;
    return engine::Format(i > maxUnlocked ? kLayerLocked : kLayer, i + 1);
}

// --- Set-up ----------------------------------------------------------------------------------

void ModeBar::Awake() { Setup(); }

void ModeBar::Setup() {
    // A call made before any button is assigned returns with setup_ still false, so a later call
    // can do the wiring. Once wired, further calls do nothing, which keeps a press from firing
    // twice.
    if (setup_ || (!cancelButton && layerButtons.empty())) return;
    setup_ = true;
    engine::Weak<ModeBar> self(this);
    if (cancelButton)
        cancelButton->OnClick().AddListener([self] {
            if (ModeBar* b = self.Get()) b->Cancel();
        });
    for (size_t i = 0; i < layerButtons.size(); ++i) {
        if (!layerButtons[i]) continue;
        // Copied into the listener by value, so each tab keeps its own storey after the loop moves
        // on.
        const int storey = static_cast<int>(i);
        layerButtons[i]->OnClick().AddListener([self, storey] {
            if (ModeBar* b = self.Get()) b->ChooseLayer(storey);
        });
    }
}

// --- Show and hide -----------------------------------------------------------------------------

void ModeBar::Show() {
    // Showing a bar that is already visible only refreshes it; the unfolding does not start again.
    if (!visible_) {
        visible_ = true;
        gameObject().SetActive(true);
        if (panel)
            Tween::Scale(&panel->gameObject().transform(), {1, 0, 1}, {1, 1, 1}, 0.25f, Ease::OutBack, {}, 0, true);
    }
    Refresh();
}

void ModeBar::Hide() {
    if (!visible_) return;
    visible_ = false;
    gameObject().SetActive(false);
    // The row's own active flag is cleared too, so the next Show starts without tabs until
    // RefreshLayers decides they are wanted.
    if (layerRow) layerRow->SetActive(false);
}

// --- Actions ---------------------------------------------------------------------------------------

void ModeBar::Cancel() {
    UISound::Play("close", 1.0f, 0.05f);
    // The seat choice comes first: while it runs, cancel ends only that and leaves the build
    // controller alone.
    if (Choosing()) {
        if (cancelFishingChoice) cancelFishingChoice();
        return;
    }
    if (BuildController* build = BuildController::Find()) build->Exit(true);
}

void ModeBar::ChooseLayer(int i) {
    BuildController* build = BuildController::Find();
    if (!build) return;
    // Tapping the storey already being expanded neither clicks nor enters the mode again.
    if (build->Current() == BuildController::Mode::Expand && build->ExpandLayer() == i) return;
    UISound::Play("click", 0.7f, 0.05f);
    build->EnterExpand(i);
}

// --- Contents ---------------------------------------------------------------------------------------

void ModeBar::Refresh() {
    RefreshLayers();
    if (!label) return;
    BuildController* build = BuildController::Find();
    // Without a controller the mode is None, so the Place and Expand branches below may use build
    // without a null check.
    const BuildController::Mode mode = build ? build->Current() : BuildController::Mode::None;
    if (Choosing())
        label->SetText(kChoosingSeat);
    else if (mode == BuildController::Mode::Place && build->Placing())
        label->SetText(PlaceText(*build->Placing()));
    else if (mode == BuildController::Mode::Expand)
        label->SetText(build->ModeLabel() + kPerCell + build->ModeCostText());
    // Otherwise the label keeps its last text (the bar is about to hide).
}

// Shows the tab row only in expand mode from the research unlock level on, then updates each tab.
// This runs every frame, so active flags are compared first and set only when they differ.
void ModeBar::RefreshLayers() {
    if (!layerRow) return;
    GameManager* gm = GameManager::I();
    BuildController* build = BuildController::Find();
    const bool wanted = gm && build && build->Current() == BuildController::Mode::Expand &&
                        gm->RaftLevelIndex() >= gm->Config().researchUnlockLevel;
    if (layerRow->ActiveSelf() != wanted) layerRow->SetActive(wanted);
    if (!wanted) return;
    RaftGrid* grid = gm->Raft();
    // With no grid only the deck counts as unlocked, which still offers the storey above it.
    const int unlocked = grid ? grid->MaxFloorLayer() : 0;
    const int maxLayers = gm->Config().maxLayers;
    for (size_t k = 0; k < layerButtons.size(); ++k) {
        const int i = static_cast<int>(k);
        engine::Button* tab = layerButtons[k];
        // With unlocked 1 and maxLayers 4, tabs 0 to 2 show, tab 2 as the locked next one, and tab
        // 3 stays hidden. With unlocked 3, tab 4 would be next but the maxLayers limit hides it.
        const bool show = i < maxLayers && i <= unlocked + 1;
        if (tab && tab->gameObject().ActiveSelf() != show) tab->gameObject().SetActive(show);
        if (!show) continue;
        // The image and text lists may be shorter than the button list or hold nulls; such a tab
        // just keeps its look.
        if (engine::Image* img = k < layerImages.size() ? layerImages[k] : nullptr) {
            // Sprite and tint are independent: the sprite marks the storey being expanded, the
            // tint one that is still locked.
            img->SetSprite(i == build->ExpandLayer() ? tabOn : tabOff);
            img->SetColor(i > unlocked ? glm::vec4(kLockedTint[0], kLockedTint[1], kLockedTint[2], kLockedTint[3])
                                       : glm::vec4(1.0f));
        }
        if (engine::TextLabel* t = k < layerTexts.size() ? layerTexts[k] : nullptr) t->SetText(TabText(i, unlocked));
    }
}

void ModeBar::Update() {
    if (visible_) Refresh();
}

// --- Default look -------------------------------------------------------------------------------------

ModeBar* ModeBar::CreateDefault(engine::GameObject& parent) {
    // Bottom centre, above the action buttons, so the raft stays in view.
    engine::RectTransform& rootRect = UIKit::Element(parent, "ModeBar", {0.5f, 0}, {0, 196}, {1040, 180});
    engine::GameObject& root = rootRect.gameObject();
    auto* bar = root.AddComponent<ModeBar>();

    engine::Image* strip = UIKit::Chip(root, "Panel");
    strip->Rect()->SetAnchor({0.5f, 0}).SetPivot({0.5f, 0}).SetAnchoredPosition({0, 0}).SetSizeDelta({1040, 88});
    strip->SetColor({0.05f, 0.09f, 0.17f, 0.88f});
    bar->panel = strip->Rect();
    bar->label = UIKit::Label(strip->gameObject(), "Label", "", 30, {1, 1, 1, 1}, engine::TextAnchor::MiddleLeft, true);
    // The 200 kept free on the right clears the cancel button, which takes 184: 170 of width and a
    // 14 inset.
    bar->label->Rect()->Stretch(36, 0, 200, 0);
    bar->label->SetOverflow(engine::TextLabel::Overflow::Ellipsis);
    engine::Button* cancel = UIKit::TextButton(strip->gameObject(), "Cancel", "取消", UIKit::Red());
    cancel->gameObject().GetComponent<engine::RectTransform>()->Place({1, 0.5f}, {-14, 0}, {170, 66});
    if (auto* l = cancel->transform().Find("Label"))
        if (auto* t = l->gameObject().GetComponent<engine::TextLabel>()) t->SetFontSize(30);
    bar->cancelButton = cancel;

    // The storey tabs sit above the strip; hidden tabs close up.
    engine::RectTransform& row = UIKit::Element(root, "Layers", {0.5f, 0}, {0, 100}, {1040, 64});
    auto* layout = row.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = 12;
    layout->childAlignment = engine::TextAnchor::MiddleCenter;
    layout->childForceExpandHeight = true;
    SettingsIcons::Ensure();
    bar->tabOn = engine::Sprites::Get(SettingsIcons::kTabOn);
    bar->tabOff = engine::Sprites::Get(SettingsIcons::kTabOff);
    // Only kTabCount tabs exist, so a larger maxLayers adds no further tabs to this bar.
    for (int i = 0; i < kTabCount; ++i) {
        engine::Button* tab = UIKit::TextButton(row.gameObject(), "Tab" + std::to_string(i), "", {1, 1, 1, 1});
        UIKit::Prefer(tab->gameObject(), 220, 64);
        engine::Image* face = tab->gameObject().GetComponent<engine::Image>();
        face->SetSprite(bar->tabOff);
        face->SetType(engine::Image::Type::Sliced);
        face->ClearGradient();
        bar->layerButtons.push_back(tab);
        bar->layerImages.push_back(face);
        engine::TextLabel* t = nullptr;
        if (auto* l = tab->transform().Find("Label")) t = l->gameObject().GetComponent<engine::TextLabel>();
        if (t) t->SetFontSize(28);
        // Pushed even when null, so that index i means the same storey in all three lists.
        bar->layerTexts.push_back(t);
    }
    bar->layerRow = &row.gameObject();
    row.gameObject().SetActive(false);

    // Called here because the buttons are assigned only after AddComponent; if they were already
    // wired, this does nothing.
    bar->Setup();
    // Matches visible_, which starts false, so the first Show activates the root and plays the
    // unfolding.
    root.SetActive(false);
    return bar;
}

}  // namespace game
