#pragma once
// GameConfig: the authored configuration — catalogues of definitions and the
// balance numbers — with lookups by id and the tile price formula.
//
// A default-constructed GameConfig holds the code defaults and empty
// catalogues, which is enough for rules that only read balance numbers.
// Load reads the authored content (see docs/data-format.md): balance.json
// for the numbers below and one file per catalogue. References between
// definitions are plain pointers into the same configuration's catalogues;
// catalogue entries are shared, so a copy of a GameConfig keeps every
// reference valid. Catalogue entries are never null.
//
// Lookups return the first entry whose key matches, or nullptr.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "Core/Cost.h"
#include "Data/AchievementCatalog.h"
#include "Data/BaitDefinition.h"
#include "Data/BuildingDefinition.h"
#include "Data/ExpeditionRegion.h"
#include "Data/FishDefinition.h"
#include "Data/FloatingItemDefinition.h"
#include "Data/ItemDefinition.h"
#include "Data/RaftLevel.h"
#include "Data/RelicDefinition.h"
#include "Data/RodDefinition.h"
#include "Data/TechDefinition.h"
#include "Data/UpgradeDefinition.h"

namespace game {

class GameConfig {
public:
    // Catalogues (each authored in config/<name>.json).
    std::vector<RaftLevel> levels;  // raft levels 1..n in order
    std::vector<std::shared_ptr<BuildingDefinition>> buildings;
    std::vector<std::shared_ptr<FloatingItemDefinition>> floatingItems;
    std::vector<std::shared_ptr<UpgradeDefinition>> upgrades;
    std::vector<std::shared_ptr<RelicDefinition>> relics;
    std::vector<std::shared_ptr<ItemDefinition>> items;  // plain items
    std::vector<std::shared_ptr<FishDefinition>> fish;
    std::vector<std::shared_ptr<RodDefinition>> rods;  // the first is the starter rod
    std::vector<std::shared_ptr<BaitDefinition>> baits;
    std::vector<std::shared_ptr<TechDefinition>> techs;
    std::vector<std::shared_ptr<ExpeditionRegion>> regions;

    // Relics.
    std::vector<float> surfaceQualityWeights = {70, 22, 7, 1};  // Blue, Purple, Gold, Red
    std::vector<float> diveQualityWeights = {36, 35, 22, 7};
    glm::vec2 relicCrateInterval = {110, 170};  // seconds

    // Diving.
    int diveUnlockLevel = 2;
    float diveBaseOxygen = 25;
    float diveCooldown = 35;
    float diveLootValue = 2.5f;

    // New game and raft.
    Cost startResources = {40, 0, 20, 0};
    int startRadius = 1;
    int basePopulation = 2;
    double tileBaseCost = 12;
    double tileCostStep = 3.5;
    float tileCostCurve = 1.045f;
    int scrapTilesFromLevel = 3;

    // Survivors.
    float hungryEfficiency = 0.5f;
    float foodPerSurvivorPerMinute = 5;
    int baseHabitability = 50;
    float starveLeaveMinutes = 3;
    int colonyUnlockLevel = 3;
    std::vector<float> floatingRankWeights = {68, 25, 6, 1};

    // Research and storeys.
    int researchUnlockLevel = 4;
    float layerHeight = 2.6f;
    int maxLayers = 4;
    float floorCostMul = 1.6f;

    // Fishing.
    int fishingUnlockLevel = 4;
    glm::vec2 biteWait = {3, 7};  // seconds
    std::vector<float> fishQualityWeights = {52, 27, 13, 6, 2};  // by ItemQuality
    float fishingDayLength = 360;

    // Expeditions and offline earnings.
    int expeditionUnlockLevel = 6;
    float offlineMaxSeconds = 7200;
    float offlineEfficiency = 0.5f;

    AchievementCatalog achievements;

    // Lookups by id (or type).
    const BuildingDefinition* GetBuilding(const std::string& id) const;
    const FloatingItemDefinition* GetItem(const std::string& id) const;
    const UpgradeDefinition* GetUpgrade(UpgradeType type) const;
    const RelicDefinition* GetRelic(const std::string& id) const;
    const TechDefinition* GetTech(const std::string& id) const;
    const ExpeditionRegion* GetRegion(const std::string& id) const;
    const FishDefinition* GetFish(const std::string& id) const;
    const RodDefinition* GetRod(const std::string& id) const;
    const BaitDefinition* GetBait(const std::string& id) const;
    // Plain items, then fish, then baits, then rods.
    const ItemDefinition* GetAnyItem(const std::string& id) const;

    // Price of the next ground tile after `boughtTiles` bought, at the raft
    // level index `raftLevel`: wood = ceiling((base + step × n) × curve^n)
    // with the single-precision curve; scrap = ceiling(wood × 0.35) from
    // scrapTilesFromLevel on.
    Cost TileCost(int boughtTiles, int raftLevel) const;

    // Reads config/balance.json and every catalogue file under contentDir
    // ("" = engine::Files::ContentDir()). Every problem found is appended to
    // `problems` as "<file>: <key path>: <message>"; with no list given they
    // are logged as warnings. Whatever is wrong is skipped: a bad value keeps
    // its default, a bad catalogue entry is left out, a dangling reference
    // reads as none.
    static GameConfig Load(const std::string& contentDir = "", std::vector<std::string>* problems = nullptr);

    // The balance numbers as authored in balance.json (catalogues excluded).
    template <class V>
    void Fields(V& v) {
        v("surfaceQualityWeights", surfaceQualityWeights);
        v("diveQualityWeights", diveQualityWeights);
        v("relicCrateInterval", relicCrateInterval);
        v("diveUnlockLevel", diveUnlockLevel);
        v("diveBaseOxygen", diveBaseOxygen);
        v("diveCooldown", diveCooldown);
        v("diveLootValue", diveLootValue);
        v("startResources", startResources);
        v("startRadius", startRadius);
        v("basePopulation", basePopulation);
        v("tileBaseCost", tileBaseCost);
        v("tileCostStep", tileCostStep);
        v("tileCostCurve", tileCostCurve);
        v("scrapTilesFromLevel", scrapTilesFromLevel);
        v("hungryEfficiency", hungryEfficiency);
        v("foodPerSurvivorPerMinute", foodPerSurvivorPerMinute);
        v("baseHabitability", baseHabitability);
        v("starveLeaveMinutes", starveLeaveMinutes);
        v("colonyUnlockLevel", colonyUnlockLevel);
        v("floatingRankWeights", floatingRankWeights);
        v("researchUnlockLevel", researchUnlockLevel);
        v("layerHeight", layerHeight);
        v("maxLayers", maxLayers);
        v("floorCostMul", floorCostMul);
        v("fishingUnlockLevel", fishingUnlockLevel);
        v("biteWait", biteWait);
        v("fishQualityWeights", fishQualityWeights);
        v("fishingDayLength", fishingDayLength);
        v("expeditionUnlockLevel", expeditionUnlockLevel);
        v("offlineMaxSeconds", offlineMaxSeconds);
        v("offlineEfficiency", offlineEfficiency);
    }
};

}  // namespace game
