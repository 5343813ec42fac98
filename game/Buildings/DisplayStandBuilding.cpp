/*
 * Keeps fish in slots_ and moves them to and from the inventory, so that a fish is held by one
 * side at a time. The models and plates only mirror slots_: after a change of slot, RefreshVisual
 * looks the species up through SlotDef and shows or hides them. Tips, habitability and the stats
 * text are worked out from the slots on demand, so no cached total can go stale. Update swings the
 * mounts and counts down to PayTip, while SaveState and LoadState carry the slots as text.
 */
#include "Buildings/DisplayStandBuilding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "Buildings/BuildingFactory.h"
#include "Buildings/BuildingFeedback.h"
#include "Core/GameManager.h"
#include "Core/Inventory.h"
#include "Core/NumberFormat.h"
#include "Core/ResourceBank.h"
#include "Data/FishDefinition.h"
#include "Data/GameConfig.h"
#include "Data/QualityInfo.h"
#include "Data/RaftLevel.h"
#include "Fishing/FishModels.h"
#include "Raft/ModelKit.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftLinks.h"
#include "Raft/RaftModels.h"
#include "Raft/RaftTile.h"
#include "Util/Tween.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace game {

namespace {

// Slot returns a reference, so its answer for a bad index must outlive the call.
const std::optional<FishSave> kNoFish;

// Splits at `sep`, keeping empty parts ("||" gives three).
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(sep, start);
        if (at == std::string::npos) {
            // The rest after the last separator is added even when empty, so an empty string gives
            // one empty part.
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, at - start));
        start = at + 1;
    }
}

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::optional<int> ParseInt(const std::string& text) {
    std::string t = Trim(text);
    // from_chars accepts neither leading blanks nor a plus sign, so both are removed first.
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    if (t.empty()) return std::nullopt;
    int v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text must be used up: "12x" is refused, and so is a number too large for int.
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return v;
}

// These two characters separate fields and slots in the state string.
bool Storable(const std::string& id) { return id.find_first_of(":|") == std::string::npos; }

// Built on the first call, then shared by the plates of every stand.
const engine::MeshPtr& PlateMesh() {
    static engine::MeshPtr mesh;
    if (!mesh) {
        ModelKit k;
        k.Box({0, 0, 0}, {0.3f, 0.08f, 0.02f}, {0.95f, 0.85f, 0.5f, 1});
        mesh = k.Build();
    }
    return mesh;
}

Building* MakeDisplay(engine::GameObject& g) {
    auto* stand = g.AddComponent<DisplayStandBuilding>();
    engine::Scene& scene = g.scene();
    // One mount over each pedestal of the model, the middle one to the front
    // (local −Z, the side the raft's view looks from) so that fish lying
    // side by side do not overlap; the name plates face that way too.
    for (int i = 0; i < DisplayStandBuilding::Slots; ++i) {
        // Slots 0, 1 and 2 stand at x = -0.55, 0 and 0.55.
        const float x = 0.55f * static_cast<float>(i - 1);
        const float z = i == 1 ? -0.2f : 0.25f;
        engine::GameObject* mount = scene.CreateObject("Mount", &g.transform());
        mount->transform().SetLocalPosition({x, 0.87f, z});
        engine::GameObject* fish = scene.CreateObject("Fish", &mount->transform());
        // Species models run along +Z; on show they lie across, side on.
        fish->transform().SetLocalRotation(engine::Euler(0, 90, 0));
        // The mesh stays null until RefreshVisual sets the species' model.
        auto* renderer = fish->AddComponent<engine::MeshRenderer>(nullptr, RaftModels::Material());
        fish->SetActive(false);
        engine::GameObject* plate = scene.CreateObject("Label", &g.transform());
        plate->transform().SetLocalPosition({x, 0.25f, -0.66f});
        plate->AddComponent<engine::MeshRenderer>(PlateMesh(), RaftModels::Material());
        plate->SetActive(false);
        const size_t s = static_cast<size_t>(i);
        // The slot index ties mount, model and plate together; the other methods rely on this
        // shared order.
        stand->mounts[s] = &mount->transform();
        stand->fishMeshes[s] = renderer;
        stand->labels[s] = plate;
    }
    return stand;
}

}  // namespace

void RegisterDisplayStand() { BuildingFactory::Register(BuildingKind::Display, &MakeDisplay); }

// --- Slots -----------------------------------------------------------------------

const std::optional<FishSave>& DisplayStandBuilding::Slot(int i) const {
    if (i < 0 || i >= Slots) return kNoFish;
    return slots_[static_cast<size_t>(i)];
}

int DisplayStandBuilding::FilledCount() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const auto& s) { return s.has_value(); }));
}

const FishDefinition* DisplayStandBuilding::SlotDef(int i) const {
    const std::optional<FishSave>& fish = Slot(i);
    if (!fish) return nullptr;
    // A species the config does not know gives no record, yet its fish stays in the slot and is
    // still saved and returned.
    return RaftLinks::I().Config().GetFish(fish->id);
}

void DisplayStandBuilding::Put(int index, const std::optional<FishSave>& fish) {
    if (index < 0 || index >= Slots || !fish) return;
    // Such an id would break the state string and lose the fish on load.
    if (!Storable(fish->id)) return;
    Inventory* items = RaftLinks::I().Items();
    if (!items) return;
    const FishSave chosen = *fish;  // `fish` may refer to the inventory's list
    const size_t s = static_cast<size_t>(index);
    // The old fish goes back before the new one is removed, so when RemoveFish fails the slot is
    // left empty and already refreshed.
    if (slots_[s]) Take(index);
    if (items->RemoveFish(chosen)) {
        slots_[s] = chosen;
        RefreshVisual(index, true);
    }
}

void DisplayStandBuilding::Take(int index) {
    if (index < 0 || index >= Slots) return;
    const size_t s = static_cast<size_t>(index);
    if (!slots_[s]) return;
    Inventory* items = RaftLinks::I().Items();
    if (!items) return;
    // Copied because reset destroys the slot's fish. The slot must be empty before RefreshVisual,
    // which then finds no species and hides the model and plate.
    const FishSave fish = *slots_[s];
    slots_[s].reset();
    items->ReturnFish(fish);
    RefreshVisual(index, false);
}

float DisplayStandBuilding::FishScale(float weight) {
    // A weight that is negative, infinite or not a number counts as 0, which keeps the logarithm
    // defined.
    const float w = std::isfinite(weight) ? std::max(weight, 0.0f) : 0.0f;
    // A weight of 0 gives 0.55, 10 gives about 0.84, and the upper limit is reached near 147.
    return std::clamp(0.55f + 0.12f * std::log(w + 1.0f), 0.5f, 1.15f);
}

void DisplayStandBuilding::RefreshVisual(int i, bool punch) {
    if (i < 0 || i >= Slots) return;
    const size_t s = static_cast<size_t>(i);
    const FishDefinition* def = SlotDef(i);
    if (engine::MeshRenderer* renderer = fishMeshes[s]) {
        // The species' own model; a species without one shows nothing.
        const engine::MeshPtr model = FishModels::For(def);
        renderer->SetMesh(model);
        renderer->gameObject().SetActive(def != nullptr);
        // A bounce still running for the previous fish would put its size
        // back when it ends; it is ended first.
        Tween::KillOwner(&renderer->transform());
        // A species record implies a filled slot, so reading its weight below needs no further
        // test. The scale is set before the bounce starts, so the bounce works from this fish's
        // size.
        if (def) {
            engine::Transform& t = renderer->transform();
            t.SetLocalScale(glm::vec3(FishScale(slots_[s]->weight)));
            if (punch) Tween::Punch(&t, 0.3f, 0.35f);
        }
    }
    if (engine::GameObject* label = labels[s]) label->SetActive(def != nullptr);
    // The SetActive calls above ignore whether the storey is hidden, so the grid has to apply its
    // visibility again.
    if (RaftGrid* grid = Grid()) grid->RefreshStructure();
}

// --- Values --------------------------------------------------------------------------

double DisplayStandBuilding::GoldPerMinute() const {
    // Each fish is rounded up on its own: a sellPrice of 30 at quality 0 gives 1.2 and counts as
    // 2, so two of them make 4, not 3.
    double sum = 0;
    for (int i = 0; i < Slots; ++i)
        if (const FishDefinition* def = SlotDef(i))
            sum += std::ceil(def->sellPrice * 0.04 * (static_cast<double>(def->quality) + 1.0));
    return sum;
}

int DisplayStandBuilding::HabitabilityContribution() const {
    // Starts from the definition's value, so an empty stand still contributes that much.
    int total = def_ ? def_->habitability : 0;
    for (int i = 0; i < Slots; ++i)
        if (const FishDefinition* def = SlotDef(i)) total += def->displayHabitability;
    return total;
}

std::string DisplayStandBuilding::StatsText(int /*level*/) const {
    // The level is ignored because neither the slots nor the gold depend on it.
    return engine::Format(kStatsText, FilledCount(), Slots, NumberFormat::Short(GoldPerMinute()));
}

// --- Per frame ---------------------------------------------------------------------------

void DisplayStandBuilding::Update() {
    Building::Update();
    if (!RaftLinks::I().Started()) return;
    const double t = engine::Time::TimeSinceStart();
    for (int i = 0; i < Slots; ++i) {
        const size_t s = static_cast<size_t>(i);
        if (!mounts[s] || !slots_[s]) continue;
        // Swings 18 degrees to each side, one full swing in about 10.5 seconds. Adding the slot
        // index shifts the phase by one radian per slot, so the fish do not turn in step.
        const float angle = 18.0f * static_cast<float>(std::sin(0.6 * t + i));
        // Only the mount turns; the fish below it keeps its own 90 degree rotation.
        mounts[s]->SetLocalRotation(engine::AngleAxis(angle, glm::vec3(0, 1, 0)));
    }
    // The countdown also runs on an empty stand, so a fish put in late can earn its first tip
    // sooner than a full interval.
    tipTimer_ -= engine::Time::DeltaTime();
    if (tipTimer_ <= 0) {
        // Restarts from the full interval and drops any overrun, so a long frame pays one tip at
        // most.
        tipTimer_ = kTipInterval;
        PayTip();
    }
}

void DisplayStandBuilding::PayTip() {
    // Tips follow the item-value upgrades and relics, not the raft level's
    // own value factor, which is divided back out.
    GameManager* hub = GameManager::I();
    const double valueMul = hub ? hub->ItemValueMultiplier() : 1.0;
    // Held at 1 or more, so the division below can neither fail on zero nor raise the tip.
    const double levelMul = hub ? std::max(1.0, static_cast<double>(hub->LevelData().itemValueMul)) : 1.0;
    // Half of the gold per minute matches the 30 second interval. With 5 per minute, a value
    // factor of 3 and a level factor of 2, 3.75 is rounded up to 4.
    const double tip = std::ceil(GoldPerMinute() * 0.5 * valueMul / levelMul);
    // Written as a negation so that a NaN also ends here.
    if (!(tip > 0)) return;
    if (ResourceBank* bank = RaftLinks::I().Bank()) bank->Add(ResourceType::Gold, tip);
    RaftGrid* grid = Grid();
    const int layer = tile_ ? tile_->Layer() : 0;
    // Visibility decides only whether the text floats; the gold has been added by then.
    if (!grid || grid->IsLayerVisible(layer))
        BuildingFeedback::FloatResource(ResourceType::Gold, tip, TopPosition(), 0.7f);
}

// --- Demolition and state ------------------------------------------------------------------

void DisplayStandBuilding::OnRemoved() {
    Inventory* items = RaftLinks::I().Items();
    // Without an inventory the fish stay in their slots.
    if (!items) return;
    for (auto& slot : slots_) {
        if (!slot) continue;
        items->ReturnFish(*slot);
        // Emptying the slot keeps a second call from returning the same fish twice.
        slot.reset();
    }
}

std::string DisplayStandBuilding::FormatWeight(float weight) {
    char buf[64];
    // Without a format or precision, to_chars writes the shortest text that reads back as the same
    // float, in any locale.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, weight);
    if (ec != std::errc()) return "0";
    std::string s(buf, end);
    // Large or tiny weights may come out with an exponent; from_chars reads either case of the
    // letter.
    std::replace(s.begin(), s.end(), 'e', 'E');
    return s;
}

std::optional<float> DisplayStandBuilding::ParseWeight(const std::string& text) {
    std::string t = Trim(text);
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    if (t.empty()) return std::nullopt;
    float v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars also accepts "inf" and "nan", so the finite test is needed to refuse them.
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string DisplayStandBuilding::SaveState() const {
    std::string out;
    for (size_t s = 0; s < slots_.size(); ++s) {
        // The separator is written for empty slots too, because position alone tells the slot: a
        // fish only in the middle gives "|7:carp:2.5|".
        if (s > 0) out += '|';
        if (const auto& f = slots_[s]) out += std::to_string(f->uid) + ':' + f->id + ':' + FormatWeight(f->weight);
    }
    return out;
}

void DisplayStandBuilding::LoadState(const std::string& data) {
    if (data.empty()) return;
    const std::vector<std::string> parts = Split(data, '|');
    // Stops at the shorter of the two, so missing entries leave their slots alone and surplus ones
    // are ignored.
    for (size_t s = 0; s < slots_.size() && s < parts.size(); ++s) {
        const std::vector<std::string> fields = Split(parts[s], ':');
        // An empty entry splits into one field and is skipped here, leaving the slot as it was.
        if (fields.size() < 3) continue;
        const std::optional<int> uid = ParseInt(fields[0]);
        if (!uid) continue;
        // A stand that already shows a fish in this slot hands it back
        // rather than dropping it.
        if (slots_[s])
            if (Inventory* items = RaftLinks::I().Items()) items->ReturnFish(*slots_[s]);
        // An unreadable weight becomes 0 rather than costing the player the fish. The id is not
        // checked against the config.
        slots_[s] = FishSave{*uid, fields[1], ParseWeight(fields[2]).value_or(0.0f)};
        // No bounce, since a loaded fish was not just placed.
        RefreshVisual(static_cast<int>(s), false);
    }
}

}  // namespace game
