/*
 * Lets the player choose a region and a vehicle, shows what the voyage would bring, sends it and
 * lists the running voyages. The choice lives in region_ and vehicle_: the select handlers change
 * it and call Refresh, which redraws the panel from that pair and the expedition manager's
 * answers. Opening builds the map pins if there are none yet and makes a first choice. While open,
 * the panel also refreshes every kRefreshEvery frames, so changes made elsewhere show up without a
 * tap.
 */
#include "UI/ExpeditionPanel.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Core/ExpeditionManager.h"
#include "Core/GameManager.h"
#include "Core/NumberFormat.h"
#include "Data/ExpeditionRegion.h"
#include "Data/ItemDefinition.h"
#include "Data/QualityInfo.h"
#include "Data/VehicleInfo.h"
#include "UI/ExpeditionRow.h"
#include "UI/UIKit.h"
#include "UI/UIManager.h"
#include "UI/UISound.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIBuild.h"

namespace game {

namespace {

GameManager* Hub() { return GameManager::I(); }
ExpeditionManager* Manager() { return Hub() ? Hub()->Expeditions() : nullptr; }

// Searches the save's list of visited region ids; without a loaded save no region counts as
// visited.
bool Visited(const std::string& id) {
    GameManager* hub = Hub();
    if (!hub || !hub->HasSave()) return false;
    const auto& v = hub->Save().regionsVisited;
    return std::find(v.begin(), v.end(), id) != v.end();
}

// Vertical step between voyage rows: row 0 sits at 0, row 1 at -122, row 2 at -244.
constexpr float kRowHeight = 122;

}  // namespace

// --- Set-up ------------------------------------------------------------------

void ExpeditionPanel::Awake() {
    UIPopup::Awake();
    // The click handlers hold the panel weakly, so a click that arrives after its destruction does
    // nothing to it.
    engine::Weak<ExpeditionPanel> self(this);
    if (closeButton)
        closeButton->OnClick().AddListener([self] {
            if (ExpeditionPanel* p = self.Get()) p->Close();
        });
    for (int i = 0; i < 3; ++i)
        if (vehicleButtons[i])
            vehicleButtons[i]->OnClick().AddListener([self, i] {
                UISound::Play("click", 0.7f, 0.05f);
                if (ExpeditionPanel* p = self.Get()) p->SelectVehicle(i);
            });
    if (sailButton)
        sailButton->OnClick().AddListener([self] {
            if (ExpeditionPanel* p = self.Get()) p->Sail();
        });
}

void ExpeditionPanel::OnOpened() {
    // Pins come first: BuildPins may pick the first region and vehicle, which Refresh then draws.
    BuildPins();
    Refresh();
}

void ExpeditionPanel::Update() {
    if (IsOpen() && engine::Time::FrameCount() % kRefreshEvery == 0) Refresh();
}

void ExpeditionPanel::BuildPins() {
    GameManager* hub = Hub();
    // Existing pins are kept on later openings. Without a game manager pins_ stays empty, so the
    // next opening tries again.
    if (!pins_.empty() || !hub) return;
    for (const auto& rp : hub->Config().regions) {
        // A plain pointer into the config, kept by pins_, region_ and the click handler, so the
        // region objects must outlive this panel's use of them.
        const ExpeditionRegion* r = rp.get();
        if (!r || !map) continue;
        engine::Button* pin = UIKit::TextButton(map->gameObject(), "Pin_" + r->id, r->displayName, UIKit::Blue());
        auto* rt = pin->gameObject().GetComponent<engine::RectTransform>();
        // mapPosition is a fraction of the map, and both anchors sit on it, so the pin's centre
        // marks the spot.
        rt->SetAnchors(r->mapPosition, r->mapPosition).SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta({kPinSize.x, kPinSize.y});
        // A pin near the map's edge slides inwards so it stays on the map.
        const glm::vec2 mapSize = map->Size(), half = kPinSize * 0.5f + glm::vec2(kPinMargin);
        glm::vec2 at = r->mapPosition * mapSize, shift(0.0f);
        for (int axis = 0; axis < 2; ++axis) {
            // On an axis too small for the pin and its margins the clamp's lower bound would
            // exceed its upper one, so that axis gets no shift.
            if (mapSize[axis] < 2 * half[axis]) continue;
            // If half were 100 on a map 760 wide, a centre at 38 would be clamped to 100 and give
            // a shift of 62, while one at 380 would give 0.
            shift[axis] = std::clamp(at[axis], half[axis], mapSize[axis] - half[axis]) - at[axis];
        }
        // The position is relative to the anchor, so only the correction goes in here, not the
        // full map position.
        rt->SetAnchoredPosition(shift);
        engine::Weak<ExpeditionPanel> self(this);
        pin->OnClick().AddListener([self, r] {
            UISound::Play("click", 0.7f, 0.05f);
            if (ExpeditionPanel* p = self.Get()) p->SelectRegion(r);
        });
        pins_.emplace_back(pin, r);
    }
    // Only a panel with no region yet gets the first one; an earlier choice survives.
    if (!region_ && !hub->Config().regions.empty() && hub->Config().regions.front()) {
        region_ = hub->Config().regions.front().get();
        AutoVehicle();
    }
}

// --- Actions -----------------------------------------------------------------

void ExpeditionPanel::SelectRegion(const ExpeditionRegion* r) {
    region_ = r;
    // A new region replaces the vehicle picked for the last one, and this must happen before
    // Refresh draws the pair.
    AutoVehicle();
    Refresh();
}

void ExpeditionPanel::SelectVehicle(int i) {
    // The index is cast to VehicleType and compared with the three vehicle slots, so it must stay
    // within 0 to 2.
    vehicle_ = std::clamp(i, 0, 2);
    Refresh();
}

// Tries the vehicles from index 2 down to 0 and takes the first that may serve the region and is
// ready; if 0 and 1 both qualify, 1 wins. When none does, or there is no manager, the region's
// minimum vehicle is chosen even though it may not be able to sail.
void ExpeditionPanel::AutoVehicle() {
    ExpeditionManager* m = Manager();
    if (!region_) return;
    for (int i = 2; i >= 0; --i) {
        const auto v = static_cast<VehicleType>(i);
        if (m && m->CanUse(*region_, v) && m->VehicleReady(v)) {
            vehicle_ = i;
            return;
        }
    }
    vehicle_ = static_cast<int32_t>(region_->minVehicle);
}

void ExpeditionPanel::Sail() {
    ExpeditionManager* m = Manager();
    if (!region_ || !m) return;
    // TrySend has the final say, whatever the button showed at the last refresh. After a success
    // the redraw is immediate instead of waiting for the next periodic one.
    if (m->TrySend(*region_, Vehicle())) {
        UISound::Play("upgrade", 1.0f, 0.05f);
        Refresh();
        return;
    }
    UISound::Play("error", 1.0f, 0.05f);
    // The reason is asked for only after the refusal; kCannot stands in when the manager gives
    // none.
    const auto reason = m->BlockReason(*region_, Vehicle());
    if (Hub() && Hub()->UI()) Hub()->UI()->ShowToast(reason ? *reason : std::string(kCannot), 2.0f);
}

// --- Drawing -----------------------------------------------------------------

std::string ExpeditionPanel::RewardsText(const ExpeditionRegion& r, VehicleType v) {
    ExpeditionManager* m = Manager();
    // Without a manager the time is the region's base duration over the vehicle's speed: 600 s at
    // speed 2 gives 300 s, shown as 5 minutes.
    const float duration = m ? m->Duration(r, v) : r.durationSeconds / VehicleInfo::Speed(v);
    std::string t = engine::Format(kVoyage, static_cast<int>(std::nearbyint(duration / 60.0)),
                                   VehicleInfo::Name(r.minVehicle));
    t += engine::Format(kPeople, r.survivors.x, r.survivors.y);
    // The level's multiplier scales the resource amounts only; loot chances below are shown as
    // they stand, and without a game manager it is 1.
    const float valueMul = Hub() ? Hub()->LevelData().itemValueMul : 1.0f;
    if (!r.resources.IsZero()) t += NumberFormat::CostText(r.resources.Scaled(valueMul)) + "\n";
    int listed = 0;
    for (const LootRoll& roll : r.loot) {
        if (!roll.item) continue;
        t += QualityInfo::Rich(roll.item->quality, roll.item->displayName);
        // A chance of 0.99 or more is treated as certain and gets no percentage; 0.25 is passed on
        // as 25.
        if (roll.chance < 0.99f) t += engine::Format(kChance, static_cast<double>(roll.chance) * 100.0);
        t += "  ";
        // Breaks the line after every third item listed; rolls without an item were skipped above
        // and do not count.
        if (++listed % 3 == 0) t += "\n";
    }
    if (r.relicChance > 0) t += engine::Format(kRelicChance, static_cast<double>(r.relicChance) * 100.0);
    return t;
}

void ExpeditionPanel::Refresh() {
    ExpeditionManager* m = Manager();
    for (auto& [pin, r] : pins_) {
        if (!pin || !r) continue;
        const bool available = m && m->RegionAvailable(*r);
        const bool chosen = r == region_;
        const float a = chosen ? 1.0f : (available ? 0.85f : 0.75f);
        // The chosen pin keeps its full tint even when its region is unavailable; other available
        // pins are slightly transparent, and the rest are greyed.
        const glm::vec4 c = available || chosen ? glm::vec4(1, 1, 1, a) : glm::vec4(0.5f, 0.5f, 0.55f, a);
        if (auto* img = pin->gameObject().GetComponent<engine::Image>()) img->SetColor(c * UIKit::Blue());
        pin->transform().SetLocalScale(glm::vec3(chosen ? 1.15f : 1.0f));
        // The caption is rebuilt on each refresh, so the visited mark appears without making the
        // pins again.
        if (auto* l = pin->transform().Find("Label"))
            if (auto* label = l->gameObject().GetComponent<engine::TextLabel>())
                label->SetText(Visited(r->id) ? std::string(kVisited) + r->displayName : r->displayName);
    }

    if (region_) {
        if (regionName) regionName->SetText(region_->displayName);
        std::string reason;
        std::string desc = region_->description;
        // RegionAvailable fills in the reason when it refuses, and that text is added to the
        // description.
        if (m && !m->RegionAvailable(*region_, &reason)) desc += kReasonOpen + reason + kReasonClose;
        if (regionDesc) regionDesc->SetText(desc);
        if (regionRewards) regionRewards->SetText(RewardsText(*region_, Vehicle()));
    }

    for (int i = 0; i < 3; ++i) {
        const auto v = static_cast<VehicleType>(i);
        if (vehicleFrames[i]) vehicleFrames[i]->SetColor(i == vehicle_ ? kChosenFrame : glm::vec4(1));
        std::string status;
        // The order matters: a missing dock, or no manager at all, is reported before the away
        // state, and the stats appear only when neither applies.
        if (!m || !m->DockFor(v))
            status = kNoDock;
        else if (m->VehicleBusy(v))
            status = kAway;
        else
            status = engine::Format(kVehicleStats, VehicleInfo::Crew(v), static_cast<double>(VehicleInfo::LootMul(v)));
        if (vehicleTexts[i]) vehicleTexts[i]->SetText(VehicleInfo::Name(v) + "\n<size=75%>" + status + "</size>");
    }

    // An empty value means the voyage can be sent. It decides both the button's colour and its
    // text, so the two cannot disagree.
    std::optional<std::string> reason;
    if (!region_)
        reason = kPickRegion;
    else if (m)
        reason = m->BlockReason(*region_, Vehicle());
    else
        reason = kCannot;
    // The face is a vertical gradient from the colour to 80 % of it.
    const glm::vec4 face = reason ? kSailOff : kSailOn;
    // Only the look changes here; the button still takes clicks, and Sail answers a blocked one
    // with a sound and a toast.
    if (sailImage) {
        sailImage->SetColor(face);
        sailImage->SetGradient({face.x * 0.8f, face.y * 0.8f, face.z * 0.8f, face.w});
    }
    if (sailText) sailText->SetText(reason ? *reason : engine::Format(kSail, VehicleInfo::Crew(Vehicle())));

    RefreshRunning();
}

void ExpeditionPanel::RefreshRunning() {
    ExpeditionManager* m = Manager();
    const std::vector<ExpeditionSave> running = m ? m->Running() : std::vector<ExpeditionSave>{};
    // Rows are added when the voyages outnumber them and are reused afterwards, never removed.
    // With 3 rows and 1 voyage, row 0 is bound and rows 1 and 2 are hidden.
    while (runningList && rows_.size() < running.size()) {
        ExpeditionRow* row = ExpeditionRow::Create(runningList->gameObject(), "Row" + std::to_string(rows_.size()));
        // rows_.size() is still the new row's own index here, because the row is appended only
        // afterwards.
        if (auto* rt = row->gameObject().GetComponent<engine::RectTransform>())
            rt->SetAnchoredPosition({0, -kRowHeight * static_cast<float>(rows_.size())});
        rows_.push_back(row);
    }
    for (size_t i = 0; i < rows_.size(); ++i) {
        const bool shown = i < running.size();
        rows_[i]->gameObject().SetActive(shown);
        if (shown) rows_[i]->Bind(running[i]);
    }
    if (noneText) noneText->gameObject().SetActive(running.empty());
}

// --- Default look ----------------------------------------------------------------

ExpeditionPanel* ExpeditionPanel::CreateDefault(engine::GameObject& layer) {
    using engine::TextAnchor;
    UIKit::Shell s = UIKit::PopupShell(layer, "ExpeditionPanel", {1820, 980});
    auto* p = s.root->AddComponent<ExpeditionPanel>();
    p->group = s.group;
    p->window = s.window;
    s.title->SetText(kTitle);
    engine::GameObject& win = s.window->gameObject();

    // The sea map on the left.
    engine::Image* sea = UIKit::Panel(win, "Map", {0.55f, 0.78f, 0.92f, 1}, 24);
    sea->Rect()->Place({0, 1}, {30, -110}, {760, 440});
    p->map = sea->Rect();

    // The running voyages under the map.
    engine::RectTransform& list = UIKit::Element(win, "Running", {0, 0}, {30, 30}, {760, 370});
    p->runningList = &list;
    p->noneText = UIKit::Label(win, "None", kNone, 28, UIKit::SoftInkColor(), TextAnchor::MiddleCenter, false);
    p->noneText->Rect()->Place({0, 0}, {30, 190}, {760, 60});

    // The chosen region on the right.
    engine::Image* card = UIKit::Panel(win, "Detail", {1, 1, 1, 0.9f}, 24);
    card->Rect()->Place({1, 1}, {-30, -110}, {960, 840});
    engine::GameObject& c = card->gameObject();
    p->regionName = UIKit::Label(c, "Name", "", 40, UIKit::InkColor(), TextAnchor::MiddleLeft, true);
    p->regionName->Rect()->Place({0, 1}, {30, -20}, {900, 56});
    p->regionDesc = UIKit::Label(c, "Desc", "", 28, UIKit::SoftInkColor(), TextAnchor::UpperLeft, false);
    p->regionDesc->SetRichText(true);
    p->regionDesc->SetWrap(true);
    p->regionDesc->Rect()->Place({0, 1}, {30, -86}, {900, 110});
    // What a voyage brings sits on a dark tray: item names come in their
    // quality's colour, and common ones are near-white.
    engine::Image* tray = UIKit::Panel(c, "RewardsTray", {0.12f, 0.15f, 0.23f, 0.94f}, 22);
    tray->Rect()->Place({0, 1}, {14, -194}, {932, 274});
    p->regionRewards = UIKit::Label(c, "Rewards", "", 28, {1, 1, 1, 1}, TextAnchor::UpperLeft, false);
    p->regionRewards->SetRichText(true);
    p->regionRewards->SetWrap(true);
    p->regionRewards->Rect()->Place({0, 1}, {30, -206}, {900, 250});
    for (int i = 0; i < 3; ++i) {
        engine::Image* frame = UIKit::Panel(c, "Vehicle" + std::to_string(i), glm::vec4(1), 18);
        // A step of 305 for frames 290 wide leaves gaps of 15; the third ends at 930 on the 960
        // wide card, matching the margin of 30 on the left.
        frame->Rect()->Place({0, 0}, {30.0f + 305.0f * static_cast<float>(i), 170}, {290, 150});
        // The frame carries the Button, so it has to be a raycast target for taps to reach it.
        frame->SetRaycastTarget(true);
        p->vehicleFrames[i] = frame;
        p->vehicleButtons[i] = frame->gameObject().AddComponent<engine::Button>();
        engine::Image* face = UIKit::Panel(frame->gameObject(), "Face", UIKit::PaleBlue(), 14);
        // The inset of 8 leaves the frame visible as a border, which Refresh colours to mark the
        // chosen vehicle.
        face->Rect()->Stretch(8, 8, 8, 8);
        p->vehicleTexts[i] =
            UIKit::Label(frame->gameObject(), "Text", "", 28, UIKit::InkColor(), TextAnchor::MiddleCenter, true);
        p->vehicleTexts[i]->SetRichText(true);
        p->vehicleTexts[i]->Rect()->Stretch(8, 8, 8, 8);
    }
    p->sailButton = UIKit::TextButton(c, "Sail", "", UIKit::Green());
    p->sailButton->gameObject().GetComponent<engine::RectTransform>()->Place({0.5f, 0}, {0, 40}, {620, 100});
    p->sailImage = p->sailButton->gameObject().GetComponent<engine::Image>();
    // The caption is found by child name; if it is absent sailText stays null and Refresh skips
    // it.
    if (auto* l = p->sailButton->transform().Find("Label")) p->sailText = l->gameObject().GetComponent<engine::TextLabel>();

    engine::Image* x = engine::UIBuild::CreatePanel(win, "Close", UIKit::Grey(), 1000);
    x->Rect()->Place({1, 1}, {-18, -18}, {64, 64});
    x->SetRaycastTarget(true);
    p->closeButton = x->gameObject().AddComponent<engine::Button>();
    UIKit::Icon(x->gameObject(), "Icon", "close", 34);
    return p;
}

}  // namespace game
