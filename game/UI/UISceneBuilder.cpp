/*
 * Builds the game's UI tree in code and returns the UIManager that holds the references into it.
 * Build creates the canvas and then adds its layers in drawing order, a later child of the root
 * covering an earlier one: HUD, bubbles, popups, feedback, banner, title, toasts, flash. Each step
 * creates objects through UIKit and UIBuild and stores their pointers straight away in the
 * component that will drive them. No live game value is read here, so the level bar, the resource
 * counters and the dive cooldown start at zero.
 */
#include "UI/UISceneBuilder.h"

#include "UI/BuildPanel.h"

#include <memory>

#include "Ads/AdButton.h"
#include "Data/ResourceInfo.h"
#include "UI/AdOfferPopup.h"
#include "UI/AdaptiveCanvasScaler.h"
#include "UI/Banner.h"
#include "UI/BuildingInfoPanel.h"
#include "UI/ButtonFeedback.h"
#include "UI/CatchPopup.h"
#include "UI/ConfirmDialog.h"
#include "UI/FishEscapedPopup.h"
#include "UI/FishingHud.h"
#include "UI/FloatingText.h"
#include "UI/FlyingIcon.h"
#include "UI/FreeSupplyButton.h"
#include "UI/HUD.h"
#include "UI/ModeBar.h"
#include "UI/LevelUpGiftPopup.h"
#include "UI/OfflinePopup.h"
#include "UI/ResourceCounter.h"
#include "UI/SafeArea.h"
#include "UI/SettingsPanel.h"
#include "UI/ScreenBubble.h"
#include "UI/SupplyPanel.h"
#include "UI/TitleScreen.h"
#include "UI/Toast.h"
#include "UI/TutorialMask.h"
#include "UI/ViewTools.h"
#include "UI/UIBar.h"
#include "UI/UIKit.h"
#include "UI/UIManager.h"
#include "UI/UpgradePanel.h"
#include "UI/RelicPanel.h"
#include "UI/WarehousePanel.h"
#include "UI/ShopPanel.h"
#include "UI/DisplayStandPanel.h"
#include "UI/RelicRevealPopup.h"
#include "UI/DiveHud.h"
#include "UI/DiveSummary.h"
#include "UI/SurvivorPanel.h"
#include "UI/AchievementPanel.h"
#include "UI/ExpeditionPanel.h"
#include "UI/ExpeditionResultPopup.h"
#include "UI/ResearchPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIBuild.h"

namespace game {

using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::TextAnchor;
using engine::TextLabel;

namespace {

const glm::vec4 kWhite{1, 1, 1, 1};

// A stretched, decoration-only layer.
GameObject& Layer(GameObject& parent, const std::string& name) {
    // The returned object has to carry a RectTransform: callers read it back for bubbleLayer,
    // feedbackLayer and the counters' punchTarget.
    return engine::UIBuild::CreateElement(parent, name).gameObject();
}

// A horizontal row anchored at `anchor` that lays its children out left to
// right (or right to left from a right anchor) and skips hidden ones.
engine::HorizontalLayoutGroup* Row(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                                   glm::vec2 size, float spacing, TextAnchor align) {
    // Children of a row get their size through UIKit::Prefer instead of Place, because the layout
    // group decides where they stand. A new child needs a preferred size too.
    RectTransform& rt = UIKit::Element(parent, name, anchor, pos, size);
    auto* row = rt.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = spacing;
    row->childAlignment = align;
    return row;
}

// A HUD chip with an icon at its left and a label filling the rest.
TextLabel* IconChip(GameObject& row, const std::string& name, const std::string& icon, float width, GameObject** chipOut,
                    float fontSize = 28) {
    // The 40-wide icon is centred at 30 and so ends at 50, which is why the text then starts at
    // 56; without an icon it starts at 18. Callers pass chipOut when they need the chip itself
    // besides its label, and nullptr when the label is enough.
    Image* chip = UIKit::Chip(row, name);
    UIKit::Prefer(chip->gameObject(), width, 56);
    float textLeft = 18;
    if (!icon.empty()) {
        UIKit::Icon(chip->gameObject(), "Icon", icon, 40, {0, 0.5f}, {30, 0});
        textLeft = 56;
    }
    TextLabel* t = UIKit::Label(chip->gameObject(), "Text", "", fontSize, kWhite, TextAnchor::MiddleLeft, true);
    t->Rect()->Stretch(textLeft, 0, 14, 0);
    if (chipOut) *chipOut = &chip->gameObject();
    return t;
}

}  // namespace

UIManager* UISceneBuilder::Build(engine::Scene& scene) {
    // The batch stays open until the last reference is stored, so a return added in between would
    // have to call EndBatch as well.
    scene.BeginBatch();
    // Comes before the first lookup of a sprite by name, here and in the methods called below.
    UIKit::EnsureSprites();
    GameObject* root = engine::UIBuild::CreateCanvas(scene, "UI", kSortingOrder, 1.0f);
    // The positions and sizes in this builder are written in units of this 1920 x 1080 reference,
    // not in screen pixels.
    root->GetComponent<engine::CanvasScaler>()->SetReferenceResolution({1920, 1080});
    root->AddComponent<AdaptiveCanvasScaler>();
    UIManager* ui = root->AddComponent<UIManager>();
    // Icons are stored by the enum's integer value, the same index BuildHud uses for
    // hud->counters, so both arrays need a slot for each type in ResourceInfo::All.
    for (ResourceType t : ResourceInfo::All) ui->resourceIcons[static_cast<int>(t)] = engine::Sprites::Get(ResourceInfo::Key(t));
    ui->foodIcon = engine::Sprites::Get("food");

    // The HUD keeps clear of notches; everything else covers the screen.
    GameObject& safe = Layer(*root, "SafeArea");
    safe.AddComponent<SafeArea>();
    BuildHud(*ui, safe);
    // BuildHud has to run first because it sets ui->hud. The view tools and the free supply button
    // become children of the HUD object and so fall under its CanvasGroup; the mode bar and the
    // fishing HUD are its siblings in the safe area and can stay up while the HUD is faded or
    // hidden.
    ui->viewTools = ViewTools::CreateDefault(ui->hud->gameObject());
    ui->freeSupply = FreeSupplyButton::CreateDefault(ui->hud->gameObject());
    ui->modeBar = ModeBar::CreateDefault(safe);
    ui->fishingHud = FishingHud::CreateDefault(safe);

    GameObject& bubbles = Layer(*root, "Bubbles");
    // Bubbles lie over the HUD but under the popups, so an open popup covers them.
    ui->bubbleLayer = bubbles.GetComponent<RectTransform>();

    GameObject& popups = Layer(*root, "Popups");
    BuildPopups(*ui, popups);

    BuildFeedback(*ui, *root);
    BuildBanner(*ui, *root);
    // The title screen covers everything but the toasts (its sign-in messages).
    ui->titleScreen = &TitleScreen::Create(*root)->gameObject();
    BuildToast(*ui, *root);

    // Added last, so it covers even the toasts. Its white has alpha 0: the panel is there from the
    // start but invisible until its colour is changed.
    Image* flash = UIKit::Panel(*root, "Flash", {1, 1, 1, 0}, 0);
    ui->flashOverlay = flash;

    BuildTemplates(*ui);
    scene.EndBatch();
    return ui;
}

// --- HUD ------------------------------------------------------------------------------

void UISceneBuilder::BuildHud(UIManager& ui, GameObject& safe) {
    GameObject& hudGo = Layer(safe, "HUD");
    HUD* hud = hudGo.AddComponent<HUD>();
    ui.hud = hud;
    // This group reaches everything built under the HUD object, including the nested actions group
    // further down.
    hud->group = hudGo.AddComponent<engine::CanvasGroup>();

    // Level card, top left: name, bar, progress to the next level.
    Image* level = UIKit::Chip(hudGo, "LevelPanel");
    level->SetCornerRadius(26);
    // The card's rows are stacked by hand inside its 128 height: the name takes 12 to 60 from the
    // top, the bar 66 to 86 and the progress text 88 to 120. They begin at x 96, to the right of
    // the badge, and the name ends at 96 + 386 = 482, 18 short of the card's edge. A larger font
    // or a taller row means moving the ones below it.
    level->Rect()->Place({0, 1}, {24, -20}, {500, 128});
    hud->levelPanel = &level->gameObject();
    UIKit::Icon(level->gameObject(), "Badge", "star", 64, {0, 1}, {52, -50});
    hud->levelNameText = UIKit::Label(level->gameObject(), "Name", "", 36, kWhite, TextAnchor::MiddleLeft, true);
    hud->levelNameText->Rect()->Place({0, 1}, {96, -12}, {386, 48});
    hud->levelNameText->SetOverflow(TextLabel::Overflow::Ellipsis);
    Image* track = engine::UIBuild::CreateBar(level->gameObject(), "Bar", {1, 1, 1, 0.16f}, {0.45f, 0.86f, 0.4f, 1}, 0);
    track->Rect()->Place({0, 1}, {96, -66}, {380, 20});
    hud->levelBar = track->gameObject().AddComponent<UIBar>();
    // The fill is a child that CreateBar makes, found by name. It is wired before SetInstant, so
    // that the starting value of 0 has a fill to act on.
    if (auto* f = track->transform().Find("Fill")) {
        hud->levelBar->fill = f->gameObject().GetComponent<RectTransform>();
        hud->levelBar->fillImage = f->gameObject().GetComponent<Image>();
    }
    hud->levelBar->SetInstant(0);
    hud->levelProgressText = UIKit::Label(level->gameObject(), "Progress", "", 24, UIKit::PaleBlue());
    hud->levelProgressText->Rect()->Place({0, 1}, {96, -88}, {390, 32});

    // Colony and research chips under the level card.
    auto* chips = Row(hudGo, "StatusChips", {0, 1}, {24, -162}, {1100, 56}, 12, TextAnchor::UpperLeft);
    // The chip is kept along with its label so that the HUD can hide it whole. Hiding only the
    // label would leave an empty chip standing, while a hidden chip lets the row close up. Tech
    // and Boost do the same; FoodRate and Hooks keep only their labels.
    GameObject* populationChip = nullptr;
    hud->populationText = IconChip(chips->gameObject(), "Population", "people", 150, &populationChip);
    hud->populationChip = populationChip;
    {
        // Built by hand because IconChip returns only the label, and this is the one status chip
        // that is also a button: its image has to take raycasts for the clicks to arrive. The text
        // inset of 56 matches IconChip, so the chips line up.
        Image* habit = UIKit::Chip(chips->gameObject(), "Habitability");
        UIKit::Prefer(habit->gameObject(), 320, 56);
        habit->SetRaycastTarget(true);
        hud->habitButton = habit->gameObject().AddComponent<engine::Button>();
        UIKit::Icon(habit->gameObject(), "Icon", "heart", 38, {0, 0.5f}, {30, 0});
        hud->habitText = UIKit::Label(habit->gameObject(), "Text", "", 26, kWhite, TextAnchor::MiddleLeft, true);
        hud->habitText->Rect()->Stretch(56, 0, 14, 0);
    }
    hud->foodRateText = IconChip(chips->gameObject(), "FoodRate", "food", 170, nullptr);
    GameObject* techChip = nullptr;
    hud->techText = IconChip(chips->gameObject(), "Tech", "", 150, &techChip);
    hud->techChip = techChip;
    {
        // The ring is a child of the tech chip and disappears with it. Radial360 lets it show
        // research progress as an arc, set through the fill amount. IconChip has filled techChip
        // by now, so it can be dereferenced.
        Image* ring = UIKit::Panel(*techChip, "ResearchRing", {0.45f, 0.8f, 1, 0.9f}, 0);
        ring->SetSprite("ui/circle");
        ring->SetFillMethod(Image::FillMethod::Radial360);
        ring->Rect()->Place({1, 0.5f}, {-10, 0}, {30, 30});
        hud->researchRing = ring;
    }
    GameObject* boostChip = nullptr;
    hud->boostText = IconChip(chips->gameObject(), "Boost", "clock", 250, &boostChip, 26);
    hud->boostText->SetColor({1, 0.9f, 0.45f, 1});
    hud->boostChip = boostChip;
    hud->hookInfoText = IconChip(chips->gameObject(), "Hooks", "", 110, nullptr);

    // Resource counters and settings, top right.
    engine::Button* settings = UIKit::CardButton(hudGo, "Settings", "gear", "", UIKit::CardColor(), UIKit::InkColor());
    settings->gameObject().GetComponent<RectTransform>()->Place({1, 1}, {-24, -20}, {84, 84});
    // The card is made with an empty caption, so its icon is moved to the middle. The trophy below
    // gets the same treatment.
    if (auto* icon = settings->transform().Find("Icon")) icon->gameObject().GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {54, 54});
    hud->settingsButton = settings;
    // The trophy sits under the settings, top right, where the achievement
    // toast tells the player to look.
    engine::Button* trophy = UIKit::CardButton(hudGo, "Achievements", "trophy", "", UIKit::CardColor(), UIKit::InkColor());
    // The settings button ends at 20 + 84 = 104 from the top and this one starts at 128. Its badge
    // rises 10 above that, to 118, which still leaves 14 between the two.
    trophy->gameObject().GetComponent<RectTransform>()->Place({1, 1}, {-24, -128}, {84, 84});
    if (auto* icon = trophy->transform().Find("Icon")) icon->gameObject().GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {56, 56});
    hud->achievementButton = trophy;
    hud->achievementBadge = UIKit::Badge(trophy->gameObject(), "", 48, &hud->achievementBadgeText);
    // On its left corner, clear of the settings button above.
    hud->achievementBadge->GetComponent<RectTransform>()->Place({0, 1}, {-14, 10}, {48, 36});
    // The width is exact for four chips: 4 x 215 plus 3 gaps of 12 is 896. The right offset of 126
    // clears the settings button, which reaches 24 + 84 = 108 from the edge. A fifth resource or
    // wider chips need both the row and its neighbours rechecked.
    auto* counters = Row(hudGo, "Counters", {1, 1}, {-126, -26}, {896, 72}, 12, TextAnchor::UpperRight);
    for (ResourceType t : ResourceInfo::All) {
        Image* chip = UIKit::Chip(counters->gameObject(), "Counter_" + ResourceInfo::Key(t));
        UIKit::Prefer(chip->gameObject(), 215, 72);
        // Icon and number sit in a Body inside the chip, and the counter animates that Body
        // through punchTarget. The row positions the chip itself, so the animation leaves the
        // layout and the neighbouring counters alone.
        GameObject& body = Layer(chip->gameObject(), "Body");
        auto* c = chip->gameObject().AddComponent<ResourceCounter>();
        c->type = t;
        c->punchTarget = body.GetComponent<RectTransform>();
        Image* disc = UIKit::Panel(body, "IconBack", {1, 1, 1, 0.12f}, 1000);
        // The disc spans 8 to 66, so its middle is at 8 + 29 = 37, which is where the icon is
        // centred.
        disc->Rect()->Place({0, 0.5f}, {8, 0}, {58, 58});
        c->icon = UIKit::Icon(body, "Icon", ResourceInfo::Key(t), 50, {0, 0.5f}, {37, 0});
        c->valueText = UIKit::Label(body, "Value", "0", 36, kWhite, TextAnchor::MiddleLeft, true);
        c->valueText->Rect()->Stretch(78, 0, 16, 0);
        hud->counters[static_cast<int>(t)] = c;
    }

    // Action buttons along the bottom.
    GameObject& actions = Layer(hudGo, "Actions");
    // A second group inside the HUD's: it covers the menu, the big buttons and the dive and
    // fishing buttons, so these can be faded or blocked while the level card, chips and counters
    // stay as they are.
    hud->actionsGroup = actions.AddComponent<engine::CanvasGroup>();
    auto* menu = Row(actions, "Menu", {0, 0}, {24, 24}, {1150, 132}, 12, TextAnchor::LowerLeft);
    // Cards appear from left to right in the order of the calls below. Seven cards take 7 x 124
    // plus 6 x 12, or 940 of the row's 1150, which leaves room for one more at 136.
    auto card = [&](const std::string& name, const std::string& icon, const std::string& caption) {
        engine::Button* b = UIKit::CardButton(menu->gameObject(), name, icon, caption, UIKit::CardColor(), UIKit::InkColor());
        UIKit::Prefer(b->gameObject(), 124, 132);
        return b;
    };
    hud->survivorsButton = card("Survivors", "people", "幸存者");
    hud->warehouseButton = card("Warehouse", "chest", "仓库");
    hud->researchButton = card("Research", "tech", "研究");
    // A badge with a fixed "!" only needs to be shown or hidden. Where the text changes, as on the
    // expedition and achievement badges, it starts empty and UIKit::Badge also hands out its
    // label.
    hud->researchBadge = UIKit::Badge(hud->researchButton->gameObject(), "!");
    hud->expeditionButton = card("Expedition", "anchor", "远航");
    hud->expeditionBadge = UIKit::Badge(hud->expeditionButton->gameObject(), "", 84, &hud->expeditionBadgeText);
    hud->shopButton = card("Shop", "gold", "商店");
    hud->relicButton = card("Relics", "relic", "遗物");
    hud->relicBadge = UIKit::Badge(hud->relicButton->gameObject(), "!");
    hud->supplyButton = card("Supplies", "item", "补给");

    // Build, expand and upgrade: the big buttons at the bottom right.
    engine::Button* build = UIKit::CardButton(actions, "Build", "building", "建造", UIKit::Orange(), kWhite);
    // The three big buttons are spaced by hand from the right edge with gaps of 16: 24 + 200 + 16
    // puts Expand at 240, and 240 + 230 + 16 puts Upgrade at 486. Widening one means shifting
    // those to its left by the same amount.
    build->gameObject().GetComponent<RectTransform>()->Place({1, 0}, {-24, 24}, {200, 150});
    hud->buildButton = build;
    hud->buildBadge = UIKit::Badge(build->gameObject(), "!");
    engine::Button* expand = UIKit::CardButton(actions, "Expand", "plus", "扩建", UIKit::Green(), kWhite);
    expand->gameObject().GetComponent<RectTransform>()->Place({1, 0}, {-240, 24}, {230, 150});
    // Label and icon are moved up to make room for the cost strip. Counted from the bottom of the
    // 150-high button, the strip takes 10 to 44, the label 44 to 78, and the icon 84 to 138.
    if (auto* l = expand->transform().Find("Label")) l->gameObject().GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 44}, {200, 34});
    if (auto* i = expand->transform().Find("Icon")) i->gameObject().GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -12}, {54, 54});
    Image* costBack = UIKit::Panel(expand->gameObject(), "CostBack", {0, 0, 0, 0.18f}, 1000);
    costBack->Rect()->Place({0.5f, 0}, {0, 10}, {206, 34});
    hud->expandCostText = UIKit::Label(costBack->gameObject(), "Cost", "", 24, kWhite, TextAnchor::MiddleCenter, true);
    hud->expandButton = expand;
    engine::Button* upgrade = UIKit::CardButton(actions, "Upgrade", "arrow", "升级", UIKit::Blue(), kWhite);
    upgrade->gameObject().GetComponent<RectTransform>()->Place({1, 0}, {-486, 24}, {150, 150});
    hud->upgradeButton = upgrade;
    hud->upgradeBadge = UIKit::Badge(upgrade->gameObject(), "!");

    // Modes above the big buttons: dive (with its cooldown) and fishing.
    {
        Image* face = engine::UIBuild::CreatePanel(actions, "Dive", {0.16f, 0.5f, 0.78f, 1}, 1000);
        // The big buttons end at 24 + 150 = 174 from the bottom, so 196 leaves 22 above them.
        // Fishing stands to the left at 24 + 124 + 18 = 166.
        face->Rect()->Place({1, 0}, {-24, 196}, {124, 124});
        face->SetGradient({0.1f, 0.36f, 0.62f, 1});
        face->SetShadow({0, 0, 0, 0.3f}, {0, -5}, 12);
        face->SetOutline({1, 1, 1, 0.7f}, 3);
        // The face is a plain panel and not a CardButton, so the click handling and the press
        // feedback are added separately, as on the fishing button.
        hud->diveButton = face->gameObject().AddComponent<engine::Button>();
        face->gameObject().AddComponent<ButtonFeedback>();
        UIKit::Icon(face->gameObject(), "Icon", "shark", 60, {0.5f, 0.5f}, {0, 14});
        // Created after the icon and before the label, so the shade darkens the icon while the
        // caption stays readable on top. A fill amount of 0 shows no shade; a larger one covers a
        // wider sector.
        Image* cd = UIKit::Panel(face->gameObject(), "Cooldown", {0, 0, 0, 0.45f}, 0);
        cd->SetSprite("ui/circle");
        cd->SetFillMethod(Image::FillMethod::Radial360);
        cd->SetFillAmount(0);
        hud->diveCooldown = cd;
        hud->diveLabel = UIKit::Label(face->gameObject(), "Label", "潜水", 26, kWhite, TextAnchor::MiddleCenter, true);
        hud->diveLabel->Rect()->Place({0.5f, 0}, {0, 12}, {120, 32});
        hud->diveAdBadge = UIKit::Badge(face->gameObject(), "", 36);
        // This badge shows a play icon in place of words, so the text that UIKit::Badge creates is
        // switched off.
        if (auto* t = hud->diveAdBadge->transform().Find("Text")) t->gameObject().SetActive(false);
        UIKit::Icon(*hud->diveAdBadge, "Play", "play", 22);
    }
    {
        Image* face = engine::UIBuild::CreatePanel(actions, "Fishing", {0.98f, 0.78f, 0.3f, 1}, 1000);
        face->Rect()->Place({1, 0}, {-166, 196}, {124, 124});
        face->SetGradient({0.92f, 0.6f, 0.16f, 1});
        face->SetShadow({0, 0, 0, 0.3f}, {0, -5}, 12);
        face->SetOutline({1, 1, 1, 0.7f}, 3);
        hud->fishingButton = face->gameObject().AddComponent<engine::Button>();
        face->gameObject().AddComponent<ButtonFeedback>();
        UIKit::Icon(face->gameObject(), "Icon", "fish", 60, {0.5f, 0.5f}, {0, 14});
        // Unlike the dive label, this one is not handed to the HUD: its caption stays fixed.
        TextLabel* l = UIKit::Label(face->gameObject(), "Label", "钓鱼", 26, kWhite, TextAnchor::MiddleCenter, true);
        l->Rect()->Place({0.5f, 0}, {0, 12}, {120, 32});
    }
}

// --- Feedback layer -------------------------------------------------------------------

void UISceneBuilder::BuildFeedback(UIManager& ui, GameObject& root) {
    // Lies above the popups, so the combo text is visible over an open one, and below the banner
    // and the title screen. The text starts empty and draws nothing until it is set.
    GameObject& layer = Layer(root, "Feedback");
    ui.feedbackLayer = layer.GetComponent<RectTransform>();
    TextLabel* combo = UIKit::Label(layer, "Combo", "", 64, {1, 0.85f, 0.2f, 1}, TextAnchor::MiddleCenter, true);
    combo->Rect()->Place({0.5f, 0.5f}, {0, 0}, {800, 100});
    combo->SetOutline({0.25f, 0.1f, 0.02f, 0.9f}, 4);
    ui.comboText = combo;
}

void UISceneBuilder::BuildToast(UIManager& ui, GameObject& root) {
    GameObject& layer = Layer(root, "Toast");
    Toast* toast = layer.AddComponent<Toast>();
    toast->group = layer.AddComponent<engine::CanvasGroup>();
    // The layer spans the screen, so it must let clicks through to whatever is below a toast.
    toast->group->SetBlocksRaycasts(false);
    Image* panel = UIKit::Panel(layer, "Panel", {0.07f, 0.1f, 0.18f, 0.92f}, 1000);
    // The toasts' band: low in the middle, above the action buttons, the
    // dive and fishing buttons and the title's sign-in button, below the
    // banner's band; the top is left to the hints and the panels' headers.
    panel->Rect()->Place({0.5f, 0}, {0, kToastBandBottom}, {1000, 78});
    panel->SetOutline({1, 1, 1, 0.15f}, 2);
    panel->SetShadow({0, 0, 0, 0.3f}, {0, -4}, 14);
    // The toast gets the panel's rect and not the layer's, since it is the panel that steps aside
    // for the tutorial ring.
    toast->panel = panel->Rect();
    toast->label = UIKit::Label(panel->gameObject(), "Label", "", 32, kWhite, TextAnchor::MiddleCenter, false);
    toast->label->Rect()->Stretch(30, 0, 30, 0);
    toast->label->SetOverflow(TextLabel::Overflow::Ellipsis);
    // A forced tutorial step's ring stays clear: the toast steps off it. The
    // hub's own mask (asked every frame a toast shows, so no scene search).
    engine::Weak<UIManager> hub(&ui);
    toast->keepClear = [hub]() -> std::optional<engine::UIRect> {
        UIManager* h = hub.Get();
        TutorialMask* mask = h ? h->TutorialMask() : nullptr;
        if (!mask || !mask->Visible() || !mask->ring) return std::nullopt;
        return mask->ring->ScreenRect();
    };
    ui.toast = toast;
}

void UISceneBuilder::BuildBanner(UIManager& ui, GameObject& root) {
    GameObject& layer = Layer(root, "Banner");
    Banner* banner = layer.AddComponent<Banner>();
    banner->group = layer.AddComponent<engine::CanvasGroup>();
    // A banner lies across the middle of the screen, so it too must let clicks through to the
    // game.
    banner->group->SetBlocksRaycasts(false);
    // The banner's band: the middle of the screen, between the hints' band
    // at the top and the toasts' band below.
    RectTransform& content = UIKit::Element(layer, "Content", {0.5f, 0.5f}, {0, kBannerRise}, {1100, 420});
    // Rays, ribbon and subtitle are all children of this element, so the banner can move or scale
    // them as one. The rays come first and therefore lie behind the ribbon.
    banner->content = &content;
    Image* rays = UIKit::Panel(content.gameObject(), "Rays", {1, 0.92f, 0.5f, 0.9f}, 0);
    rays->SetSprite("ui/rays");
    rays->Rect()->Place({0.5f, 0.5f}, {0, 40}, {720, 720});
    banner->rays = rays->Rect();
    banner->raysImage = rays;
    Image* ribbon = UIKit::Panel(content.gameObject(), "Ribbon", {1, 0.72f, 0.15f, 1}, 40);
    ribbon->Rect()->Place({0.5f, 0.5f}, {0, 56}, {880, 110});
    ribbon->SetGradient({0.85f, 0.55f, 0.1f, 1});
    ribbon->SetOutline({1, 1, 1, 0.85f}, 4);
    ribbon->SetShadow({0, 0, 0, 0.35f}, {0, -8}, 20);
    banner->ribbon = ribbon;
    banner->titleText = UIKit::Label(ribbon->gameObject(), "Title", "", 60, kWhite, TextAnchor::MiddleCenter, true);
    banner->titleText->SetOutline({0.3f, 0.15f, 0.02f, 0.7f}, 3);
    Image* sub = UIKit::Panel(content.gameObject(), "SubtitleBack", {0.05f, 0.08f, 0.16f, 0.8f}, 28);
    // The ribbon is centred at 56 and reaches down to 1 above the middle; the subtitle is centred
    // at -62 and reaches up to -12. That keeps 13 between them, so a higher subtitle panel has to
    // move down as well.
    sub->Rect()->Place({0.5f, 0.5f}, {0, -62}, {820, 100});
    banner->subtitleText = UIKit::Label(sub->gameObject(), "Subtitle", "", 34, kWhite, TextAnchor::MiddleCenter, true);
    // Longer subtitles wrap inside the 24 and 6 margins, which leave 772 x 88 of the panel, and
    // shrink when they still do not fit.
    banner->subtitleText->SetWrap(true);
    banner->subtitleText->Rect()->Stretch(24, 6, 24, 6);
    banner->subtitleText->SetShrinkToFit(0.65f);
    ui.banner = banner;
}

// --- Popups -------------------------------------------------------------------------------

void UISceneBuilder::BuildPopups(UIManager& ui, GameObject& layer) {
    // The order here is only the starting order within the layer: UIPopup::Open moves a popup to
    // the end, above its siblings. Popups are left active at this point, as UIPopup::Awake hides
    // those that are not open.
    ui.buildPanel = BuildPanel::CreateDefault(layer);
    ui.settingsPanel = SettingsPanel::CreateDefault(layer);
    ui.buildingInfo = BuildingInfoPanel::CreateDefault(layer);
    // Below the confirmation dialog, which asks before a dismissal.
    ui.survivorPanel = SurvivorPanel::CreateDefault(layer);
    ui.relicPanel = RelicPanel::CreateDefault(layer);
    ui.warehousePanel = WarehousePanel::CreateDefault(layer);
    ui.shopPanel = ShopPanel::CreateDefault(layer);
    ui.expeditionPanel = ExpeditionPanel::CreateDefault(layer);
    ui.expeditionResult = ExpeditionResultPopup::CreateDefault(layer);
    ui.displayStandPanel = DisplayStandPanel::CreateDefault(layer);
    {
        // PopupShell supplies the frame and the title; its group and window go into the fields
        // that UIPopup::Open and Close animate.
        UIKit::Shell s = UIKit::PopupShell(layer, "ConfirmDialog", {780, 440});
        auto* d = s.root->AddComponent<ConfirmDialog>();
        d->group = s.group;
        d->window = s.window;
        d->titleText = s.title;
        GameObject& win = s.window->gameObject();
        d->bodyText = UIKit::Label(win, "Body", "", 32, UIKit::InkColor(), TextAnchor::MiddleCenter, false);
        d->bodyText->SetWrap(true);
        d->bodyText->Rect()->Place({0.5f, 0.5f}, {0, 20}, {660, 170});
        d->noButton = UIKit::TextButton(win, "No", "取消", UIKit::Grey());
        // Both buttons are 280 wide and centred 170 to either side of the middle, so they span
        // -310 to -30 and 30 to 310, with 60 between them.
        d->noButton->gameObject().GetComponent<RectTransform>()->Place({0.5f, 0}, {-170, 40}, {280, 96});
        d->yesButton = UIKit::TextButton(win, "Yes", "确定", UIKit::Green());
        d->yesButton->gameObject().GetComponent<RectTransform>()->Place({0.5f, 0}, {170, 40}, {280, 96});
        // The caption of the yes button is kept so that it can change with the question; the no
        // button keeps its fixed one. If there is no "Label" child, yesText is left as it was.
        if (auto* l = d->yesButton->transform().Find("Label")) d->yesText = l->gameObject().GetComponent<TextLabel>();
        ui.confirmDialog = d;
    }
    {
        UIKit::Shell s = UIKit::PopupShell(layer, "AdOffer", {800, 500});
        auto* p = s.root->AddComponent<AdOfferPopup>();
        p->group = s.group;
        p->window = s.window;
        p->titleText = s.title;
        GameObject& win = s.window->gameObject();
        Image* disc = UIKit::Panel(win, "IconBack", {1, 0.93f, 0.78f, 1}, 1000);
        // The disc ends at 60 + 150 = 210 and the body text starts at 240 and ends at 750, inside
        // the 800-wide window.
        disc->Rect()->Place({0, 0.5f}, {60, 30}, {150, 150});
        p->icon = UIKit::Icon(disc->gameObject(), "Icon", "food", 110);
        p->bodyText = UIKit::Label(win, "Body", "", 32, UIKit::InkColor(), TextAnchor::MiddleLeft, false);
        p->bodyText->SetWrap(true);
        p->bodyText->Rect()->Place({0, 0.5f}, {240, 30}, {510, 190});
        // The caption is left empty here; AdButton receives the label and the placement, which
        // ties this popup's button to the FoodEmergency offer.
        engine::Button* cta = UIKit::TextButton(win, "Claim", "", UIKit::Green());
        cta->gameObject().GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 40}, {380, 100});
        p->adButton = cta->gameObject().AddComponent<AdButton>();
        p->adButton->placement = AdPlacement::FoodEmergency;
        if (auto* l = cta->transform().Find("Label")) p->adButton->label = engine::Weak<TextLabel>(l->gameObject().GetComponent<TextLabel>());
        Image* x = engine::UIBuild::CreatePanel(win, "Close", UIKit::Grey(), 1000);
        x->Rect()->Place({1, 1}, {-18, -18}, {64, 64});
        p->closeButton = x->gameObject().AddComponent<engine::Button>();
        UIKit::Icon(x->gameObject(), "Icon", "close", 34);
        ui.adOffer = p;
    }
    ui.upgradePanel = UpgradePanel::CreateDefault(layer);
    ui.achievementPanel = AchievementPanel::CreateDefault(layer);
    ui.researchPanel = ResearchPanel::CreateDefault(layer);
    ui.supplyPanel = SupplyPanel::CreateDefault(layer);
    ui.levelUpGift = LevelUpGiftPopup::CreateDefault(layer);
    ui.offlinePopup = OfflinePopup::CreateDefault(layer);
    ui.relicReveal = RelicRevealPopup::CreateDefault(layer);
    ui.catchPopup = CatchPopup::CreateDefault(layer);
    ui.fishEscaped = FishEscapedPopup::CreateDefault(layer);
    ui.diveHud = DiveHUD::CreateDefault(layer);
    ui.diveSummary = DiveSummaryPopup::CreateDefault(layer);
}

// --- Templates ----------------------------------------------------------------------------

void UISceneBuilder::BuildTemplates(UIManager& ui) {
    // The function runs once for each object made from the template, with the scene passed in. It
    // captures nothing, so it depends neither on the manager nor on this call, and it wires the
    // component's references before returning the object.
    auto floating = std::make_unique<engine::Template>("FloatingText", [](engine::Scene& s) {
        GameObject* go = s.CreateObject("FloatingText");
        go->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {500, 70});
        auto* ft = go->AddComponent<FloatingText>();
        ft->label = go->AddComponent<TextLabel>();
        ft->label->SetFontSize(44);
        ft->label->SetBold(true);
        // Without wrapping, a text wider than the 500 box stays on one line.
        ft->label->SetWrap(false);
        ft->label->SetAlignment(TextAnchor::MiddleCenter);
        ft->label->SetOutline({0.05f, 0.08f, 0.15f, 0.85f}, 3);
        return go;
    });
    auto flying = std::make_unique<engine::Template>("FlyingIcon", [](engine::Scene& s) {
        GameObject* go = s.CreateObject("FlyingIcon");
        go->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {64, 64});
        auto* fi = go->AddComponent<FlyingIcon>();
        fi->image = go->AddComponent<Image>();
        fi->image->SetPreserveAspect(true);
        // Icons fly across buttons, so they must not catch the clicks meant for those.
        fi->image->SetRaycastTarget(false);
        return go;
    });
    auto bubble = std::make_unique<engine::Template>("ScreenBubble", [](engine::Scene& s) {
        GameObject* go = s.CreateObject("ScreenBubble");
        RectTransform* rt = go->AddComponent<RectTransform>();
        // The pivot is at the bottom centre, so a bubble's position is that of its foot and it
        // extends upwards from there. The body uses the same pivot, which makes it grow from the
        // foot when scaled.
        rt->SetAnchor({0.5f, 0.5f}).SetPivot({0.5f, 0}).SetSizeDelta({380, 96});
        auto* b = go->AddComponent<ScreenBubble>();
        b->group = go->AddComponent<engine::CanvasGroup>();
        b->group->SetBlocksRaycasts(false);
        // A new bubble is invisible until its alpha is raised, so it does not flash up before it
        // has been placed and given its text.
        b->group->SetAlpha(0);
        Image* body = UIKit::Panel(*go, "Body", {1, 1, 1, 0.96f}, 30);
        body->SetShadow({0, 0, 0, 0.25f}, {0, -4}, 10);
        body->Rect()->SetPivot({0.5f, 0});
        b->body = body->Rect();
        b->text = UIKit::Label(body->gameObject(), "Text", "", 28, UIKit::InkColor(), TextAnchor::MiddleCenter, false);
        b->text->SetWrap(true);
        b->text->Rect()->Stretch(18, 6, 18, 6);
        return go;
    });
    // The raw pointers are taken before the moves below, because a moved-from unique_ptr is null.
    // The templates themselves do not move, so the pointers stay valid for as long as
    // ownedTemplates keeps them.
    ui.floatingTextPrefab = floating.get();
    ui.flyingIconPrefab = flying.get();
    ui.bubblePrefab = bubble.get();
    ui.ownedTemplates.push_back(std::move(floating));
    ui.ownedTemplates.push_back(std::move(flying));
    ui.ownedTemplates.push_back(std::move(bubble));
}

}  // namespace game
