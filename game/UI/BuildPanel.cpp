/*
 * Fills a popup with building cards, filters them by tab and raft level, and turns a tap on a card
 * into place mode or a toast. Open leads to OnOpened, which wires the buttons if that is still
 * pending, makes the cards if there are none, and hands over to SetTab; SetTab alone decides which
 * tabs and cards are active. Update and SetTab refresh active cards only, so a hidden card may
 * hold old prices until its tab is chosen. The cards point at definitions owned by the
 * GameManager's config, which must therefore outlive the panel. OnCardClicked works out level,
 * research and price afresh instead of reading the card's last drawn state.
 */
#include "UI/BuildPanel.h"

#include <algorithm>

#include "Build/BuildController.h"
#include "Build/BuildLinks.h"
#include "Build/IBuildSite.h"
#include "Core/GameManager.h"
#include "Core/Inventory.h"
#include "Core/ResourceBank.h"
#include "Data/BuildCategoryInfo.h"
#include "Data/BuildingDefinition.h"
#include "Data/ItemDefinition.h"
#include "Data/ResourceInfo.h"
#include "Data/TechDefinition.h"
#include "UI/BuildCard.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIBuild.h"

namespace game {

namespace {

// Falls back to level 1 without a GameManager, so the reach and lock tests still have a valid
// level.
int CurrentRaftLevel() {
    GameManager* hub = GameManager::I();
    return hub ? hub->RaftLevelIndex() : 1;
}

// Levels count from 1 while the config list counts from 0, so level 3 reads entry 2. A level
// outside the list gives an empty name, which leaves the toast's brackets empty.
std::string LevelName(int level) {
    GameManager* hub = GameManager::I();
    if (!hub || level < 1 || level > static_cast<int>(hub->Config().levels.size())) return "";
    return hub->Config().levels[static_cast<size_t>(level - 1)].name;
}

}  // namespace

// One level of preview: on a raft of level 2, a building with unlockLevel 3 is shown and one with
// unlockLevel 4 is not. OnCardClicked uses the stricter test without the + 1, so a visible card
// can still be locked.
bool BuildPanel::InReach(const BuildingDefinition& def, int raftLevel) { return raftLevel + 1 >= def.unlockLevel; }

// --- Set-up ---------------------------------------------------------------------

void BuildPanel::Awake() {
    UIPopup::Awake();
    Setup();
}

void BuildPanel::Setup() {
    // Returning before setup_ is set keeps the method repeatable while no button exists. Once it
    // has run, buttons assigned later are not wired, so assign them all first.
    if (setup_ || (!closeButton && tabButtons.empty())) return;
    setup_ = true;
    if (closeButton) closeButton->OnClick().AddListener([this] { Close(); });
    for (size_t k = 0; k < tabButtons.size(); ++k) {
        if (!tabButtons[k]) continue;
        // Each listener needs its own copy of the index, because k moves on and is gone when the
        // tap arrives.
        const int category = static_cast<int>(k);
        tabButtons[k]->OnClick().AddListener([this, category] {
            BuildLinks::I().PlaySound("click", 0.7f, 0.05f);
            SetTab(category);
        });
    }
}

// --- Open and close -------------------------------------------------------------

void BuildPanel::OpenTab(int category) {
    // Written before Open, because OnOpened reads tab_ to choose what to show.
    tab_ = category;
    Open();
}

// --- Contents ---------------------------------------------------------------------

void BuildPanel::OnOpened() {
    Setup();
    // Must come before SetTab, which looks through the cards to decide which tabs to offer. If no
    // card could be made, the list stays empty and the next opening tries again.
    if (cards_.empty()) BuildCards();
    SetTab(tab_);
    WriteLayerHint();
}

void BuildPanel::BuildCards() {
    GameManager* hub = GameManager::I();
    engine::Scene* scene = engine::Scene::Current();
    if (!hub || !scene) return;
    std::vector<const BuildingDefinition*> defs;
    for (const auto& def : hub->Config().buildings) defs.push_back(def.get());
    // The stable sort keeps definitions with equal sortOrder in their config order, so the
    // catalogue looks the same on every run.
    std::stable_sort(defs.begin(), defs.end(),
                     [](const BuildingDefinition* a, const BuildingDefinition* b) { return a->sortOrder < b->sortOrder; });
    const engine::Template& tmpl = cardTemplate ? *cardTemplate : BuildCard::DefaultTemplate();
    engine::Transform* parent = content ? &content->transform() : &transform();
    for (const BuildingDefinition* def : defs) {
        engine::GameObject* go = scene->Instantiate(tmpl, parent);
        BuildCard* card = go ? go->GetComponent<BuildCard>() : nullptr;
        // A template without a BuildCard yields nothing to bind; its copy is destroyed and that
        // definition gets no card, so cards_ never holds null.
        if (!card) {
            if (go) scene->Destroy(go);
            continue;
        }
        go->SetName("Card_" + def->id);
        card->Bind(def, [this](const BuildingDefinition* d) { OnCardClicked(d); });
        cards_.push_back(card);
    }
}

void BuildPanel::SetTab(int category) {
    // 1.
    tab_ = category;
    const int level = CurrentRaftLevel();
    // 2. Tab looks and which tabs are offered.
    for (size_t i = 0; i < tabButtons.size(); ++i) {
        const int index = static_cast<int>(i);
        if (i < tabImages.size() && tabImages[i]) {
            tabImages[i]->SetSprite(index == category ? tabOn : tabOff);
            tabImages[i]->SetColor(index == category ? tabOnColor : tabOffColor);
        }
        if (!tabButtons[i]) continue;
        // Tab 0 starts as shown so that one tab remains even when nothing is in reach. Any other
        // tab needs one card of its category in reach, whichever tab is currently chosen.
        bool shown = index == 0;
        for (const BuildCard* card : cards_)
            if (!shown && static_cast<int>(card->Def()->category) == index && InReach(*card->Def(), level)) shown = true;
        tabButtons[i]->gameObject().SetActive(shown);
    }
    // 3. Cards of this category within reach.
    for (BuildCard* card : cards_) {
        const bool shown = static_cast<int>(card->Def()->category) == category && InReach(*card->Def(), level);
        card->gameObject().SetActive(shown);
    }
    // 4.
    if (scroll) scroll->SetToTop();
    // 5.
    for (BuildCard* card : cards_)
        if (card->gameObject().ActiveSelf()) card->Refresh();
}

void BuildPanel::WriteLayerHint() {
    if (!layerHint) return;
    BuildController* build = BuildController::Find();
    IBuildSite* site = build ? build->Site() : nullptr;
    // The view layer counts from 0 and the text from 1: view 1 writes storey 2. A view of 0 or
    // below, which includes the -1 used without a site, gives the all-storeys hint, and only if
    // something stands above layer 0; otherwise the label is blank.
    const int view = site ? site->ViewLayer() : -1;
    if (view <= 0) layerHint->SetText(site && site->HighestLayer() > 0 ? kAllStoreys : "");
    else layerHint->SetText(engine::Format(kOneStorey, view + 1));
}

void BuildPanel::OnCardClicked(const BuildingDefinition* def) {
    if (!def) return;
    const BuildLinks& links = BuildLinks::I();
    // 1. Locked by level.
    if (CurrentRaftLevel() < def->unlockLevel) {
        links.Toast(engine::Format(kLevelLocked, def->unlockLevel, LevelName(def->unlockLevel)), 2.0f);
        return;
    }
    // 2. Needs research.
    if (!links.BuildingAvailable(*def)) {
        // kNeedResearch opens the bracket and the literal here closes it; change both together.
        // Without a requiredTech the brackets stay empty.
        links.Toast(std::string(kNeedResearch) + (def->requiredTech ? def->requiredTech->displayName : "") + "」", 2.0f);
        return;
    }
    GameManager* hub = GameManager::I();
    if (!hub || !hub->HasSave()) return;
    BuildController* build = BuildController::Find();
    IBuildSite* site = build ? build->Site() : nullptr;
    // The site may price a building differently from its definition, so its answer takes
    // precedence; the plain cost serves only when there is no site.
    const Cost cost = site ? site->BuildCost(*def) : def->cost;
    // 3. Affordable: the items decide.
    if (hub->Bank().CanAfford(cost)) {
        // Items are looked at only after the bank can pay. A player short of both wood and an item
        // is told about the wood first, and about the item on a later tap.
        if (const ItemDefinition* missing = hub->Inventory().FirstMissing(def->itemCost)) {
            links.Toast("缺少" + missing->displayName + "！", 1.8f);
            return;
        }
        links.PlaySound("click", 1.0f, 0.05f);
        Close();
        if (build) build->EnterPlace(def);
        return;
    }
    // 4. The resource that is short.
    if (const std::optional<ResourceType> missing = hub->Bank().Missing(cost)) {
        links.Toast(ResourceInfo::Name(*missing) + kShort, 1.5f);
        links.PunchCounter(*missing);
    }
}

// Compares addresses, not ids, so a copy of a definition finds nothing. Cards hidden by the
// current tab are found too, and before the first opening the result is nullptr.
engine::RectTransform* BuildPanel::CardRect(const BuildingDefinition* def) const {
    for (BuildCard* card : cards_)
        if (card->Def() == def) return card->gameObject().GetComponent<engine::RectTransform>();
    return nullptr;
}

// --- Per frame -----------------------------------------------------------------------

void BuildPanel::Update() {
    // Uses the global frame number (10, 20, 30 and so on), so the panel keeps no counter. SetTab
    // has already refreshed the cards on opening, so nothing waits for the first tick.
    if (!IsOpen() || engine::Time::FrameCount() % kRefreshEvery != 0) return;
    for (BuildCard* card : cards_)
        if (card->gameObject().ActiveSelf()) card->Refresh();
}

// --- Default look ----------------------------------------------------------------------

BuildPanel* BuildPanel::CreateDefault(engine::GameObject& canvas) {
    using engine::UIBuild;
    engine::RectTransform& rootRect = UIBuild::CreateElement(canvas, "BuildPanel");
    engine::GameObject& root = rootRect.gameObject();
    // A light veil over the sea that takes every tap outside the sheet.
    auto* dim = root.AddComponent<engine::Image>();
    dim->SetColor({0.02f, 0.05f, 0.1f, 0.22f});
    auto* panel = root.AddComponent<BuildPanel>();
    panel->group = root.AddComponent<engine::CanvasGroup>();

    // A sheet along the bottom edge, so the raft stays in view above it.
    engine::Image* window = UIBuild::CreatePanel(root, "Window", {0.11f, 0.17f, 0.27f, 0.96f}, 40);
    window->SetRoundedCorners(true, true, false, false);
    // Anchored to both bottom corners: the zero in the size means as wide as the canvas, and only
    // the height is fixed.
    window->Rect()->SetAnchors({0, 0}, {1, 0}).SetPivot({0.5f, 0}).SetAnchoredPosition({0, 0}).SetSizeDelta({0, kSheetHeight});
    window->SetShadow({0, 0, 0, 0.35f}, {0, 6}, 28);
    panel->window = window->Rect();
    engine::GameObject& win = window->gameObject();

    engine::TextLabel* title = UIBuild::CreateLabel(win, "Title", "建造", 46, {1, 1, 1, 1}, engine::TextAnchor::MiddleLeft);
    title->SetBold(true);
    title->Rect()->Place({0, 1}, {48, -18}, {300, 64});

    engine::Button* close = UIBuild::CreateButton(win, "Close", "关闭", {0.86f, 0.36f, 0.32f, 1}, {});
    close->gameObject().GetComponent<engine::RectTransform>()->Place({1, 1}, {-36, -18}, {160, 68});
    panel->closeButton = close;

    // Tabs, in BuildCategory order; hidden tabs close up.
    engine::RectTransform& tabs = UIBuild::CreateElement(win, "Tabs");
    // Each tab takes 196 plus a gap of 14. Six tabs need 1246 of the 1400 units; a seventh would
    // need 1456 and exceed the row at its preferred width.
    tabs.Place({0, 1}, {230, -18}, {1400, 68});
    auto* row = tabs.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = 14;
    row->childForceExpandHeight = true;
    // Setup takes a button's position in tabButtons as its category, so All must list the
    // categories in the order of their numeric values.
    for (BuildCategory c : BuildCategoryInfo::All) {
        engine::Button* tab = UIBuild::CreateButton(tabs.gameObject(), "Tab_" + std::to_string(static_cast<int>(c)),
                                                    BuildCategoryInfo::Name(c), {1, 1, 1, 1}, {});
        auto* size = tab->gameObject().AddComponent<engine::LayoutElement>();
        size->preferredWidth = 196;
        panel->tabButtons.push_back(tab);
        panel->tabImages.push_back(tab->gameObject().GetComponent<engine::Image>());
    }
    panel->tabOnColor = {0.98f, 0.72f, 0.26f, 1};
    panel->tabOffColor = {0.24f, 0.33f, 0.46f, 1};

    // The cards scroll in a grid.
    engine::RectTransform& view = UIBuild::CreateElement(win, "Scroll");
    // Leaves 560 - 60 - 100 = 400 units of height. One card row needs 372 plus 24 of padding, 396,
    // so a single row fits whole; check this sum when changing the card height or the sheet.
    view.Stretch(24, 60, 24, 100);
    auto* hit = view.gameObject().AddComponent<engine::Image>();
    // Practically invisible, but it gives the view a graphic of its own, so a drag that starts
    // between two cards still has something to hit.
    hit->SetColor({1, 1, 1, 0.001f});
    view.gameObject().AddComponent<engine::RectMask>();
    auto* scroll = view.gameObject().AddComponent<engine::ScrollRect>();
    engine::RectTransform& cards = UIBuild::CreateElement(view.gameObject(), "Content");
    // Pinned to the top edge with its pivot there, so the content grows downwards as rows are
    // added. The height of 0 is a start value that the fitter below replaces.
    cards.SetAnchors({0, 1}, {1, 1}).SetPivot({0.5f, 1}).SetAnchoredPosition({0, 0}).SetSizeDelta({0, 0});
    auto* grid = cards.gameObject().AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {BuildCard::kWidth, BuildCard::kHeight};
    grid->spacing = {24, 24};
    grid->padding.left = grid->padding.right = 16;
    grid->padding.top = grid->padding.bottom = 12;
    cards.gameObject().AddComponent<engine::ContentSizeFitter>();
    scroll->SetContent(&cards);
    panel->scroll = scroll;
    panel->content = &cards;

    engine::TextLabel* hint = UIBuild::CreateLabel(win, "LayerHint", "", 26, {0.8f, 0.9f, 1, 0.9f});
    hint->Rect()->Place({0.5f, 0}, {0, 12}, {1500, 40});
    panel->layerHint = hint;

    // The component was added before its buttons existed, so they are wired here, once all are
    // assigned.
    panel->Setup();
    root.SetActive(false);
    return panel;
}

}  // namespace game
