#pragma once
// Inventory: the player's goods apart from the four resources — item
// stacks, kept fish, per-species catch records, owned rods and the equipped
// rod and bait.
//
// It keeps no data of its own: everything lives in the SaveData it was
// built over, so it is saved with the rest. Fish are never stacked: each
// kept fish is one FishSave with its own uid and weight (two decimals), and
// counting or spending a species works on those entries, lightest first.
// A price that names the same item twice needs (and takes) the sum.

#include <optional>
#include <string>
#include <vector>

#include "Core/Event.h"
#include "Core/FishRecord.h"
#include "Core/FishSave.h"
#include "Core/RodSave.h"
#include "Data/Enums.h"
#include "Data/ItemAmount.h"

namespace game {

class BaitDefinition;
class FishDefinition;
class GameConfig;
class ItemDefinition;
class RodDefinition;
class SaveData;

class Inventory {
public:
    struct Entry {
        const ItemDefinition* item = nullptr;
        int count = 0;
    };

    // Gives the first configured rod (level 1, equipped) when none is owned.
    Inventory(SaveData& save, const GameConfig& config);

    // --- Items -----------------------------------------------------------
    // Adds (or, negative, removes) items. Fish definitions add that many
    // fish of random weight. Gains raise ItemAdded; notify raises Changed.
    void Add(const ItemDefinition* item, int amount, bool notify = true);
    // Stack count, or kept fish of the species; 0 for none.
    int Count(const ItemDefinition* item) const;
    int Count(const std::string& id) const;
    int FishCount(const std::string& id) const;
    // True when every item of the list is held in the summed amount;
    // entries without an item or with amount ≤ 0 ask for nothing.
    bool Has(const std::vector<ItemAmount>& list) const;
    // The first item of the list not held in its summed amount, or none.
    const ItemDefinition* FirstMissing(const std::vector<ItemAmount>& list) const;
    // Takes the whole list (fish lightest first) when held, raising Changed
    // once; otherwise changes nothing and returns false.
    bool TrySpend(const std::vector<ItemAmount>& list);
    // Held stacks whose id names an item (optionally of one category),
    // best quality first, then by sortOrder.
    std::vector<Entry> Stacks(std::optional<ItemCategory> filter = std::nullopt) const;
    void NotifyChanged();

    // --- Fish ------------------------------------------------------------
    const std::vector<FishSave>& Fish() const;
    // Keeps one fish (weight rounded half to even to two decimals) with the
    // next uid and updates its record; notify raises ItemAdded and Changed.
    FishSave AddFish(const FishDefinition* def, float weight, bool notify = true);
    int FishCountOfQuality(ItemQuality q) const;
    // Removes the kept fish with fs.uid; raises Changed when it was there.
    bool RemoveFish(const FishSave& fs);
    // Puts a fish taken off the display stand back; raises Changed. A fish
    // whose uid is already kept comes back under a fresh uid, so no fish is
    // lost to a uid collision.
    void ReturnFish(const FishSave& fs);
    // Removes up to `amount` of the lightest kept fish of a species; no event.
    int RemoveFishOfSpecies(const std::string& id, int amount);
    // The same over a quality; raises Changed when any was removed.
    int RemoveFishOfQuality(ItemQuality q, int amount);
    // Counts a catch in the species record without keeping the fish.
    void RecordCatch(const FishDefinition* def, float weight);
    const FishRecord* RecordOf(const std::string& id) const;
    // Gold for a fish: ceiling of sellPrice × (0.75 + 0.6 t) × (1 + bonus),
    // t the weight's place in the species' range (0.5 when it has none).
    static double FishPrice(const FishDefinition* def, float weight, float bonus);

    // --- Rods and bait ---------------------------------------------------
    const std::vector<RodSave>& Rods() const;
    // rods[clamp(equippedRod)], or none when no rod is owned.
    const RodSave* EquippedRodSave() const;
    RodSave* EquippedRodSave();
    const RodDefinition* EquippedRod() const;
    bool HasRod(const std::string& id) const;
    // Owns a rod at level 1 (nothing when already owned).
    void AddRod(const RodDefinition* def);
    // Equips rods[clamp(index, 0, count − 1)].
    void Equip(int index);
    // The equipped bait, or none when it is unknown or none is held.
    const BaitDefinition* EquippedBait() const;
    void EquipBait(const BaitDefinition* bait);

    // Raised after changes the UI must redraw.
    Event<> Changed;
    // (item, count) for gains only.
    Event<const ItemDefinition*, int> ItemAdded;

private:
    void UpdateRecord(const std::string& id, float weight);
    // Total positive amount the list asks of `item`.
    static int Needed(const std::vector<ItemAmount>& list, const ItemDefinition* item);

    SaveData& save_;
    const GameConfig& config_;
};

}  // namespace game
