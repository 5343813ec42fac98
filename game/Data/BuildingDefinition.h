/*
 * Holds the authored data of one building kind as plain fields, and lists them in Fields so that a
 * visitor can walk them by key. The config loader's visitor leaves a field alone when its key is
 * absent, so each default here is the value a building gets by omitting that key. The pointer
 * members are borrowed from the catalogues, which must outlive any use of them.
 */
#pragma once
// BuildingDefinition: one kind of building — its tab, unlocks, placement
// rules, prices and the numbers its behaviour family reads.
//
// References (requiredTech, outputItem, item amounts) point into the same
// GameConfig's catalogues and may be none.

#include <string>
#include <vector>

#include "Core/Cost.h"
#include "Data/Enums.h"
#include "Data/ItemAmount.h"

namespace game {

// Declarations are enough here because the record only points to these types.
class ItemDefinition;
class TechDefinition;

class BuildingDefinition {
public:
    std::string id;  // e.g. "planter", "sawmill", "harbor"
    std::string displayName;
    std::string description;
    std::string icon;
    std::string prefab;
    BuildingKind kind = BuildingKind::Producer;
    BuildCategory category = BuildCategory::Production;
    int unlockLevel = 1;
    // Null until the loader has read the catalogues, and afterwards when no tech is named or the
    // id is unknown.
    const TechDefinition* requiredTech = nullptr;
    int sortOrder = 0;
    bool unique = false;
    bool edgeOnly = false;
    bool groundOnly = false;

    // Prices.
    Cost cost;
    std::vector<ItemAmount> itemCost;
    float costGrowth = 1.25f;
    int maxLevel = 5;
    float upgradeCostMul = 1.9f;

    // Production and conversion.
    ResourceType produces = ResourceType::Wood;
    double produceAmount = 0;
    float cycleSeconds = 4;
    bool needsWorker = false;
    Specialty workerSpecialty = Specialty::None;
    double consumeFood = 0;
    Cost inputResources;
    std::vector<ItemAmount> inputItems;
    // Filled late in the same way as requiredTech, so null has to be expected.
    const ItemDefinition* outputItem = nullptr;
    int outputAmount = 1;
    double techPerCycle = 0;

    // Shape, housing, defence and support.
    int heightLayers = 1;
    int habitability = 0;
    float defense = 0;
    float auraStrength = 0;
    int auraRadius = 2;
    VehicleType vehicle = VehicleType::Sailboat;
    int popBonus = 0;
    float range = 0;
    float damage = 0;
    float fireInterval = 1.5f;
    float spawnBonus = 0;

    // A new member needs a line here as well, or it is never loaded and its key in the file is
    // reported as unknown. The strings are the keys of the JSON records, so renaming one means
    // changing the data too.
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("displayName", displayName);
        v("description", description);
        v("icon", icon);
        v("prefab", prefab);
        v("kind", kind);
        v("category", category);
        v("unlockLevel", unlockLevel);
        // The loader keeps this pointer's address until every catalogue is in, so the record must
        // not move before then. The same holds for outputItem.
        v("requiredTech", requiredTech);
        v("sortOrder", sortOrder);
        v("unique", unique);
        v("edgeOnly", edgeOnly);
        v("groundOnly", groundOnly);
        v("cost", cost);
        v("itemCost", itemCost);
        v("costGrowth", costGrowth);
        v("maxLevel", maxLevel);
        v("upgradeCostMul", upgradeCostMul);
        v("produces", produces);
        v("produceAmount", produceAmount);
        v("cycleSeconds", cycleSeconds);
        v("needsWorker", needsWorker);
        v("workerSpecialty", workerSpecialty);
        v("consumeFood", consumeFood);
        v("inputResources", inputResources);
        v("inputItems", inputItems);
        v("outputItem", outputItem);
        v("outputAmount", outputAmount);
        v("techPerCycle", techPerCycle);
        v("heightLayers", heightLayers);
        v("habitability", habitability);
        v("defense", defense);
        v("auraStrength", auraStrength);
        v("auraRadius", auraRadius);
        v("vehicle", vehicle);
        v("popBonus", popBonus);
        v("range", range);
        v("damage", damage);
        v("fireInterval", fireInterval);
        v("spawnBonus", spawnBonus);
    }
};

}  // namespace game
