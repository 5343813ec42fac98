/*
 * Lets the player fill a display stand from the fish in the inventory. The stand is held weakly in
 * stand_, and slot_ is the chosen slot that the next picked fish goes to. Show sets both; a tap on
 * a slot arrives in OnSlot and a tap on a stored fish in OnPick, and each changes the stand first
 * and then calls Refresh, which redraws the slots, the texts and the grid from current data.
 * Update repeats that redraw at intervals while the panel is open. CreateDefault builds the
 * widgets that Awake wires.
 */
#include "UI/DisplayStandPanel.h"

#include <algorithm>
#include <string>

#include "Core/GameManager.h"
#include "Core/Inventory.h"
#include "Core/NumberFormat.h"
#include "Data/FishDefinition.h"
#include "Data/GameConfig.h"
#include "Data/QualityInfo.h"
#include "Raft/RaftLinks.h"
#include "UI/ButtonFeedback.h"
#include "UI/ItemCell.h"
#include "UI/UIKit.h"
#include "UI/UIManager.h"
#include "UI/UISound.h"
#include "UI/WarehouseCell.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIBuild.h"

namespace game {

namespace {

const glm::vec4 kChosenFrame{1.0f, 0.85f, 0.35f, 1};
const glm::vec4 kEmptyFrame{0.6f, 0.6f, 0.65f, 1};

const GameConfig& Config() { return RaftLinks::I().Config(); }

}  // namespace

// --- Set-up -------------------------------------------------------------------------------

void DisplayStandPanel::Awake() {
    UIPopup::Awake();
    engine::Weak<DisplayStandPanel> self(this);
    if (closeButton)
        closeButton->OnClick().AddListener([self] {
            if (DisplayStandPanel* p = self.Get()) p->Close();
        });
    // Each listener captures k by value and so keeps its own slot index; a reference would point
    // to a loop variable that no longer exists when the click comes.
    for (int k = 0; k < Slots; ++k)
        if (engine::Button* b = slotButtons[static_cast<size_t>(k)])
            b->OnClick().AddListener([self, k] {
                if (DisplayStandPanel* p = self.Get()) p->OnSlot(k);
            });
}

void DisplayStandPanel::Update() {
    // Redraws on frames divisible by kRefreshEvery, so changes made elsewhere to the stand or the
    // inventory show up without an event. Once the stand is gone the redraw stops.
    if (IsOpen() && stand_.Get() && engine::Time::FrameCount() % kRefreshEvery == 0) Refresh();
}

// --- Operations -------------------------------------------------------------------------------

int DisplayStandPanel::FirstEmptyOr(const DisplayStandBuilding& stand, int fallback) {
    // With slots 0 and 2 filled this returns 1. On a full stand the caller's fallback decides:
    // Show passes 0, while OnPick passes slot_ to keep the current choice.
    for (int i = 0; i < Slots; ++i)
        if (!stand.Slot(i)) return i;
    return fallback;
}

void DisplayStandPanel::Show(DisplayStandBuilding* stand) {
    // A null stand leaves the panel as it was, open or closed, with its earlier target.
    if (!stand) return;
    stand_.Reset(stand);
    slot_ = FirstEmptyOr(*stand, 0);
    Open();
    Refresh();
}

void DisplayStandPanel::OnSlot(int k) {
    UISound::Play("click", 0.7f, 0.05f);
    DisplayStandBuilding* stand = stand_.Get();
    if (!stand || k < 0 || k >= Slots) return;
    // Only a tap on the slot that is already chosen takes its fish out; a tap on another slot just
    // chooses it. On a full stand Show has already chosen slot 0, so there the first tap takes the
    // fish.
    if (stand->Slot(k) && k == slot_) {
        stand->Take(k);
        // Without an inventory Take keeps the fish; say so only when it left.
        if (!stand->Slot(k))
            if (GameManager* hub = GameManager::I(); hub && hub->UI()) hub->UI()->ShowToast(kTakenToast, 1.2f);
    }
    // An emptied slot stays chosen, so the next picked fish goes back into the same place.
    slot_ = k;
    Refresh();
}

// The fish passed by a cell's tap lives in that cell's payload, and Refresh binds the cells anew,
// so it must not be read after Refresh.
void DisplayStandPanel::OnPick(const FishSave& fish) {
    DisplayStandBuilding* stand = stand_.Get();
    if (!stand) return;
    stand->Put(slot_, fish);
    UISound::Play("build", 0.7f, 0.05f);
    // Moves on to the next gap, so several picks in a row fill the stand: on an empty stand with
    // slot 0 chosen, a stored fish moves the choice to slot 1.
    slot_ = FirstEmptyOr(*stand, slot_);
    Refresh();
}

// --- Drawing ----------------------------------------------------------------------------------

void DisplayStandPanel::Refresh() {
    DisplayStandBuilding* stand = stand_.Get();
    if (!stand) return;
    RefreshSlots(*stand);
    if (infoText)
        infoText->SetText(
            engine::Format(kInfoText, stand->HabitabilityContribution(), NumberFormat::Short(stand->GoldPerMinute())));
    // Slots count from 0 in code and from 1 on screen, so slot 2 reads as 3.
    if (pickHint) pickHint->SetText(engine::Format(kPickHint, slot_ + 1));
    RefreshGrid();
}

void DisplayStandPanel::RefreshSlots(DisplayStandBuilding& stand) {
    for (int i = 0; i < Slots; ++i) {
        const size_t s = static_cast<size_t>(i);
        const std::optional<FishSave>& fish = stand.Slot(i);
        const FishDefinition* def = stand.SlotDef(i);
        if (engine::Image* icon = slotIcons[s]) {
            // A species without a picture of its own shows the fish symbol;
            // a missing sprite switches the icon off rather than show a blank.
            const engine::Sprite* sprite = def ? engine::Sprites::Get(WarehouseCell::IconName(*def)) : nullptr;
            icon->SetSprite(sprite);
            icon->gameObject().SetActive(sprite != nullptr);
        }
        if (engine::Image* frame = slotFrames[s]) {
            glm::vec4 c = kEmptyFrame;
            // The choice outranks quality: a chosen slot shows the highlight even when it holds a
            // fish, and its quality colour returns once another slot is chosen.
            if (i == slot_)
                c = kChosenFrame;
            else if (def)
                c = QualityInfo::Color(def->quality);
            frame->SetColor(c);
        }
        if (engine::TextLabel* text = slotTexts[s]) {
            // A fish of an unknown species still sits there: it shows its id.
            if (fish)
                text->SetText(engine::Format(kSlotText, def ? def->displayName : fish->id, fish->weight));
            else
                text->SetText(kEmptySlot);
        }
    }
}

ItemCell* DisplayStandPanel::Cell(int i) {
    return WarehouseCell::Take(cells_, i, cellTemplate, grid ? grid->transform() : transform());
}

void DisplayStandPanel::RefreshGrid() {
    const GameConfig& cfg = Config();
    // Works on a copy, so sorting leaves the inventory's own order alone. Without an inventory the
    // list stays empty and the existing cells are hidden below.
    std::vector<FishSave> fish;
    if (Inventory* items = RaftLinks::I().Items()) fish = items->Fish();
    auto quality = [&cfg](const FishSave& f) {
        const FishDefinition* d = cfg.GetFish(f.id);
        // An id missing from the config ranks as 0 to keep the comparison defined; the loop below
        // leaves such fish out.
        return d ? static_cast<int>(d->quality) : 0;
    };
    // Highest quality first, then heaviest: a 1 kg fish of quality 2 comes before a 9 kg fish of
    // quality 1. The stable sort keeps full ties in inventory order, so equal fish do not swap
    // cells between redraws.
    std::stable_sort(fish.begin(), fish.end(), [&](const FishSave& a, const FishSave& b) {
        const int qa = quality(a);
        const int qb = quality(b);
        if (qa != qb) return qa > qb;
        return a.weight > b.weight;
    });
    engine::Weak<DisplayStandPanel> self(this);
    auto tap = [self](ItemCell& c) {
        DisplayStandPanel* p = self.Get();
        // The pointer form of any_cast yields null for a payload of another type instead of
        // throwing, so such a tap is ignored.
        const FishSave* f = std::any_cast<FishSave>(&c.Payload());
        if (p && f) p->OnPick(*f);
    };
    int n = 0;
    for (const FishSave& f : fish) {
        // The limit counts bound cells, not fish, so an unknown species uses up no place. As the
        // list is already sorted, the fish cut off are those at its low end.
        if (n >= kMaxCells) break;
        const FishDefinition* d = cfg.GetFish(f.id);
        if (!d) continue;
        ItemCell* c = Cell(n);
        if (!c) break;
        // The payload is the fish record itself, not its index, because the inventory may have
        // changed order or size by the time the cell is tapped.
        c->Bind(engine::Sprites::Get(WarehouseCell::IconName(*d)), d->quality, d->displayName, engine::Format(kCellCount, f.weight), f,
                tap);
        ++n;
    }
    // Cells are kept for reuse, so those left over from a longer list are switched off: with 3
    // fish and 5 cells, cells 3 and 4 go dark.
    for (size_t i = static_cast<size_t>(n); i < cells_.size(); ++i) cells_[i]->gameObject().SetActive(false);
    shown_ = n;
}

// --- Built-in look -------------------------------------------------------------------------------

DisplayStandPanel* DisplayStandPanel::CreateDefault(engine::GameObject& layer) {
    using engine::TextAnchor;
    UIKit::Shell s = UIKit::PopupShell(layer, "DisplayStandPanel", {1280, 960});
    auto* p = s.root->AddComponent<DisplayStandPanel>();
    p->group = s.group;
    p->window = s.window;
    if (s.title) s.title->SetText(kTitle);
    engine::GameObject& win = s.window->gameObject();

    // The three slots side by side under the title.
    for (int i = 0; i < Slots; ++i) {
        const size_t k = static_cast<size_t>(i);
        // Gives -360, 0 and 360; with a width of 320 that leaves gaps of 40. The i - 1 centres
        // exactly three slots, so another slot count needs another offset.
        const float x = 360.0f * static_cast<float>(i - 1);
        engine::Image* frame = UIKit::Panel(win, "Slot" + std::to_string(i), kEmptyFrame, 28);
        frame->Rect()->Place({0.5f, 1}, {x, -120}, {320, 220});
        frame->SetRaycastTarget(true);
        engine::GameObject& slot = frame->gameObject();
        auto* button = slot.AddComponent<engine::Button>();
        button->SetTargetGraphic(frame);
        slot.AddComponent<ButtonFeedback>();
        // The face is inset by 7 on each side, leaving a rim of the frame visible; that rim is
        // what carries the colour set in RefreshSlots.
        engine::Image* face = UIKit::Panel(slot, "Face", {0.1f, 0.13f, 0.2f, 1}, 22);
        face->Rect()->Stretch(7, 7, 7, 7);
        // The "wood" picture is only a starting sprite: RefreshSlots replaces it or switches the
        // icon off.
        engine::Image* icon = UIKit::Icon(slot, "Icon", "wood", 100, {0.5f, 0.5f}, {0, 34});
        engine::TextLabel* text =
            UIKit::Label(slot, "Text", kEmptySlot, 26, {1, 1, 1, 1}, TextAnchor::MiddleCenter, true);
        text->Rect()->Place({0.5f, 0}, {0, 14}, {300, 76});
        p->slotButtons[k] = button;
        p->slotFrames[k] = frame;
        p->slotIcons[k] = icon;
        p->slotTexts[k] = text;
    }

    p->infoText = UIKit::Label(win, "Info", "", 28, UIKit::InkColor(), TextAnchor::MiddleCenter);
    p->infoText->SetRichText(true);
    p->infoText->Rect()->Place({0.5f, 1}, {0, -360}, {1160, 84});
    p->pickHint = UIKit::Label(win, "PickHint", "", 28, UIKit::SoftInkColor(), TextAnchor::MiddleLeft, true);
    p->pickHint->Rect()->Place({0.5f, 1}, {0, -456}, {1160, 40});

    // The stored fish scroll in a grid below.
    engine::RectTransform& view = UIKit::Element(win, "Scroll", {0.5f, 1}, {0, -490}, {1180, 440});
    auto* hit = view.gameObject().AddComponent<engine::Image>();
    hit->SetColor({1, 1, 1, 0.001f});
    view.gameObject().AddComponent<engine::RectMask>();
    auto* scroll = view.gameObject().AddComponent<engine::ScrollRect>();
    engine::RectTransform& content = engine::UIBuild::CreateElement(view.gameObject(), "Content");
    // Anchored along the view's top edge with a top pivot, so the width follows the view and added
    // rows extend downwards.
    content.SetAnchors({0, 1}, {1, 1}).SetPivot({0.5f, 1}).SetAnchoredPosition({0, 0}).SetSizeDelta({0, 0});
    auto* cells = content.gameObject().AddComponent<engine::GridLayoutGroup>();
    cells->cellSize = {WarehouseCell::kSize, WarehouseCell::kSize};
    cells->spacing = {16, 16};
    cells->padding.left = cells->padding.right = 12;
    cells->padding.top = cells->padding.bottom = 8;
    content.gameObject().AddComponent<engine::ContentSizeFitter>();
    scroll->SetContent(&content);
    // RefreshGrid places its cells under this element, so it has to be the one carrying the grid
    // layout.
    p->grid = &content;

    engine::Image* x = engine::UIBuild::CreatePanel(win, "Close", UIKit::Grey(), 1000);
    x->Rect()->Place({1, 1}, {-18, -18}, {64, 64});
    x->SetRaycastTarget(true);
    p->closeButton = x->gameObject().AddComponent<engine::Button>();
    UIKit::Icon(x->gameObject(), "Icon", "close", 34);
    return p;
}

}  // namespace game
