/*
 * Looks up catalogue entries by id or type, prices raft tiles, and passes loading on to
 * ConfigLoader. The lookups walk the lists in order and return null when nothing matches.
 */
#include "Data/GameConfig.h"

#include <cmath>

#include "Data/ConfigLoader.h"

namespace game {

namespace {
// Skips null entries and returns the first match. The pointer is borrowed: the shared_ptr in the
// list keeps the object alive, so do not delete it.
template <class T>
const T* FindById(const std::vector<std::shared_ptr<T>>& list, const std::string& id) {
    for (const auto& e : list)
        if (e && e->id == id) return e.get();
    return nullptr;
}
}  // namespace

const BuildingDefinition* GameConfig::GetBuilding(const std::string& id) const { return FindById(buildings, id); }
const FloatingItemDefinition* GameConfig::GetItem(const std::string& id) const { return FindById(floatingItems, id); }
const RelicDefinition* GameConfig::GetRelic(const std::string& id) const { return FindById(relics, id); }
const TechDefinition* GameConfig::GetTech(const std::string& id) const { return FindById(techs, id); }
const ExpeditionRegion* GameConfig::GetRegion(const std::string& id) const { return FindById(regions, id); }
const FishDefinition* GameConfig::GetFish(const std::string& id) const { return FindById(fish, id); }
const RodDefinition* GameConfig::GetRod(const std::string& id) const { return FindById(rods, id); }
const BaitDefinition* GameConfig::GetBait(const std::string& id) const { return FindById(baits, id); }

const UpgradeDefinition* GameConfig::GetUpgrade(UpgradeType type) const {
    for (const auto& u : upgrades)
        if (u && u->type == type) return u.get();
    return nullptr;
}

// Order matters if two catalogues share an id: items win over fish, then baits, then rods.
const ItemDefinition* GameConfig::GetAnyItem(const std::string& id) const {
    if (const ItemDefinition* d = FindById(items, id)) return d;
    if (const ItemDefinition* d = FindById(fish, id)) return d;
    if (const ItemDefinition* d = FindById(baits, id)) return d;
    return FindById(rods, id);
}

Cost GameConfig::TileCost(int boughtTiles, int raftLevel) const {
    const double n = boughtTiles;
    // With base 10, step 2, curve 1.1 and 3 tiles bought, (10 + 6) * 1.331 = 21.296 rounds up to
    // 22 wood.
    double wood = std::ceil((tileBaseCost + tileCostStep * n) * std::pow(static_cast<double>(tileCostCurve), n));
    // Taken from the rounded wood: 22 * 0.35 = 7.7 gives 8 scrap.
    double scrap = raftLevel < scrapTilesFromLevel ? 0.0 : std::ceil(wood * 0.35);
    return {wood, scrap, 0, 0};
}

GameConfig GameConfig::Load(const std::string& contentDir, std::vector<std::string>* problems) {
    return ConfigLoader::Load(contentDir, problems);
}

}  // namespace game
