/*
 * Carries out the player's item, fish, rod and bait operations directly on a SaveData held by
 * reference, matching entries by string id and asking GameConfig for their definitions. Ordinary
 * items are counted stacks, while fish are separate entries told apart by uid, so most operations
 * first decide which kind they have. Spending checks the whole price before taking any of it.
 * ItemAdded reports gains and Changed asks for a redraw; the steps used inside larger operations
 * stay silent so that the outer call can raise Changed once.
 */
#include "Core/Inventory.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "Core/SaveData.h"
#include "Data/GameConfig.h"
#include "engine/core/Random.h"

namespace game {

namespace {
// Yields null for a null item as well as for one that is not a fish.
const FishDefinition* AsFish(const ItemDefinition* item) { return dynamic_cast<const FishDefinition*>(item); }

// Works in hundredths: 2.346 becomes 235 and then 2.35. Ties follow the floating-point rounding
// mode, by default to even, so 1.125 gives 1.12.
float RoundWeight(float w) { return std::nearbyint(w * 100.0f) / 100.0f; }
}  // namespace

// Both references are kept, so the save and the config must outlive this object.
Inventory::Inventory(SaveData& save, const GameConfig& config) : save_(save), config_(config) {
    if (save_.rods.empty() && !config_.rods.empty()) {
        save_.rods.push_back({config_.rods.front()->id, 1});
        save_.equippedRod = 0;
    }
}

// --- Items ---------------------------------------------------------------

void Inventory::Add(const ItemDefinition* item, int amount, bool notify) {
    if (!item || amount == 0) return;
    if (const FishDefinition* fish = AsFish(item)) {
        // Removing fish goes through the fish operations, not here.
        if (amount > 0) {
            // Each fish draws its own weight and is added silently, so a batch of five raises
            // ItemAdded once with 5 instead of five times.
            for (int i = 0; i < amount; ++i)
                AddFish(fish, engine::Random::Range(fish->minWeight, fish->maxWeight), false);
            ItemAdded.Invoke(item, amount);
        }
    } else {
        auto it = std::find_if(save_.items.begin(), save_.items.end(),
                               [&](const ItemStack& s) { return s.id == item->id; });
        if (it == save_.items.end()) {
            save_.items.push_back({item->id, 0});
            // push_back may move the vector's storage, so the iterator is taken afresh.
            it = save_.items.end() - 1;
        }
        // Summed in 64 bits because a nearly full stack plus a gain could overflow an int; the
        // result is capped at INT_MAX below.
        int64_t n = static_cast<int64_t>(it->count) + amount;
        // Taking more than is held is not an error: a stack of 3 with -5 simply disappears. This
        // also erases the empty stack created above when an item that is not held is removed.
        if (n <= 0) save_.items.erase(it);
        else it->count = static_cast<int>(std::min<int64_t>(n, INT_MAX));
        if (amount > 0) ItemAdded.Invoke(item, amount);
    }
    if (notify) Changed.Invoke();
}

int Inventory::Count(const ItemDefinition* item) const {
    if (!item) return 0;
    if (AsFish(item)) return FishCount(item->id);
    for (const auto& s : save_.items)
        if (s.id == item->id) return s.count;
    return 0;
}

// An id the config cannot resolve counts as 0, even if the save still holds a stack under it.
int Inventory::Count(const std::string& id) const { return Count(config_.GetAnyItem(id)); }

int Inventory::FishCount(const std::string& id) const {
    return static_cast<int>(std::count_if(save_.fish.begin(), save_.fish.end(), [&](const FishSave& f) { return f.id == id; }));
}

// Entries are matched by definition pointer, so 3 and 4 of the same item give 7. The total is
// capped rather than allowed to wrap.
int Inventory::Needed(const std::vector<ItemAmount>& list, const ItemDefinition* item) {
    int64_t total = 0;
    for (const auto& e : list)
        if (e.item == item && e.amount > 0) total += e.amount;
    return static_cast<int>(std::min<int64_t>(total, INT_MAX));
}

bool Inventory::Has(const std::vector<ItemAmount>& list) const { return FirstMissing(list) == nullptr; }

const ItemDefinition* Inventory::FirstMissing(const std::vector<ItemAmount>& list) const {
    for (const auto& e : list) {
        if (!e.item || e.amount <= 0) continue;
        // Compares with the sum for the item, not with this entry alone. Holding 5 would satisfy
        // two entries of 3 taken separately, but not the 6 they need together.
        if (Count(e.item) < Needed(list, e.item)) return e.item;
    }
    return nullptr;
}

bool Inventory::TrySpend(const std::vector<ItemAmount>& list) {
    // This check makes the spending all or nothing, since the loop below takes entries one by one
    // and has no way to undo them.
    if (!Has(list)) return false;
    for (const auto& e : list) {
        if (!e.item || e.amount <= 0) continue;
        // Fish need their own call because Add ignores negative amounts for them.
        if (AsFish(e.item)) RemoveFishOfSpecies(e.item->id, e.amount);
        else Add(e.item, -e.amount, false);
    }
    Changed.Invoke();
    return true;
}

std::vector<Inventory::Entry> Inventory::Stacks(std::optional<ItemCategory> filter) const {
    std::vector<Entry> out;
    for (const auto& s : save_.items) {
        const ItemDefinition* def = config_.GetAnyItem(s.id);
        // Stacks without a definition are left out of the result but stay in the save.
        if (!def || s.count <= 0) continue;
        if (filter && def->category != *filter) continue;
        out.push_back({def, s.count});
    }
    // The stable sort keeps the save's order among items equal in both quality and sortOrder.
    std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        if (a.item->quality != b.item->quality) return a.item->quality > b.item->quality;
        return a.item->sortOrder < b.item->sortOrder;
    });
    return out;
}

void Inventory::NotifyChanged() { Changed.Invoke(); }

// --- Fish ----------------------------------------------------------------

const std::vector<FishSave>& Inventory::Fish() const { return save_.fish; }

FishSave Inventory::AddFish(const FishDefinition* def, float weight, bool notify) {
    if (!def) return {};
    FishSave fs;
    // The counter moves on with each fish and is not turned back when one is removed, so a uid is
    // not handed out twice.
    fs.uid = save_.nextFishUid;
    save_.nextFishUid += 1;
    fs.id = def->id;
    fs.weight = RoundWeight(weight);
    save_.fish.push_back(fs);
    // The record receives the rounded weight, so its best value agrees with the fish that is kept.
    UpdateRecord(def->id, fs.weight);
    if (notify) {
        ItemAdded.Invoke(def, 1);
        Changed.Invoke();
    }
    return fs;
}

int Inventory::FishCountOfQuality(ItemQuality q) const {
    int n = 0;
    for (const auto& f : save_.fish) {
        const FishDefinition* def = config_.GetFish(f.id);
        if (def && def->quality == q) ++n;
    }
    return n;
}

// Only the uid is compared; the id and weight in the argument play no part.
bool Inventory::RemoveFish(const FishSave& fs) {
    auto it = std::find_if(save_.fish.begin(), save_.fish.end(), [&](const FishSave& f) { return f.uid == fs.uid; });
    if (it == save_.fish.end()) return false;
    save_.fish.erase(it);
    Changed.Invoke();
    return true;
}

// Leaves the species record alone, so a returned fish is not counted as another catch.
void Inventory::ReturnFish(const FishSave& fs) {
    FishSave back = fs;
    const auto held = [&](int uid) {
        return std::any_of(save_.fish.begin(), save_.fish.end(), [&](const FishSave& f) { return f.uid == uid; });
    };
    // A uid already in use (an old or hand-edited save) must not swallow
    // the fish: it comes back under a fresh uid instead.
    if (held(back.uid)) {
        while (held(save_.nextFishUid)) save_.nextFishUid += 1;
        // The loop above has stopped at a free number: with 5 and 6 held and the counter at 5, the
        // fish gets 7 and the counter moves on to 8.
        back.uid = save_.nextFishUid;
        save_.nextFishUid += 1;
    }
    // Uids handed out later must never meet this one again.
    if (back.uid >= save_.nextFishUid) save_.nextFishUid = back.uid + 1;
    save_.fish.push_back(back);
    Changed.Invoke();
}

namespace {
// Removes up to `amount` of the lightest kept fish matching `pick`.
template <class Pick>
int RemoveLightest(std::vector<FishSave>& fish, int amount, Pick pick) {
    if (amount <= 0) return 0;
    // Holds copies, because erasing from the fish vector shifts its elements and would spoil
    // pointers or indices into it.
    std::vector<FishSave> chosen;
    for (const auto& f : fish)
        if (pick(f)) chosen.push_back(f);
    // Among equal weights the fish kept earlier goes first. From weights 1.2, 0.8 and 2.0, an
    // amount of 2 removes 0.8 and 1.2.
    std::stable_sort(chosen.begin(), chosen.end(), [](const FishSave& a, const FishSave& b) { return a.weight < b.weight; });
    if (static_cast<int>(chosen.size()) > amount) chosen.resize(amount);
    for (const auto& c : chosen) {
        auto it = std::find_if(fish.begin(), fish.end(), [&](const FishSave& f) { return f.uid == c.uid; });
        if (it != fish.end()) fish.erase(it);
    }
    return static_cast<int>(chosen.size());
}
}  // namespace

// Stays silent for TrySpend, which raises Changed itself; another caller has to do the same, for
// example through NotifyChanged.
int Inventory::RemoveFishOfSpecies(const std::string& id, int amount) {
    return RemoveLightest(save_.fish, amount, [&](const FishSave& f) { return f.id == id; });
}

int Inventory::RemoveFishOfQuality(ItemQuality q, int amount) {
    int n = RemoveLightest(save_.fish, amount, [&](const FishSave& f) {
        const FishDefinition* def = config_.GetFish(f.id);
        return def && def->quality == q;
    });
    if (n > 0) Changed.Invoke();
    return n;
}

void Inventory::UpdateRecord(const std::string& id, float weight) {
    auto it = std::find_if(save_.fishRecords.begin(), save_.fishRecords.end(),
                           [&](const FishRecord& r) { return r.id == id; });
    if (it == save_.fishRecords.end()) {
        // Starts from zero because the lines below add the first catch and set its weight as the
        // best.
        save_.fishRecords.push_back({id, 0, 0});
        it = save_.fishRecords.end() - 1;
    }
    it->count += 1;
    if (weight > it->best) it->best = weight;
}

// AddFish already updates the record, so calling both for the same fish would count it twice.
void Inventory::RecordCatch(const FishDefinition* def, float weight) {
    if (def) UpdateRecord(def->id, weight);
}

// The pointer leads into the save's vector, and recording a new species may move that storage, so
// it should not be kept across catches.
const FishRecord* Inventory::RecordOf(const std::string& id) const {
    for (const auto& r : save_.fishRecords)
        if (r.id == id) return &r;
    return nullptr;
}

double Inventory::FishPrice(const FishDefinition* def, float weight, float bonus) {
    if (!def) return 0;
    float t = 0.5f;
    // Also prevents a division by zero when both ends of the range are equal.
    if (def->minWeight < def->maxWeight) {
        t = (weight - def->minWeight) / (def->maxWeight - def->minWeight);
        // std::clamp would let NaN through, so it is turned into 0, the price of the lightest
        // fish.
        t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
    }
    const float weightFactor = 0.75f + 0.6f * t;
    const float bonusFactor = 1.0f + bonus;
    // A fraction rounds up: a sellPrice of 10 at the minimum weight with a bonus of 0.5 gives 10 ×
    // 0.75 × 1.5 = 11.25, so 12.
    return std::ceil(def->sellPrice * static_cast<double>(weightFactor) * static_cast<double>(bonusFactor));
}

// --- Rods and bait ---------------------------------------------------------

const std::vector<RodSave>& Inventory::Rods() const { return save_.rods; }

const RodSave* Inventory::EquippedRodSave() const {
    if (save_.rods.empty()) return nullptr;
    // The saved index is clamped for this lookup only and is not corrected in the save.
    int i = std::clamp(save_.equippedRod, 0, static_cast<int>(save_.rods.size()) - 1);
    return &save_.rods[i];
}

// Reuses the const lookup. Casting const away is valid because save_ refers to a non-const
// SaveData.
RodSave* Inventory::EquippedRodSave() { return const_cast<RodSave*>(std::as_const(*this).EquippedRodSave()); }

const RodDefinition* Inventory::EquippedRod() const {
    const RodSave* r = EquippedRodSave();
    return r ? config_.GetRod(r->id) : nullptr;
}

bool Inventory::HasRod(const std::string& id) const {
    return std::any_of(save_.rods.begin(), save_.rods.end(), [&](const RodSave& r) { return r.id == id; });
}

void Inventory::AddRod(const RodDefinition* def) {
    if (!def || HasRod(def->id)) return;
    // Appended at the end, so equippedRod keeps pointing at the same rod; the new one is not
    // equipped.
    save_.rods.push_back({def->id, 1});
    ItemAdded.Invoke(def, 1);
    Changed.Invoke();
}

void Inventory::Equip(int index) {
    // An empty list is handled apart, since the clamp's upper bound would be -1.
    save_.equippedRod = save_.rods.empty() ? 0 : std::clamp(index, 0, static_cast<int>(save_.rods.size()) - 1);
    Changed.Invoke();
}

const BaitDefinition* Inventory::EquippedBait() const {
    const BaitDefinition* b = config_.GetBait(save_.equippedBait);
    // The saved choice is kept when the bait runs out, so gaining more of it makes it the equipped
    // bait again.
    if (!b || Count(b) <= 0) return nullptr;
    return b;
}

void Inventory::EquipBait(const BaitDefinition* bait) {
    // Whether any of the bait is held is not checked here; EquippedBait tests that on each read.
    save_.equippedBait = bait ? bait->id : "";
    Changed.Invoke();
}

}  // namespace game
