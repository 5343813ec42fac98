/*
 * Owns the raft's cells and the buildings on them, and answers the questions other systems ask
 * about them. Ground tiles and upper plates live in two insertion-ordered maps, while buildings
 * are listed by placement and also reached through their tile. Adding or removing something
 * updates these containers first, then RefreshStructure redoes connections, posts and visibility,
 * and Changed tells listeners. Build does this once for a whole save instead of once per piece.
 * Placement rules, prices, paths and aggregates are computed from the containers on demand.
 */
#include "Raft/RaftGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include <glm/geometric.hpp>

#include "Buildings/Building.h"
#include "Buildings/BuildingFactory.h"
#include "Core/GameEvents.h"
#include "Core/GameManager.h"
#include "Core/SaveData.h"
#include "Core/SaveSystem.h"
#include "Data/GameConfig.h"
#include "Raft/RaftLinks.h"
#include "Raft/RaftModels.h"
#include "Raft/RaftTile.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

namespace game {

namespace {

const GameConfig& Config() { return RaftLinks::I().Config(); }

bool IsKind(const Building* b, BuildingKind k) { return b && b->Def() && b->Def()->kind == k; }

}  // namespace

// Keeps a root that was already assigned, so Build, AddTile and AddFloor can call this again when
// they run before the component has woken.
void RaftGrid::Awake() {
    if (!root) {
        engine::GameObject* r = scene().CreateObject("RaftRoot", &transform());
        root = &r->transform();
    }
}

// --- Save ------------------------------------------------------------------------

void RaftGrid::Build(SaveData& save) {
    if (!root) Awake();
    // 1–2. Every tile and plate goes, and the buildings on them with it.
    for (const auto& [cell, tile] : tiles_)
        if (tile) scene().Destroy(&tile->gameObject());
    for (const auto& [key, plate] : floors_)
        if (plate) scene().Destroy(&plate->gameObject());
    // The containers hold raw pointers to the objects destroyed above. They are emptied before any
    // tile is added, or AddTile would find the old entry and hand back a tile that is going away.
    tiles_.Clear();
    floors_.Clear();
    buildings_.clear();
    auraSources_.clear();
    unrestored_.clear();

    // 3. The current raft level's deck look (a grid built without the hub
    // keeps the skin it was given).
    if (const std::optional<int> skin = RaftLinks::I().LevelTileSkin()) skin_ = *skin;

    // 4–5. Ground tiles, then plates, in saved order (no support test).
    // A save is trusted only as far as play could have brought it: a
    // repeated place, a storey outside 1 … maxLayers − 1 or more tiles than
    // the levels allow is dropped (SaveSystem keeps the original file).
    const size_t maxTiles = MaxSavedTiles();
    bool tilesRepaired = false;
    for (const GridCell& c : save.tiles) {
        if (tiles_.Contains({c.x, c.y}) || tiles_.Size() >= maxTiles) {
            tilesRepaired = true;
            continue;
        }
        // Neither animated nor announced: the radius, structure and Changed event are handled once
        // at the end, not once per saved tile.
        AddTile({c.x, c.y}, false, false);
    }
    bool floorsRepaired = false;
    for (const LayerCell& c : save.floors) {
        // The size limit applies to plates on their own, separately from the ground tiles.
        if (!IsFloorLayer(c.z) || floors_.Contains({c.x, c.y, c.z}) || floors_.Size() >= maxTiles) {
            floorsRepaired = true;
            continue;
        }
        AddFloor({c.x, c.y}, c.z, false, false);
    }

    // 6. Buildings. An entry whose id this build does not know is kept for
    // the next save (it may come from newer content); one that cannot stand
    // (no tile, the place taken, the hero's cell, a second unique one) is
    // dropped, or it would come back for free once the place is free.
    const GameConfig& cfg = Config();
    bool buildingsRepaired = false;
    for (const BuildingSave& e : save.buildings) {
        const BuildingDefinition* def = cfg.GetBuilding(e.id);
        if (!def) {
            unrestored_.push_back(e);
            continue;
        }
        Building* b = nullptr;
        // CountOf sees only what this loop has placed so far, since the list was emptied above, so
        // the first saved copy of a unique building wins.
        if (HasTile({e.x, e.y}, e.layer) && !(def->unique && CountOf(def) > 0))
            b = PlaceBuilding(def, {e.x, e.y}, e.level, false, false, e.layer);
        if (b)
            b->LoadState(e.data);
        else
            buildingsRepaired = true;
    }
    if (tilesRepaired) SaveSystem::NoteRepair("tiles");
    if (floorsRepaired) SaveSystem::NoteRepair("floors");
    if (buildingsRepaired) SaveSystem::NoteRepair("buildings");

    // 7.
    RecomputeRadius();
    // Runs after the last building is in place, because a connection may depend on a neighbour
    // saved later in the list.
    RefreshStructure();
    Changed.Invoke();
}

// Tiles, plates and buildings are written in the order they were added, so a reload rebuilds the
// same order and every scan that depends on it.
void RaftGrid::WriteTo(SaveData& save) {
    save.tiles.clear();
    for (const auto& [cell, tile] : tiles_) save.tiles.push_back({cell.x, cell.y});
    save.floors.clear();
    for (const auto& [key, plate] : floors_) save.floors.push_back({key.x, key.y, key.z});
    save.buildings.clear();
    for (const Building* b : buildings_) {
        // A building without a definition or tile has no id or place to save under.
        if (!b || !b->Def() || !b->Tile()) continue;
        BuildingSave e;
        e.x = b->Tile()->Coord().x;
        e.y = b->Tile()->Coord().y;
        e.layer = b->Tile()->Layer();
        e.id = b->Def()->id;
        e.level = b->Level();
        e.data = b->SaveState();
        save.buildings.push_back(std::move(e));
    }
    // Entries Build could not resolve go back unchanged, so saving does not lose them.
    for (const BuildingSave& e : unrestored_) save.buildings.push_back(e);
}

// --- Coordinates -------------------------------------------------------------------

float RaftGrid::LayerHeight() const { return Config().layerHeight; }

// The second cell coordinate runs along Z. Cells are 2 m apart: cell (3, -1) on storey 2 lies at x
// = 6, z = -2 and twice the layer height.
glm::vec3 RaftGrid::CoordToLocal(glm::ivec2 cell, int layer) const {
    return {2.0f * cell.x, LayerHeight() * static_cast<float>(layer), 2.0f * cell.y};
}

// Gives the ground storey's position; without a root, raft-local and world coordinates are taken
// as the same.
glm::vec3 RaftGrid::CoordToWorld(glm::ivec2 cell) const {
    const glm::vec3 local = CoordToLocal(cell);
    return root ? root->TransformPoint(local) : local;
}

// Finds the nearest cell index along one axis, sending exact halves to the even index. 2.9 becomes
// 1.45 and gives 1; 3.0 becomes 1.5 and gives 2; 5.0 becomes 2.5 and also gives 2. Flooring first
// makes this work for negative values: -1.0 becomes -0.5 and gives 0.
int RaftGrid::LocalToIndex(float v) {
    const double h = static_cast<double>(v) / 2.0;
    const double f = std::floor(h);
    const double frac = h - f;
    double r;
    if (frac > 0.5)
        r = f + 1.0;
    else if (frac < 0.5)
        r = f;
    else
        r = std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;  // exactly half: the even one
    // NaN and infinity have no valid conversion to int, so they map to cell 0.
    if (!std::isfinite(r)) return 0;
    // Half the int range leaves room to add a neighbour offset later without overflow.
    r = std::clamp(r, static_cast<double>(std::numeric_limits<int>::min() / 2),
                   static_cast<double>(std::numeric_limits<int>::max() / 2));
    return static_cast<int>(r);
}

glm::ivec2 RaftGrid::WorldToCoord(const glm::vec3& worldPoint) const {
    const glm::vec3 local = root ? root->InverseTransformPoint(worldPoint) : worldPoint;
    return {LocalToIndex(local.x), LocalToIndex(local.z)};
}

bool RaftGrid::IsOnRaft(const glm::vec3& worldPoint, float margin) const {
    const glm::vec3 local = root ? root->InverseTransformPoint(worldPoint) : worldPoint;
    const glm::ivec2 c{LocalToIndex(local.x), LocalToIndex(local.z)};
    if (!HasTile(c)) return false;
    // Each cell reaches 1 m from its centre, and a negative margin narrows that: with -0.2 a point
    // counts only up to 0.8 m from the centre on both axes.
    return std::fabs(local.x - 2.0f * c.x) <= margin + 1.0f && std::fabs(local.z - 2.0f * c.y) <= margin + 1.0f;
}

// Intersects the ray with one plane per storey, from the top down, and takes the first storey that
// has a tile at the hit. A gap in an upper storey therefore lets the pick fall through to the one
// below. On failure tile is null.
bool RaftGrid::TryPickTile(const engine::Ray& ray, RaftTile*& tile) const {
    tile = nullptr;
    const glm::vec3 up = root ? root->Up() : glm::vec3(0, 1, 0);
    for (int layer = HighestLayer(); layer >= 0; --layer) {
        if (!IsLayerVisible(layer)) continue;
        // The plane lies 0.3 above the storey's origin and is carried through the root's
        // transform, so it tilts with the raft.
        const glm::vec3 localPoint{0.0f, LayerHeight() * static_cast<float>(layer) + 0.3f, 0.0f};
        const glm::vec3 p0 = root ? root->TransformPoint(localPoint) : localPoint;
        const float denom = glm::dot(ray.direction, up);
        // A ray almost parallel to the deck would divide by nearly zero.
        if (std::fabs(denom) < 1e-6f) continue;
        const float t = glm::dot(p0 - ray.origin, up) / denom;
        // Hits behind the origin are skipped; written as a negation, the test rejects NaN as well.
        if (!(t > 0.0f)) continue;
        const glm::ivec2 cell = WorldToCoord(ray.At(t));
        if (RaftTile* found = GetTile(cell, layer)) {
            tile = found;
            return true;
        }
    }
    return false;
}

// --- Queries ------------------------------------------------------------------------

bool RaftGrid::HasTile(glm::ivec2 cell, int layer) const {
    // Storey 0 is looked up in the ground map and any other number among the plates. AddFloor
    // stores no plate below storey 1, so a negative layer finds nothing.
    return layer == 0 ? tiles_.Contains(cell) : floors_.Contains({cell.x, cell.y, layer});
}

RaftTile* RaftGrid::GetTile(glm::ivec2 cell, int layer) const {
    return layer == 0 ? tiles_.Get(cell) : floors_.Get({cell.x, cell.y, layer});
}

Building* RaftGrid::BuildingAt(glm::ivec2 cell, int layer) const {
    RaftTile* t = GetTile(cell, layer);
    return t ? t->GetBuilding() : nullptr;
}

int RaftGrid::CountOf(const BuildingDefinition* def) const {
    if (!def) return 0;
    return static_cast<int>(std::count_if(buildings_.begin(), buildings_.end(),
                                          [def](const Building* b) { return b && b->Def() == def; }));
}

bool RaftGrid::HasBuilding(const std::string& id) const {
    return std::any_of(buildings_.begin(), buildings_.end(),
                       [&id](const Building* b) { return b && b->Def() && b->Def()->id == id; });
}

bool RaftGrid::IsFloorLayer(int layer) const { return layer >= 1 && layer <= Config().maxLayers - 1; }

size_t RaftGrid::MaxSavedTiles() const {
    // Far above what the levels ask for (the last threshold), yet small
    // enough that a start stays quick.
    const GameConfig& cfg = Config();
    int highest = 0;
    for (const RaftLevel& l : cfg.levels) highest = std::max(highest, l.tileThreshold);
    // Clamping the start radius keeps the square at 201 by 201 at most. A last threshold of 200
    // with a start radius of 2 gives 8 * 200 + 5 * 5 = 1625, unless the fixed minimum is larger.
    const int64_t side = 2 * static_cast<int64_t>(std::clamp(cfg.startRadius, 0, 100)) + 1;
    return static_cast<size_t>(std::max<int64_t>(kMinSavedTiles, 8 * static_cast<int64_t>(highest) + side * side));
}

// Returns 0 when there are no plates, so TryPickTile still tests the ground.
int RaftGrid::HighestLayer() const {
    int h = 0;
    for (const auto& [key, plate] : floors_) h = std::max(h, key.z);
    return h;
}

int RaftGrid::TilesOnFloor(int layer) const {
    int n = 0;
    for (const auto& [key, plate] : floors_)
        if (key.z == layer) ++n;
    return n;
}

// Looks at the ground storey only; plates do not affect what counts as the rim.
bool RaftGrid::IsEdge(glm::ivec2 cell) const {
    for (const glm::ivec2& d : Dirs)
        if (!HasTile(cell + d)) return true;
    return false;
}

bool RaftGrid::CanGrow(const Building* building) const {
    if (!building || !building->Tile()) return false;
    const RaftTile* t = building->Tile();
    // The level is taken as the storeys already filled: at level 2 on storey 0 the building fills
    // storeys 0 and 1, so storey 2 must have no plate.
    return !HasTile(t->Coord(), t->Layer() + building->Level());
}

// Searches downward for the nearest tile or plate, so empty storeys in between are passed over. -1
// means nothing is below; RefreshStructure uses the result to work out post lengths.
int RaftGrid::SupportLayer(glm::ivec2 cell, int layer) const {
    for (int s = layer - 1; s >= 0; --s)
        if (HasTile(cell, s)) return s;
    return -1;
}

std::vector<glm::ivec2> RaftGrid::FloorCoords(int layer) const {
    std::vector<glm::ivec2> out;
    for (const auto& [key, plate] : floors_)
        if (key.z == layer) out.push_back({key.x, key.y});
    return out;
}

std::vector<RaftTile*> RaftGrid::Tiles() const {
    std::vector<RaftTile*> out;
    out.reserve(tiles_.Size());
    for (const auto& [cell, tile] : tiles_) out.push_back(tile);
    return out;
}

std::vector<RaftTile*> RaftGrid::FloorTiles() const {
    std::vector<RaftTile*> out;
    out.reserve(floors_.Size());
    for (const auto& [key, plate] : floors_) out.push_back(plate);
    return out;
}

// The first tower in placement order; TowerHeight reads its level, which decides the storeys that
// may be built.
Building* RaftGrid::Tower() const {
    for (Building* b : buildings_)
        if (IsKind(b, BuildingKind::Tower)) return b;
    return nullptr;
}

int RaftGrid::TowerHeight() const {
    const Building* t = Tower();
    return t ? t->Level() : 0;
}

glm::vec3 RaftGrid::RootPosition() const { return root ? root->Position() : transform().Position(); }

// --- Placement rules -------------------------------------------------------------------

std::vector<glm::ivec2> RaftGrid::Frontier() const {
    std::vector<glm::ivec2> out;
    std::unordered_set<glm::ivec2, CellHash> seen;
    for (const auto& [cell, tile] : tiles_)
        for (const glm::ivec2& d : Dirs) {
            const glm::ivec2 n = cell + d;
            // A gap can border several tiles; the set lets it into the list once, at the place
            // where it was first met.
            if (!HasTile(n) && seen.insert(n).second) out.push_back(n);
        }
    return out;
}

// Candidates are cells with something on a lower storey, since a plate needs support. Each cell is
// marked as tested before its outcome is known, so a cell that fails is not checked again when it
// turns up on another storey.
std::vector<glm::ivec2> RaftGrid::FloorFrontier(int layer) const {
    if (layer == 0) return Frontier();
    std::vector<glm::ivec2> out;
    std::unordered_set<glm::ivec2, CellHash> tested;
    auto consider = [&](glm::ivec2 c) {
        if (tested.insert(c).second && CanPlaceFloor(c, layer)) out.push_back(c);
    };
    for (const auto& [cell, tile] : tiles_) consider(cell);
    for (const auto& [key, plate] : floors_)
        if (key.z < layer) consider({key.x, key.y});
    return out;
}

// Decides placement from support, cover and neighbours, and leaves price and materials to the
// caller. Ground cells fail here, as they are offered through Frontier instead.
bool RaftGrid::CanPlaceFloor(glm::ivec2 cell, int layer) const {
    // 1.
    if (layer <= 0 || layer > MaxFloorLayer() || HasTile(cell, layer)) return false;
    // 2. Something below to stand on (empty storeys between get posts).
    if (SupportLayer(cell, layer) < 0) return false;
    // 3.
    if (CoveredFromBelow(cell, layer)) return false;
    // 4. The first plate of a storey needs no neighbour.
    if (TilesOnFloor(layer) == 0) return true;
    // 5.
    for (const glm::ivec2& d : Dirs)
        if (HasTile(cell + d, layer)) return true;
    return false;
}

// A building on storey s fills s up to s + height - 1. One of height 3 on the ground blocks
// storeys 1 and 2 but leaves storey 3 free.
bool RaftGrid::CoveredFromBelow(glm::ivec2 cell, int layer) const {
    for (int s = 0; s < layer; ++s) {
        const Building* b = BuildingAt(cell, s);
        if (b && s + b->HeightLayers() - 1 >= layer) return true;
    }
    return false;
}

// The highest storey that may be built now, 0 meaning none. Later tests overwrite earlier ones, so
// each storey depends on its own research and tower height: a tower of height 4 with Layer2 and
// Layer4 researched still gives 1.
int RaftGrid::MaxFloorLayer() const {
    const RaftLinks& links = RaftLinks::I();
    if (!links.ResearchExists()) return 0;
    const int h = TowerHeight();
    int best = 0;
    if (h >= 3 && links.HasTech(TechFeature::Layer2)) best = 1;
    if (h >= 4 && links.HasTech(TechFeature::Layer3)) best = 2;
    if (h >= 5 && links.HasTech(TechFeature::Layer4)) best = 3;
    // The configured limit wins over research: with maxLayers 3, storey 2 is the highest.
    return std::max(0, std::min(best, Config().maxLayers - 1));
}

// Names the first unmet condition, research before tower height, and returns nothing when both
// hold. The height needed is the storey plus 2, the same 3, 4 and 5 that MaxFloorLayer tests. Any
// storey other than 1 or 2 is treated as the Layer4 case.
std::optional<std::string> RaftGrid::FloorRequirementText(int layer) const {
    TechFeature tech = TechFeature::Layer4;
    const char* name = kLayer4Name;
    if (layer == 1) {
        tech = TechFeature::Layer2;
        name = kLayer2Name;
    } else if (layer == 2) {
        tech = TechFeature::Layer3;
        name = kLayer3Name;
    }
    if (!RaftLinks::I().HasTech(tech)) return engine::Format(kNeedResearch, name);
    if (TowerHeight() >= layer + 2) return std::nullopt;
    return engine::Format(kTowerTooLow, layer + 2);
}

// The full rule set for a new building. PlaceBuilding repeats only the tile, occupancy and hero
// cell checks, so code that places for the player has to ask here first.
bool RaftGrid::CanPlaceBuilding(const BuildingDefinition* def, glm::ivec2 cell, int layer) const {
    if (!def) return false;
    const RaftTile* tile = GetTile(cell, layer);
    if (!tile) return false;                                  // 1.
    if (tile->GetBuilding()) return false;                    // 2.
    if (layer == 0 && cell == HeroCoord) return false;        // 3.
    if (CoveredFromBelow(cell, layer)) return false;          // 4.
    if ((def->groundOnly || def->edgeOnly) && layer != 0) return false;  // 5.
    if (def->edgeOnly && !IsEdge(cell)) return false;         // 6.
    if (def->unique && CountOf(def) != 0) return false;       // 7.
    // 8. Headroom (a tower starts one storey tall and grows by upgrades).
    const int h = def->kind == BuildingKind::Tower ? 1 : def->heightLayers;
    // Storeys above the base must have no plate: height 3 on storey 1 checks storeys 2 and 3,
    // while height 1 checks nothing.
    for (int k = 1; k <= h - 1; ++k)
        if (HasTile(cell, layer + k)) return false;
    return true;
}

// --- Prices -------------------------------------------------------------------------------

Cost RaftGrid::BuildCost(const BuildingDefinition* def) const {
    if (!def) return {};
    // The price grows with the number now standing, so removing one lowers it again. With a growth
    // of 1.5 and two standing, the factor is 2.25.
    return def->cost.Scaled(std::pow(static_cast<double>(def->costGrowth), static_cast<double>(CountOf(def))));
}

Cost RaftGrid::NextTileCost() const {
    GameManager* hub = GameManager::I();
    if (hub && hub->HasSave()) return Config().TileCost(hub->Save().boughtTiles, hub->RaftLevelIndex());
    // Without a loaded save, the price is that of the first tile at raft level 1.
    return Config().TileCost(0, 1);
}

Cost RaftGrid::FloorCost(int layer) const {
    // Storeys 1, 2 and 3 cost 1, 1.25 and 1.5 times the next ground tile, each further scaled by
    // the configured multiplier.
    const float k = (1.0f + 0.25f * static_cast<float>(layer - 1)) * Config().floorCostMul;
    return NextTileCost().Scaled(k);
}

std::vector<ItemAmount> RaftGrid::FloorItems(int layer) const {
    const ItemDefinition* plate = Config().GetAnyItem(kSteelPlate);
    if (!plate) return {};
    // One plate more than the storey number, so storey 2 asks for 3.
    return {ItemAmount(plate, layer + 1)};
}

// --- Changes ------------------------------------------------------------------------------

RaftTile* RaftGrid::MakeTile(const engine::Template& tmpl, const std::string& name, const glm::vec3& local) {
    engine::GameObject* obj = scene().Instantiate(tmpl, root);
    // On failure the callers return before touching their maps, so no null tile is stored.
    if (!obj) return nullptr;
    RaftTile* tile = obj->GetComponent<RaftTile>();
    if (!tile) tile = obj->AddComponent<RaftTile>();  // a template without one still makes a cell
    obj->SetName(name);
    // Placement is relative to the root, and the identity rotation below clears any turn the
    // template carried.
    obj->transform().SetLocalPosition(local);
    obj->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    tile->SetGrid(this);
    return tile;
}

// Adding a cell twice is harmless: the existing tile comes back with no animation and no event.
// Price and adjacency are not checked here.
RaftTile* RaftGrid::AddTile(glm::ivec2 cell, bool animate, bool notify) {
    if (RaftTile* existing = tiles_.Get(cell)) return existing;
    if (!root) Awake();
    const engine::Template& tmpl = tilePrefab ? *tilePrefab : RaftModels::TileTemplate();
    RaftTile* tile = MakeTile(tmpl, engine::Format("Tile_{0}_{1}", cell.x, cell.y), CoordToLocal(cell));
    if (!tile) return nullptr;
    tile->Init(cell, skin_, 0);
    tiles_.Add(cell, tile);
    if (animate) tile->PopIn();
    // Callers that pass false must refresh the radius and structure and raise Changed themselves,
    // as Build does after its loops.
    if (notify) {
        RecomputeRadius();
        RefreshStructure();
        Changed.Invoke();
    }
    return tile;
}

RaftTile* RaftGrid::AddFloor(glm::ivec2 cell, int layer, bool animate, bool notify) {
    const glm::ivec3 key{cell.x, cell.y, layer};
    if (RaftTile* existing = floors_.Get(key)) return existing;
    // Storey 0 is the ground map's; a save naming it for a plate is ignored.
    if (layer <= 0) return GetTile(cell);
    // No storey beyond the configured ones: every loop over storeys (posts,
    // picking, markers) is bounded by maxLayers.
    if (!IsFloorLayer(layer)) return nullptr;
    if (!root) Awake();
    const engine::Template& tmpl =
        floorPrefab ? *floorPrefab : (tilePrefab ? *tilePrefab : RaftModels::FloorTemplate());
    RaftTile* plate =
        MakeTile(tmpl, engine::Format("Floor{0}_{1}_{2}", layer, cell.x, cell.y), CoordToLocal(cell, layer));
    if (!plate) return nullptr;
    // Plates use skin 2 at most, even when the ground deck has a higher one.
    plate->Init(cell, std::min(skin_, 2), layer);
    floors_.Add(key, plate);
    if (animate) plate->PopIn();
    // The radius is left alone, since RecomputeRadius measures ground tiles only.
    if (notify) {
        RefreshStructure();
        Changed.Invoke();
    }
    return plate;
}

Building* RaftGrid::PlaceBuilding(const BuildingDefinition* def, glm::ivec2 cell, int level, bool animate,
                                  bool notify, int layer) {
    if (!def) return nullptr;
    RaftTile* tile = GetTile(cell, layer);
    // Only the checks that keep the containers consistent. Headroom, cover, edge and uniqueness
    // rules are in CanPlaceBuilding, and Build tests uniqueness itself.
    if (!tile || tile->GetBuilding() || (layer == 0 && cell == HeroCoord)) return nullptr;
    // Created under the tile's object, so the building is shown, hidden and destroyed together
    // with its tile.
    Building* b = BuildingFactory::Create(scene(), *def, &tile->gameObject().transform());
    b->Init(def, tile, level);
    tile->SetBuilding(b);
    buildings_.push_back(b);
    // Buildings with an aura are listed a second time so the aura sums need not scan the rest.
    // RemoveBuilding has to keep both lists in step.
    if (def->auraStrength != 0.0f) auraSources_.push_back(b);
    if (animate) b->PlayBuildAnimation();
    if (notify) {
        RefreshStructure();
        Changed.Invoke();
    }
    return b;
}

// Unlinks the building from the lists and its tile before telling anyone, so OnRemoved and the
// buildingRemoved callback see a grid that no longer holds it. The object is destroyed only after
// both have used it.
void RaftGrid::RemoveBuilding(Building* building) {
    if (!building) return;
    auto it = std::find(buildings_.begin(), buildings_.end(), building);
    if (it != buildings_.end()) buildings_.erase(it);
    std::erase(auraSources_, building);
    // The tile is cleared only if it still points at this building, so a different occupant is
    // left in place.
    if (RaftTile* t = building->Tile(); t && t->GetBuilding() == building) t->SetBuilding(nullptr);
    building->OnRemoved();
    if (const auto& freed = RaftLinks::I().buildingRemoved) freed(*building);
    scene().Destroy(&building->gameObject());
    RefreshStructure();
    Changed.Invoke();
}

void RaftGrid::RecomputeRadius() {
    float best = 0.0f;
    // Measures to the centre of the farthest ground cell, at 2 m per cell, then adds 1.5. Cell (3,
    // 4) gives the square root of 100, so the radius is 11.5; an empty raft gives 1.5.
    for (const auto& [cell, tile] : tiles_)
        best = std::max(best, std::sqrt(4.0f * static_cast<float>(cell.x * cell.x + cell.y * cell.y)));
    radius_ = best + 1.5f;
}

// --- Structure and visibility ------------------------------------------------------------

void RaftGrid::RefreshStructure() {
    // The index and the size are read afresh on each pass, so the loop stays valid even if a
    // callback appends a building.
    for (size_t i = 0; i < buildings_.size(); ++i)
        if (buildings_[i]) buildings_[i]->RefreshConnections(*this);
    const float h = LayerHeight();
    for (const auto& [key, plate] : floors_) {
        if (!plate) continue;
        const int s = SupportLayer({key.x, key.y}, key.z);
        // Counts the empty storeys between plate and support: a plate on storey 3 over a ground
        // tile gets 3 - 0 - 1 = 2 extra posts, and one directly above its support gets none.
        plate->SetExtraPosts(key.z - s - 1, h);
    }
    // Newly added pieces have not yet been matched to the chosen view, so visibility is applied
    // again after every change.
    ApplyLayerVisibility();
}

// A negative layer shows everything. 0 shows the ground and the hero without plates, and 2 shows
// only the plates of storey 2. Visibility is updated before the event, so listeners see the new
// state.
void RaftGrid::SetViewLayer(int layer) {
    viewLayer_ = layer;
    ApplyLayerVisibility();
    GameEvents::RaiseLayerViewChanged(layer);
}

void RaftGrid::ApplyLayerVisibility() {
    const bool ground = viewLayer_ <= 0;
    for (const auto& [cell, tile] : tiles_)
        if (tile) SetVisible(tile->gameObject(), ground);
    for (const auto& [key, plate] : floors_)
        if (plate) SetVisible(plate->gameObject(), viewLayer_ < 0 || viewLayer_ == key.z);
    if (engine::GameObject* h = hero.Get()) SetVisible(*h, ground);
}

void RaftGrid::SetVisible(engine::GameObject& object, bool visible) {
    engine::Renderer::SetTreeVisible(object, visible);
    std::vector<engine::Canvas*> canvases;
    object.GetComponentsInChildren<engine::Canvas>(canvases, true);
    // Canvases are switched separately from the renderers, so labels on a hidden storey do not
    // stay on screen.
    for (engine::Canvas* c : canvases) c->SetEnabled(visible);
}

// Repaints the ground tiles and remembers the skin, which AddTile and AddFloor use for pieces
// added later.
void RaftGrid::ApplySkin(int newSkin, bool animate) {
    skin_ = newSkin;
    int k = 0;
    for (const auto& [cell, tile] : tiles_) {
        if (tile) {
            tile->SetSkin(skin_);
            if (animate) {
                const float dist = glm::length(tile->transform().LocalPosition());
                // The value grows with distance from the centre, and the position in the order
                // adds a small stagger: the fifth tile, k = 4, at distance 5 gets 0.01 + 0.15 =
                // 0.16.
                tile->Ripple(static_cast<float>(k % 3) * 0.01f + 0.03f * dist);
            }
        }
        ++k;
    }
}

// --- Paths ---------------------------------------------------------------------------------

std::vector<glm::vec3> RaftGrid::FindPath(glm::ivec2 from, glm::ivec2 to) const {
    // Breadth-first search over ground tiles, so a found route has the fewest steps. A target
    // without a tile gives an empty path. If the start is off the raft or no route exists, the
    // result is the target alone.
    if (!HasTile(to)) return {};
    if (HasTile(from)) {
        std::unordered_map<glm::ivec2, glm::ivec2, CellHash> cameFrom;
        std::deque<glm::ivec2> queue{from};
        // The start is its own predecessor, which marks it as visited so the search cannot step
        // back onto it.
        cameFrom.emplace(from, from);
        bool reached = false;
        while (!queue.empty()) {
            const glm::ivec2 c = queue.front();
            queue.pop_front();
            if (c == to) {
                reached = true;
                break;
            }
            for (const glm::ivec2& d : Dirs) {
                const glm::ivec2 n = c + d;
                // The insert succeeds only on the first visit, so each cell keeps the predecessor
                // from its shortest route and joins the queue once.
                if (HasTile(n) && cameFrom.emplace(n, c).second) queue.push_back(n);
            }
        }
        if (reached) {
            std::vector<glm::vec3> path;
            // Walks back from the target and leaves out the start: a route over cells (0, 0), (1,
            // 0) and (2, 0) gives points at x = 2 and x = 4. Equal start and target give an empty
            // path. Points are raft-local.
            for (glm::ivec2 c = to; c != from; c = cameFrom[c]) path.push_back(CoordToLocal(c));
            std::reverse(path.begin(), path.end());
            return path;
        }
    }
    return {CoordToLocal(to)};
}

// --- Aggregates ------------------------------------------------------------------------------

float RaftGrid::Defense() const {
    // Averages wall defense over all edge cells, so unwalled edges pull it down. With 10 edge
    // cells and 4 walls of 0.5 the mean is 0.2, or 0.3 with the steel research. The result never
    // exceeds 0.85.
    int n = 0;
    float sum = 0.0f;
    for (const auto& [cell, tile] : tiles_) {
        if (!IsEdge(cell)) continue;
        ++n;
        if (const Building* b = tile ? tile->GetBuilding() : nullptr; IsKind(b, BuildingKind::Wall))
            sum += b->Def()->defense;
    }
    if (n == 0) return 0.0f;
    const float steel = RaftLinks::I().HasTech(TechFeature::SteelDefense) ? 1.5f : 1.0f;
    return std::clamp(sum / static_cast<float>(n) * steel, 0.0f, 0.85f);
}

bool RaftGrid::IsWalled(glm::ivec2 cell) const { return IsKind(BuildingAt(cell, 0), BuildingKind::Wall); }

// Buildings without an aura would add nothing to either sum.
float RaftGrid::AuraTotal(std::string_view id) const {
    // Sums over the whole raft regardless of distance, counting only staffed sources; AuraAt is
    // the version limited by range.
    float sum = 0.0f;
    for (const Building* b : auraSources_)
        if (b && b->Def() && b->Def()->id == id && b->IsStaffed()) sum += b->Def()->auraStrength * b->LevelMul();
    return sum;
}

float RaftGrid::AuraAt(glm::ivec2 cell, std::string_view id) const {
    float sum = 0.0f;
    for (const Building* b : auraSources_) {
        if (!b || !b->Def() || !b->Tile() || b->Def()->id != id) continue;
        const glm::ivec2 d = b->Tile()->Coord() - cell;
        const int r = b->Def()->auraRadius;
        // The range is a square, not a circle: radius 1 covers the 3 by 3 cells around the source.
        // Storeys are ignored, so a source on a plate reaches the ground cells below it.
        if (std::abs(d.x) <= r && std::abs(d.y) <= r) sum += b->Def()->auraStrength * b->LevelMul();
    }
    return sum;
}

// Each level past the first adds one place: a bonus of 2 at level 3 gives 4. Buildings with no
// base bonus add nothing at any level.
int RaftGrid::PopulationBonus() const {
    int sum = 0;
    for (const Building* b : buildings_)
        if (b && b->Def() && b->Def()->popBonus > 0) sum += b->Def()->popBonus + b->Level() - 1;
    return sum;
}

float RaftGrid::SpawnBonus() const {
    float sum = 0.0f;
    for (const Building* b : buildings_)
        if (IsKind(b, BuildingKind::Lighthouse))
            sum += b->Def()->spawnBonus * (1.0f + 0.5f * static_cast<float>(b->Level() - 1));
    return sum;
}

Cost RaftGrid::ProductionPerSecond() const {
    Cost total;
    for (const Building* b : buildings_) {
        if (!b || !b->IsStaffed()) continue;
        ResourceType type = ResourceType::Wood;
        double perSecond = 0;
        // Type and rate are used only when the building reports a rate; others leave the total
        // unchanged.
        if (b->TryGetRate(type, perSecond)) total[type] += perSecond;
    }
    for (const Building* b : buildings_) {
        if (!IsKind(b, BuildingKind::Market) || !b->IsStaffed()) continue;
        const BuildingDefinition& d = *b->Def();
        // Markets use up food, so their share is subtracted: 10 food per 30 s at a level factor of
        // 1.5 takes 0.5 per second. The food total can therefore be negative. The cycle test
        // avoids dividing by zero.
        if (d.cycleSeconds > 0) total.food -= d.consumeFood * static_cast<double>(b->LevelMul()) / d.cycleSeconds;
    }
    return total;
}

// --- Tiles for other systems -------------------------------------------------------------------

RaftTile* RaftGrid::RandomTile() const {
    if (tiles_.Empty()) return nullptr;
    const int n = engine::Random::Range(0, static_cast<int>(tiles_.Size()));
    // The clamp keeps the index valid even if the random call returns its upper bound.
    return tiles_.Entries()[static_cast<size_t>(std::clamp(n, 0, static_cast<int>(tiles_.Size()) - 1))].second;
}

// Compares squared distances between world positions, which gives the same order without a square
// root. On a tie the tile added first stays, and a raft without tiles gives null.
RaftTile* RaftGrid::NearestEdgeTile(const glm::vec3& worldPoint) const {
    RaftTile* best = nullptr;
    float bestD = std::numeric_limits<float>::infinity();
    for (const auto& [cell, tile] : tiles_) {
        if (!tile || !IsEdge(cell)) continue;
        const glm::vec3 d = tile->transform().Position() - worldPoint;
        const float dd = glm::dot(d, d);
        if (dd < bestD) {
            bestD = dd;
            best = tile;
        }
    }
    return best;
}

std::vector<RaftTile*> RaftGrid::FishingSpots() const {
    std::vector<RaftTile*> out;
    // Empty rim tiles, apart from the hero's own cell, in the order they were added.
    for (const auto& [cell, tile] : tiles_)
        if (tile && IsEdge(cell) && !tile->GetBuilding() && cell != HeroCoord) out.push_back(tile);
    return out;
}

std::vector<RaftTile*> RaftGrid::EmptyBuildableTiles(int layer) const {
    std::vector<RaftTile*> out;
    // The ground needs no cover test, because CoveredFromBelow only looks at lower storeys and
    // there are none.
    if (layer == 0) {
        for (const auto& [cell, tile] : tiles_)
            if (tile && !tile->GetBuilding() && cell != HeroCoord) out.push_back(tile);
        return out;
    }
    for (const auto& [key, plate] : floors_)
        if (key.z == layer && plate && !plate->GetBuilding() && !CoveredFromBelow({key.x, key.y}, key.z))
            out.push_back(plate);
    return out;
}

// Ground tiles come first, then the free plates of all storeys in the order they were added, not
// sorted by storey.
std::vector<RaftTile*> RaftGrid::EmptyBuildableTiles() const {
    std::vector<RaftTile*> out = EmptyBuildableTiles(0);
    for (const auto& [key, plate] : floors_)
        if (plate && !plate->GetBuilding() && !CoveredFromBelow({key.x, key.y}, key.z)) out.push_back(plate);
    return out;
}

}  // namespace game
