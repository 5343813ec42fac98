/*
 * Drives the raft's build controller from code, crediting each price just before the action that
 * spends it. Single steps change one tile, plate, building or upgrade, and judge success by
 * looking at the raft afterwards. The whole jobs loop over those steps and end on a goal, a try
 * limit or a lack of room. No state is kept here beyond the hub reference; build mode itself lives
 * in the controller, so steps that leave it open rely on a later Exit.
 */
#include "DevTools/CityBuilder.h"

#include <algorithm>

#include "Build/BuildController.h"
#include "Buildings/Building.h"
#include "Core/GameManager.h"
#include "Core/Inventory.h"
#include "Core/ResearchManager.h"
#include "Core/ResourceBank.h"
#include "Data/GameConfig.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftTile.h"
#include "Survivors/SurvivorManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {

namespace {

// Squared distance from cell (0, 0), which orders cells as the true distance would without a
// square root: (3, -4) gives 25.
long DistSq(const glm::ivec2& c) { return static_cast<long>(c.x) * c.x + static_cast<long>(c.y) * c.y; }

}  // namespace

// The order matters, because BuildCity places the entries one after another and an earlier
// building takes the better cell. The list is built on the first call and shared afterwards.
const std::vector<CityBuilder::Spot>& CityBuilder::CityBuildings() {
    static const std::vector<Spot> spots = {
        {1, "apartment"}, {1, "research_lab"}, {1, "fish_display"}, {1, "greenhouse"}, {2, "kitchen"},
        {2, "clinic"},    {0, "smelter"},      {0, "wind_turbine"}, {0, "watchtower"}, {0, "electronics"},
        {0, "harbor"},
    };
    return spots;
}

std::vector<glm::ivec2> CityBuilder::NearestFirst(std::vector<glm::ivec2> cells) {
    // Stable, so cells at equal distance keep the order the raft listed them in and the same
    // frontier gives the same choice.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const glm::ivec2& a, const glm::ivec2& b) { return DistSq(a) < DistSq(b); });
    return cells;
}

// --- Single steps -------------------------------------------------------------

bool CityBuilder::BuyGroundTile() {
    RaftGrid* raft = hub_.Raft();
    BuildController* build = hub_.Build();
    if (!raft || !build) return false;
    hub_.Bank().Add(build->NextTileCost());
    std::vector<glm::ivec2> frontier = raft->Frontier();
    build->EnterExpand(-1);
    if (frontier.empty()) return false;
    // Execute's outcome is read from the raft itself: a refused purchase leaves the count
    // unchanged and the step returns false.
    int before = raft->DeckCount();
    build->Execute(frontier[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(frontier.size())))]);
    return raft->DeckCount() > before;
}

bool CityBuilder::BuyFloorPlate(int storey) {
    RaftGrid* raft = hub_.Raft();
    BuildController* build = hub_.Build();
    if (!raft || !build || storey < 1) return false;
    // Expand mode is entered again only when the mode or storey differs, so a run of plates on one
    // storey keeps it open.
    if (build->Current() != BuildController::Mode::Expand || build->ExpandLayer() != storey)
        build->EnterExpand(storey);
    std::vector<glm::ivec2> frontier = NearestFirst(raft->FloorFrontier(storey));
    if (frontier.empty()) return false;
    GrantMaterials(5);
    for (const ItemAmount& a : build->FloorItems(storey))
        if (a.item) hub_.Inventory().Add(a.item, a.amount, true);
    hub_.Bank().Add(build->FloorCost(storey));
    int before = raft->TilesOnFloor(storey);
    build->Execute(frontier.front(), storey);
    return raft->TilesOnFloor(storey) > before;
}

Building* CityBuilder::Place(const std::string& id, int layer, bool nearCenter) {
    RaftGrid* raft = hub_.Raft();
    BuildController* build = hub_.Build();
    if (!raft || !build) return nullptr;
    const BuildingDefinition* def = hub_.Config().GetBuilding(id);
    if (!def) {
        engine::Log::Error("[AutoPlayer] missing building " + id);
        return nullptr;
    }
    // Paid in advance, so the placement costs nothing.
    hub_.Bank().Add(raft->BuildCost(def));
    for (const ItemAmount& a : def->itemCost)
        if (a.item) hub_.Inventory().Add(a.item, a.amount, true);

    const RaftTile* best = nullptr;
    long bestScore = 0;
    // FloorTiles is filtered by layer below, so only tiles of the requested storey compete.
    for (RaftTile* t : layer == 0 ? raft->Tiles() : raft->FloorTiles()) {
        if (!t || t->Layer() != layer || !raft->CanPlaceBuilding(def, t->Coord(), layer)) continue;
        long d = DistSq(t->Coord());
        // The lowest score wins. With squared distances 4 and 25, nearCenter scores them 4 and 25
        // and picks the first; otherwise they score -4 and -25 and the second wins. Ties keep the
        // tile met first.
        long score = nearCenter ? d : -d;
        if (!best || score < bestScore) best = t, bestScore = score;
    }
    if (!best) {
        engine::Log::Warning("[AutoPlayer] no spot for " + id);
        return nullptr;
    }
    build->EnterPlace(def);
    build->Execute(best->Coord(), layer);
    build->Exit(true);
    return raft->BuildingAt(best->Coord(), layer);
}

// Applies the same tile test as Place but pays nothing and logs nothing, so callers can probe a
// storey before committing to it.
bool CityBuilder::HasSpot(const std::string& id, int layer) const {
    RaftGrid* raft = hub_.Raft();
    const BuildingDefinition* def = hub_.Config().GetBuilding(id);
    if (!raft || !def) return false;
    for (RaftTile* t : layer == 0 ? raft->Tiles() : raft->FloorTiles())
        if (t && t->Layer() == layer && raft->CanPlaceBuilding(def, t->Coord(), layer)) return true;
    return false;
}

void CityBuilder::GrantMaterials(int n) {
    for (const auto& item : hub_.Config().items)
        if (item && item->category == ItemCategory::Material) hub_.Inventory().Add(item.get(), n, true);
}

void CityBuilder::GrantAllTechs() {
    if (!hub_.Research()) return;
    for (const auto& tech : hub_.Config().techs)
        if (tech) hub_.Research()->Grant(tech.get());
}

bool CityBuilder::UpgradeFree(Building& b) {
    hub_.Bank().Add(b.UpgradeCost());
    GrantMaterials(20);
    for (const ItemAmount& a : b.UpgradeItems())
        if (a.item) hub_.Inventory().Add(a.item, a.amount, true);
    return b.TryUpgrade();
}

void CityBuilder::ExitBuild() {
    if (hub_.Build()) hub_.Build()->Exit(true);
}

// --- Whole jobs ---------------------------------------------------------------

int CityBuilder::GrowTo(int level, int maxTries) {
    int tries = 0;
    // Failed purchases count as tries too, so a raft that can't grow still ends the loop. A raft
    // already at the level returns 0.
    while (hub_.RaftLevelIndex() < level && tries < maxTries) {
        ++tries;
        BuyGroundTile();
    }
    ExitBuild();
    return tries;
}

int CityBuilder::GrowToMax(int maxTries) {
    return GrowTo(static_cast<int>(hub_.Config().levels.size()), maxTries);
}

// The steps build on each other: materials and techs come first, the tower is raised before the
// upper storeys are laid, and the plates must exist before buildings can stand on them.
void CityBuilder::BuildCity() {
    GrantMaterials(80);
    GrantAllTechs();
    Building* tower = Place("tower", 0, true);
    for (int i = 0; i < 4 && tower; ++i) UpgradeFree(*tower);
    for (int storey = 1; storey <= 2; ++storey) AddPlates(storey, kCityPlates[storey - 1]);
    for (const Spot& s : CityBuildings()) Place(s.id, s.layer, s.layer > 0);
}

int CityBuilder::AddPlates(int storey, int count) {
    int bought = 0;
    // A refusal with frontier cells left only uses up a turn; an empty frontier or a missing raft
    // ends the job early.
    for (int i = 0; i < count; ++i)
        if (BuyFloorPlate(storey)) ++bought;
        else if (!hub_.Raft() || hub_.Raft()->FloorFrontier(storey).empty()) break;
    ExitBuild();
    return bought;
}

int CityBuilder::FillBuildings(int total) {
    RaftGrid* raft = hub_.Raft();
    if (!raft) return 0;
    const auto& defs = hub_.Config().buildings;
    // A full round over the catalogue that places nothing ends it.
    bool placedInRound = true;
    // Each round places at most one building per definition, on the lowest storey with room. The
    // total is tested again inside the round so that it isn't overshot.
    while (static_cast<int>(raft->Buildings().size()) < total && placedInRound) {
        placedInRound = false;
        for (const auto& def : defs) {
            if (static_cast<int>(raft->Buildings().size()) >= total) break;
            if (!def) continue;
            for (int layer = 0; layer <= raft->HighestLayer(); ++layer) {
                if (!HasSpot(def->id, layer)) continue;
                if (Place(def->id, layer, layer > 0)) {
                    placedInRound = true;
                    break;
                }
            }
        }
    }
    return static_cast<int>(raft->Buildings().size());
}

// Counts successes over n attempts; a failed attempt doesn't stop the loop.
int CityBuilder::Rescue(int n, const glm::vec3& from) {
    if (!hub_.Survivors()) return 0;
    int rescued = 0;
    for (int i = 0; i < n; ++i)
        if (hub_.Survivors()->TryRescue(from)) ++rescued;
    return rescued;
}

}  // namespace game
