/*
 * Shows one building's name, stats, staffing and upgrade price, and carries out upgrading,
 * demolishing and a jump to a related screen. Show sets the target and opens the popup; Refresh
 * then redraws everything from the live building, again after each upgrade attempt and at
 * intervals from Update. The target is held weakly, so the building may vanish at any time: every
 * handler fetches it anew and Update closes the panel once it is gone. Demolishing takes two
 * presses, remembered in confirmDemolish_, which Show clears. The static text and rule helpers
 * read only the building and the managers, so they work without an open panel.
 */
#include "UI/BuildingInfoPanel.h"

#include <cmath>

#include "Audio/AudioManager.h"
#include "Buildings/Building.h"
#include "Buildings/ResearchBuilding.h"
#include "Buildings/TowerBuilding.h"
#include "Core/GameManager.h"
#include "Core/Inventory.h"
#include "Core/NumberFormat.h"
#include "Core/ResourceBank.h"
#include "Data/BuildingDefinition.h"
#include "Data/ItemDefinition.h"
#include "Data/ItemListUtil.h"
#include "Data/ResourceInfo.h"
#include "Data/SpecialtyInfo.h"
#include "FX/FXManager.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftTile.h"
#include "Survivors/Survivor.h"
#include "Survivors/SurvivorManager.h"
#include "UI/BuildingInfoLinks.h"
#include "UI/UIKit.h"
#include "UI/UIManager.h"
#include "UI/UISound.h"
#include "Util/Tween.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIBuild.h"

namespace game {

namespace {

// Every interface sound of the panel has the same small pitch spread.
constexpr float kPitch = 0.05f;
// For the refusals explained after a failed upgrade; the toast about the absent boat sets its own,
// longer time.
constexpr float kToastSeconds = 1.5f;

// White leaves the star sprite in its own colours; the other tint darkens it and makes it half
// transparent for levels not yet reached.
const glm::vec4 kStarOn{1, 1, 1, 1};
const glm::vec4 kStarOff{0.3f, 0.3f, 0.3f, 0.5f};

// Null without a GameManager and possibly without its interface, so every caller tests the result.
UIManager* UI() {
    GameManager* hub = GameManager::I();
    return hub ? hub->UI() : nullptr;
}

void ShowToast(const std::string& text, float seconds) {
    if (UIManager* ui = UI()) ui->ShowToast(text, seconds);
}

void Puff(const glm::vec3& at, float scale) {
    GameManager* hub = GameManager::I();
    if (FXManager* fx = hub ? hub->FX() : nullptr) fx->Spawn(fx->buildPuff, at, scale);
}

bool IsDisplayStand(const Building& b) { return b.Def() && b.Def()->kind == BuildingKind::Display; }
bool IsDock(const Building& b) { return b.Def() && b.Def()->kind == BuildingKind::Dock; }

// Replaces every line break with two spaces, so the next level fits one line.
std::string OneLine(std::string s) {
    // Each break turns one character into two, so the text grows by one per break; the 8 spare
    // characters cover eight breaks without another allocation.
    std::string out;
    out.reserve(s.size() + 8);
    for (char c : s) {
        if (c == '\n') out += "  ";
        else out += c;
    }
    return out;
}

}  // namespace

// --- Rules ------------------------------------------------------------------------------

Cost BuildingInfoPanel::Refund(const Cost& base) {
    // Each resource is halved and rounded down separately: 25 wood and 1 scrap give back 12 wood
    // and 0 scrap.
    const Cost half = base * 0.5;
    return {std::floor(half.wood), std::floor(half.scrap), std::floor(half.food), std::floor(half.gold)};
}

std::string BuildingInfoPanel::StatsLine(const Building& b) {
    std::string s = b.StatsText(b.Level());
    // At the top level there is no next level to ask for, so the line ends after the current
    // stats.
    if (!b.IsMaxLevel()) s += kNextOpen + OneLine(b.StatsText(b.Level() + 1)) + kNextClose;
    return s;
}

std::string BuildingInfoPanel::WorkerLine(const Building& b) {
    const BuildingDefinition* def = b.Def();
    if (!def) return "";
    // Layers count from 0, and layer 0 gets no storey text; layer 1 is written as storey 2. A
    // building without a tile is treated as standing on layer 0.
    const int layer = b.Tile() ? b.Tile()->Layer() : 0;
    std::string line = layer > 0 ? engine::Format(kStorey, layer + 1) : std::string();
    if (def->needsWorker) {
        const std::string suffix =
            def->workerSpecialty == Specialty::None ? "" : "（" + SpecialtyInfo::Name(def->workerSpecialty) + "最佳）";
        const SurvivorSave* data = b.Worker() ? b.Worker()->Data() : nullptr;
        // No worker data does not settle the matter: a building may count as staffed without a
        // survivor, and that case gets the unattended wording instead of the missing-worker one.
        if (!data) {
            if (b.IsStaffed()) line += kUnattended + suffix;
            else line += kNoWorkerOpen + suffix + kNoWorkerClose;
        } else if (b.IsStaffed()) {
            line += engine::Format(kWorking, data->name, SpecialtyInfo::Stars(data->rank),
                                   SpecialtyInfo::Name(data->specialty), static_cast<double>(b.EfficiencyPercent()));
        } else {
            // A survivor is assigned but the building is not staffed yet, so the line says who is
            // coming and gives no efficiency.
            line += kComingOpen + data->name + kComingClose;
        }
        // Returns here, so a building that needs a worker never shows its habitability.
        return line;
    }
    const int h = b.HabitabilityContribution();
    // Only a positive value needs a sign added, since a negative number brings its own: 3 becomes
    // +3 and -2 stays -2. Zero adds nothing, which can leave the line empty.
    if (h != 0) line += engine::Format(kHabit, h > 0 ? "+" : "", h);
    return line;
}

// The order matters, because one building can match several tests. A research building that also
// needs a worker offers research, and the survivor list is only the last choice, once the colony
// is unlocked.
BuildingInfoPanel::ExtraAction BuildingInfoPanel::ExtraFor(const Building& b) {
    if (IsDisplayStand(b)) return ExtraAction::DisplayStand;
    if (IsDock(b)) return ExtraAction::Expeditions;
    if (dynamic_cast<const ResearchBuilding*>(&b)) return ExtraAction::Research;
    if (b.Def() && b.Def()->needsWorker) {
        GameManager* hub = GameManager::I();
        SurvivorManager* roster = hub ? hub->Survivors() : nullptr;
        if (roster && roster->ColonyUnlocked()) return ExtraAction::Survivors;
    }
    return ExtraAction::None;
}

std::string BuildingInfoPanel::ExtraWording(ExtraAction a) {
    switch (a) {
        case ExtraAction::DisplayStand: return kExtraDisplay;
        case ExtraAction::Expeditions: return kExtraDock;
        case ExtraAction::Research: return kExtraResearch;
        case ExtraAction::Survivors: return kExtraWorker;
        case ExtraAction::None: break;
    }
    return "";
}

// --- Set-up -------------------------------------------------------------------------------

void BuildingInfoPanel::Awake() {
    UIPopup::Awake();
    Setup();
}

void BuildingInfoPanel::Setup() {
    // With none of the four buttons present, setup_ stays false and a later call can try again.
    // The first call that finds any button wires those that exist and ends the set-up for good.
    if (setup_ || (!closeButton && !upgradeButton && !demolishButton && !extraButton)) return;
    setup_ = true;
    // The listeners keep a weak handle instead of this, so a click delivered after the panel is
    // destroyed does nothing.
    engine::Weak<BuildingInfoPanel> self(this);
    auto wire = [self](engine::Button* b, void (BuildingInfoPanel::*handler)()) {
        if (!b) return;
        b->OnClick().AddListener([self, handler] {
            if (BuildingInfoPanel* p = self.Get()) (p->*handler)();
        });
    };
    wire(closeButton, &BuildingInfoPanel::Close);
    wire(upgradeButton, &BuildingInfoPanel::Upgrade);
    wire(demolishButton, &BuildingInfoPanel::Demolish);
    wire(extraButton, &BuildingInfoPanel::Extra);
}

// --- Showing --------------------------------------------------------------------------------

void BuildingInfoPanel::Show(Building* building) {
    // A null building is ignored: an open panel keeps its present target.
    if (!building) return;
    Setup();
    target_ = engine::Weak<Building>(building);
    // Cleared for each showing, so a press that armed the button for one building cannot demolish
    // the next one at its first press.
    confirmDemolish_ = false;
    Open();
    Refresh();
}

Building* BuildingInfoPanel::Target() const { return target_.Get(); }

void BuildingInfoPanel::Refresh() {
    Building* b = target_.Get();
    // With the building or its definition gone the texts stay as they were; closing the panel is
    // left to Update.
    if (!b || !b->Def()) return;
    const BuildingDefinition& def = *b->Def();
    // 1. Icon and name.
    if (icon) {
        // A definition without a known icon shows the generic building.
        const engine::Sprite* sprite = def.icon.empty() ? nullptr : engine::Sprites::Get(def.icon);
        icon->SetSprite(sprite ? sprite : engine::Sprites::Get("building"));
    }
    if (nameText) nameText->SetText(engine::Format(kName, def.displayName, b->Level()));
    // 2. Stats now and next.
    if (statsText) statsText->SetText(StatsLine(*b));
    // 3. Storey and worker or habitability.
    if (workerText) workerText->SetText(WorkerLine(*b));
    // 4. Extra action.
    const ExtraAction extra = ExtraFor(*b);
    if (extraButton) extraButton->gameObject().SetActive(extra != ExtraAction::None);
    if (extraText) extraText->SetText(ExtraWording(extra));
    // 5. Stars.
    for (size_t i = 0; i < stars.size(); ++i) {
        engine::Image* star = stars[i];
        if (!star) continue;
        const int index = static_cast<int>(i);
        // The number of visible stars is the highest level and the number of bright ones the
        // current level: level 2 of 3 shows three stars, two of them bright. Stars beyond maxLevel
        // are hidden.
        star->gameObject().SetActive(index < def.maxLevel);
        star->SetColor(index < b->Level() ? kStarOn : kStarOff);
    }
    // 6. Upgrade button.
    RefreshUpgrade(*b);
    // 7. Demolish wording.
    if (demolishText) demolishText->SetText(confirmDemolish_ ? kConfirmDemolish : kDemolish);
}

void BuildingInfoPanel::RefreshUpgrade(const Building& b) {
    std::string text;
    // Starts as false, so the top level and a blocked upgrade both take the unaffordable look;
    // only the middle branch can set it to true.
    affordable_ = false;
    if (b.IsMaxLevel()) {
        text = kMaxLevel;
    } else if (b.CanUpgradeStructurally()) {
        const Cost cost = b.UpgradeCost();
        const std::vector<ItemAmount> items = b.UpgradeItems();
        GameManager* hub = GameManager::I();
        const bool save = hub && hub->HasSave();
        text = std::string(dynamic_cast<const TowerBuilding*>(&b) ? kRaise : kUpgrade) + "  " +
               NumberFormat::CostText(cost);
        // Without a save there is no inventory to compare with, so the item line is built from the
        // needed amounts and a null inventory.
        const std::string itemLine = ItemListUtil::CostLine(items, save ? &hub->Inventory() : nullptr);
        if (!itemLine.empty()) text += "  " + itemLine;
        // The save test comes first because it also proves hub is not null. Bank and items must
        // both suffice.
        affordable_ = save && hub->Bank().CanAfford(cost) && hub->Inventory().Has(items);
    } else {
        text = kPlateAbove;
    }
    if (upgradeText) upgradeText->SetText(text);
    if (upgradeImage) {
        // A missing sprite leaves the present one in place, and the tint below then carries the
        // difference alone, as it does in the default panel.
        if (const engine::Sprite* s = affordable_ ? affordableSprite : unaffordableSprite) upgradeImage->SetSprite(s);
        const glm::vec4 c = affordable_ ? affordableColor : unaffordableColor;
        upgradeImage->SetColor(c);
        // The second gradient colour is the same tint at 80 percent brightness with its alpha
        // unchanged: a channel of 0.5 becomes 0.4.
        upgradeImage->SetGradient({c.x * 0.8f, c.y * 0.8f, c.z * 0.8f, c.w});
    }
}

// --- Buttons ----------------------------------------------------------------------------------

void BuildingInfoPanel::Upgrade() {
    Building* b = target_.Get();
    if (!b || !b->Def()) return;
    // TryUpgrade decides, not affordable_, which dates from the last refresh and may be out of
    // date by now.
    if (b->TryUpgrade()) {
        UISound::Play("upgrade", 1.0f, kPitch);
        Puff(b->transform().Position(), 1.0f);
        // Read after the upgrade, so the floating text names the new level.
        if (UIManager* ui = UI()) ui->FloatText(b->TopPosition(), engine::Format(kLevelUp, b->Level()), {0.6f, 1, 0.4f, 1}, 1.2f);
        if (icon) Tween::Punch(&icon->transform(), 0.3f, 0.3f, true);
    } else {
        ExplainRefusal(*b);
    }
    // Needed in both cases: success changes level, stats and price, and after a refusal the button
    // should match what was just explained.
    Refresh();
}

void BuildingInfoPanel::ExplainRefusal(const Building& b) {
    UISound::Play("error", 1.0f, kPitch);
    // Reasons are tried in a fixed order and the first that applies is the only one told:
    // structure, then a short resource, then a missing item.
    if (!b.CanUpgradeStructurally()) {
        ShowToast(kPlateAboveToast, kToastSeconds);
        return;
    }
    GameManager* hub = GameManager::I();
    if (!hub || !hub->HasSave()) return;
    // A building at its top level has no price to be short of, so no resource toast is shown for
    // it.
    if (const std::optional<ResourceType> missing = hub->Bank().Missing(b.UpgradeCost()); missing && !b.IsMaxLevel()) {
        ShowToast(ResourceInfo::Name(*missing) + kShort, kToastSeconds);
        if (UIManager* ui = UI()) ui->PunchCounter(*missing);
        return;
    }
    if (const ItemDefinition* item = hub->Inventory().FirstMissing(b.UpgradeItems()))
        ShowToast("缺少" + item->displayName + "！", kToastSeconds);
}

void BuildingInfoPanel::Demolish() {
    Building* b = target_.Get();
    if (!b || !b->Def()) return;
    // 1. The first press only arms the button.
    if (!confirmDemolish_) {
        // Set before Refresh, which reads it to change the button to the confirming words.
        confirmDemolish_ = true;
        UISound::Play("click", 1.0f, kPitch);
        Refresh();
        return;
    }
    // 2. A dock waits for its boat; the confirmation stays armed.
    if (IsDock(*b) && BuildingInfoLinks::VehicleBusy(*b)) {
        UISound::Play("error", 1.0f, kPitch);
        ShowToast(kBoatAway, 1.8f);
        return;
    }
    // 3. Half of the base price back.
    GameManager* hub = GameManager::I();
    // Counts only the definition's base cost; what was spent on upgrades or in items is not
    // returned. Without a save there is no bank to pay into, and the building is still removed.
    if (hub && hub->HasSave()) hub->Bank().Add(Refund(b->Def()->cost));
    // 4. Gone.
    Puff(b->transform().Position(), 1.2f);
    UISound::Play("build", 0.7f, kPitch);
    // The building's own grid comes first, the main raft second.
    RaftGrid* grid = b->Grid();
    if (!grid && hub) grid = hub->Raft();
    // The panel lets go before the building is removed, so nothing run by the removal can reach it
    // through the target. The local b serves the two calls below and must not be used after them.
    target_ = {};
    if (grid) grid->RemoveBuilding(b);
    else b->scene().Destroy(&b->gameObject());
    Close();
}

void BuildingInfoPanel::Extra() {
    Building* b = target_.Get();
    if (!b || !b->Def()) return;
    // Decided anew instead of taken from the button, and before Close, while b is known to be
    // valid.
    const ExtraAction action = ExtraFor(*b);
    UISound::Play("click", 1.0f, kPitch);
    Close();
    UIManager* ui = UI();
    if (!ui) return;
    switch (action) {
        case ExtraAction::DisplayStand: ui->ShowDisplayStand(b); break;
        case ExtraAction::Expeditions: ui->ShowExpeditions(); break;
        case ExtraAction::Research: ui->ShowResearch(); break;
        // None can arrive here if the answer changed after the button was last drawn; it opens the
        // survivor list as well.
        case ExtraAction::Survivors:
        case ExtraAction::None: ui->ShowSurvivors(0); break;
    }
}

// --- Per frame ----------------------------------------------------------------------------------

void BuildingInfoPanel::Update() {
    if (!IsOpen()) return;
    // Tested every frame, not only on refresh frames, so the panel closes promptly when its
    // building is removed by something else.
    if (!target_.Get()) {
        Close();
        return;
    }
    if (engine::Time::FrameCount() % kRefreshEvery == 0) Refresh();
}

// --- Default look ---------------------------------------------------------------------------------

BuildingInfoPanel* BuildingInfoPanel::CreateDefault(engine::GameObject& layer) {
    using engine::TextAnchor;
    // The stats box and the worker line take their widths from this size, 944 and 928 units; the
    // other offsets are fixed numbers and need checking when it changes.
    const glm::vec2 size{1040, 700};
    UIKit::Shell s = UIKit::PopupShell(layer, "BuildingInfo", size);
    auto* p = s.root->AddComponent<BuildingInfoPanel>();
    p->group = s.group;
    p->window = s.window;
    engine::GameObject& win = s.window->gameObject();

    // Header: the icon in a disc, the name with its level, the stars.
    engine::Image* disc = UIKit::Panel(win, "IconBack", {1, 0.93f, 0.78f, 1}, 1000);
    disc->Rect()->Place({0, 1}, {56, -48}, {160, 160});
    disc->SetOutline({0.98f, 0.72f, 0.26f, 1}, 4);
    p->icon = UIKit::Icon(disc->gameObject(), "Icon", "building", 116);
    p->nameText = s.title;
    p->nameText->SetAlignment(TextAnchor::MiddleLeft);
    p->nameText->Rect()->Place({0, 1}, {250, -52}, {640, 72});
    engine::RectTransform& starRow = UIKit::Element(win, "Stars", {0, 1}, {254, -136}, {400, 52});
    // A step of 54 with stars 46 wide leaves gaps of 8. Five stars are made, so a definition with
    // a higher maxLevel would still show five.
    for (int i = 0; i < 5; ++i) {
        engine::Image* star = UIKit::Icon(starRow.gameObject(), "Star" + std::to_string(i), "star", 46, {0, 0.5f},
                                          {26.0f + 54.0f * static_cast<float>(i), 0});
        p->stars.push_back(star);
    }

    // Close, top right.
    engine::Image* x = engine::UIBuild::CreatePanel(win, "Close", UIKit::Grey(), 1000);
    x->Rect()->Place({1, 1}, {-22, -22}, {68, 68});
    p->closeButton = x->gameObject().AddComponent<engine::Button>();
    UIKit::Icon(x->gameObject(), "Icon", "close", 34);

    // What the building does, now and after the next level.
    engine::Image* box = UIKit::Panel(win, "StatsBack", {0.93f, 0.9f, 0.83f, 1}, 24);
    box->Rect()->Place({0.5f, 1}, {0, -232}, {size.x - 96, 224});
    p->statsText = UIKit::Label(box->gameObject(), "Stats", "", 32, UIKit::InkColor(), TextAnchor::UpperLeft, false);
    p->statsText->SetWrap(true);
    p->statsText->Rect()->Stretch(28, 20, 28, 20);

    // Storey, worker or habitability.
    p->workerText = UIKit::Label(win, "Worker", "", 30, UIKit::InkColor(), TextAnchor::MiddleLeft, false);
    p->workerText->SetWrap(true);
    p->workerText->Rect()->Place({0.5f, 1}, {0, -472}, {size.x - 112, 64});

    // Actions along the bottom: upgrade (wide), extra, demolish.
    engine::Button* up = UIKit::TextButton(win, "Upgrade", "", UIKit::Green());
    // Across the width of 1040 the buttons cover 48 to 504, 528 to 748 and 772 to 992, with gaps
    // of 24. Widening one means moving its neighbours.
    up->gameObject().GetComponent<engine::RectTransform>()->Place({0, 0}, {48, 40}, {456, 108});
    p->upgradeButton = up;
    p->upgradeImage = up->gameObject().GetComponent<engine::Image>();
    // The label is looked up by child name. If it is not found, upgradeText stays null and the
    // refresh skips the wording.
    if (auto* l = up->transform().Find("Label")) {
        p->upgradeText = l->gameObject().GetComponent<engine::TextLabel>();
        p->upgradeText->SetFontSize(32);
        p->upgradeText->SetAlignment(TextAnchor::MiddleCenter);
        p->upgradeText->Rect()->Stretch(16, 4, 16, 4);
    }
    // Only colours are set here and no sprites, so the two states of the button differ by tint.
    p->affordableColor = UIKit::Green();
    p->unaffordableColor = UIKit::Grey();

    engine::Button* extra = UIKit::TextButton(win, "Extra", "", UIKit::Blue());
    extra->gameObject().GetComponent<engine::RectTransform>()->Place({1, 0}, {-292, 40}, {220, 108});
    p->extraButton = extra;
    if (auto* l = extra->transform().Find("Label")) {
        p->extraText = l->gameObject().GetComponent<engine::TextLabel>();
        p->extraText->SetFontSize(32);
    }

    engine::Button* demolish = UIKit::TextButton(win, "Demolish", kDemolish, UIKit::Red());
    demolish->gameObject().GetComponent<engine::RectTransform>()->Place({1, 0}, {-48, 40}, {220, 108});
    p->demolishButton = demolish;
    if (auto* l = demolish->transform().Find("Label")) {
        p->demolishText = l->gameObject().GetComponent<engine::TextLabel>();
        p->demolishText->SetFontSize(32);
    }

    // When the component was added it had no buttons yet, so the wiring happens here, after the
    // last one is assigned. Show calls Setup too, for panels whose parts are set elsewhere.
    p->Setup();
    s.root->SetActive(false);
    return p;
}

}  // namespace game
