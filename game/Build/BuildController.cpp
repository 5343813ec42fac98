/*
 * Runs the two build modes: expanding the raft with plates on a chosen storey, and placing a
 * chosen building. Entering a mode creates markers for the valid places; a tap is matched to a
 * marker and handed to Execute, which checks the place again, takes the price, changes the site,
 * then refreshes or ends the mode. The current mode, chosen building, expansion storey and marker
 * list are shared by these steps, so mode fields must be set before markers are refreshed.
 * Purchases need both a site and a hub with a live save, while sounds, effects and messages go
 * through BuildLinks.
 */
#include "Build/BuildController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Build/BuildLinks.h"
#include "Build/IBuildSite.h"
#include "Build/RaftBuildSite.h"
#include "Core/GameEvents.h"
#include "Core/GameManager.h"
#include "Core/Inventory.h"
#include "Core/NumberFormat.h"
#include "Core/ResourceBank.h"
#include "Data/BuildingDefinition.h"
#include "Data/ItemDefinition.h"
#include "Data/ItemListUtil.h"
#include "Data/ResourceInfo.h"
#include "Util/PrefabPool.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include "Raft/GhostTile.h"
#include "Raft/RaftGrid.h"

namespace game {

namespace {

constexpr float kDefaultLayerHeight = 2.6f;

// The four neighbour offsets: up, right, down, left.
constexpr glm::ivec2 kDirs[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};

const glm::vec4 kExpandTextColor{0.6f, 1.0f, 0.5f, 1.0f};
const glm::vec4 kFloorTextColor{0.6f, 0.9f, 1.0f, 1.0f};

// Marker looks, through the marker template's GhostTile.
void ShowMarker(engine::GameObject* go, bool placeMode, bool affordable) {
    // A missing object, or one without a GhostTile, is skipped.
    if (GhostTile* g = go ? go->GetComponent<GhostTile>() : nullptr) g->Show(placeMode, affordable);
}

void SetMarkerAffordable(engine::GameObject* go, bool affordable) {
    if (GhostTile* g = go ? go->GetComponent<GhostTile>() : nullptr) g->SetAffordable(affordable);
}

// The hub with a live save, or nullptr: every price needs bank and save.
GameManager* LiveHub() {
    GameManager* hub = GameManager::I();
    return hub && hub->HasSave() ? hub : nullptr;
}

}  // namespace

BuildController::BuildController() = default;
// Defined where RaftBuildSite is a complete type, which a unique_ptr needs in order to delete the
// owned site.
BuildController::~BuildController() = default;

BuildController* BuildController::Find() {
    if (GameManager* hub = GameManager::I(); hub && hub->Build()) return hub->Build();
    engine::Scene* scene = engine::Scene::Current();
    return scene ? scene->FindObjectOfType<BuildController>() : nullptr;
}

// --- State -------------------------------------------------------------------

bool BuildController::ClosedThisFrame() const { return exitFrame_ >= 0 && exitFrame_ == engine::Time::FrameCount(); }

bool BuildController::HasGhost(const glm::ivec2& cell, int layer) const {
    // The storey is part of the key, so places stacked above one another stay distinct.
    return ghostAt_.Contains(glm::ivec3(cell, layer));
}

IBuildSite* BuildController::Site() const {
    // An assigned site takes precedence over the raft lookup below.
    if (site) return site;
    // The raft grid of the hub, else of the live scene.
    RaftGrid* raft = nullptr;
    if (GameManager* hub = GameManager::I()) raft = hub->Raft();
    if (!raft)
        if (engine::Scene* scene = engine::Scene::Current()) raft = scene->FindObjectOfType<RaftGrid>();
    if (!raft) return nullptr;
    // The adapter is cached and rebuilt only when a different raft is found. Replacing it destroys
    // the old one, so callers should fetch the site afresh instead of keeping the pointer.
    if (!ownSite_ || ownSite_->Grid() != raft) ownSite_ = std::make_unique<RaftBuildSite>(*raft);
    return ownSite_.get();
}

float BuildController::LayerHeight() const {
    GameManager* hub = GameManager::I();
    return hub ? hub->Config().layerHeight : kDefaultLayerHeight;
}

void BuildController::ErrorSound() const { BuildLinks::I().PlaySound("error", 1.0f, 0.05f); }

// --- Modes ---------------------------------------------------------------------

void BuildController::EnterExpand(int layer) {
    const BuildLinks& links = BuildLinks::I();
    IBuildSite* s = Site();
    if (!s || !LiveHub()) return;
    // 1. Not while diving or fishing.
    if (links.DiveActive() || links.FishingActive()) return;
    // 2. The storey asked for (a negative one: the storey in view).
    const bool viewed = layer < 0;
    // The view is negative when no single storey is selected, and the clamp turns that into the
    // ground storey, 0.
    int storey = viewed ? std::max(s->ViewLayer(), 0) : layer;
    // 3. Why an upper storey cannot take plates now.
    if (storey > 0) {
        std::optional<std::string> reason = s->FloorRequirementText(storey);
        // An empty frontier has two causes: plates already on that storey mean it has no room
        // left, while none at all means nothing below supports it.
        if (!reason && s->FloorFrontier(storey).empty())
            reason = s->TilesOnFloor(storey) > 0 ? kNoRoomAbove : kNoSupport;
        // 4. The HUD's request falls back to the ground; a storey button
        //    says why.
        if (reason) {
            if (!viewed) {
                // Storeys count from 0 in code and from 1 in texts, so storey 1 is shown as 2.
                links.Toast(engine::Format(kFloorRefused, storey + 1, *reason), 2.5f);
                ErrorSound();
                return;
            }
            storey = 0;
        }
    }
    // 5. Open.
    Exit(false);
    // The previous mode is closed only after the checks above, so a refused request leaves it
    // running. Mode and storey must be set before RefreshGhosts, which reads both.
    current_ = Mode::Expand;
    expandLayer_ = storey;
    const int view = s->ViewLayer();
    // A view fixed on another storey would leave out the one being extended, so it is widened to
    // no single storey.
    if (view >= 0 && view != storey) s->ShowLayer(-1);
    RefreshGhosts();
    links.ShowModeBar();
    links.PlaySound("open", 0.6f, 0.05f);
}

void BuildController::EnterPlace(const BuildingDefinition* def) {
    const BuildLinks& links = BuildLinks::I();
    IBuildSite* s = Site();
    // 1.
    Exit(false);
    // Unlike in EnterExpand, the running mode has already been closed, so even a refused call ends
    // it.
    if (!def || !s || !LiveHub()) return;
    // 2. A second unique building.
    if (def->unique && s->CountOf(*def) > 0) {
        links.Toast("「" + def->displayName + kOnlyOne, 2.0f);
        ErrorSound();
        return;
    }
    // 3.
    current_ = Mode::Place;
    // Set before the refresh because RefreshGhosts tests this building against the cells. The
    // marker list it leaves behind then tells whether any place exists.
    placing_ = def;
    RefreshGhosts();
    // 4.
    if (!ghosts_.empty()) {
        // Only the lack of a place prevents opening; an unaffordable building still opens the
        // mode, with its markers shown as unaffordable.
        links.ShowModeBar();
        return;
    }
    // 5. Nowhere to put it.
    Exit(true);
    ErrorSound();
    // With one upper storey in view only that storey was searched, so the message speaks of the
    // storey rather than the whole raft.
    const char* why = def->edgeOnly ? kNeedEdge : (s->ViewLayer() > 0 ? kStoreyFull : kRaftFull);
    links.Toast(why, 2.0f);
}

void BuildController::Exit(bool hideBar) {
    // 1. The hooks ignore taps of this frame.
    if (current_ != Mode::None) exitFrame_ = engine::Time::FrameCount();
    // 2.
    current_ = Mode::None;
    placing_ = nullptr;
    ClearGhosts();
    // 3.
    if (hideBar) BuildLinks::I().HideModeBar();
}

// --- Markers -------------------------------------------------------------------

void BuildController::ClearGhosts() {
    // An entry may have no live marker object, as when no prefab is set, and then there is nothing
    // to release.
    for (const Ghost& g : ghosts_)
        if (g.marker.Get()) PrefabPool::Release(g.marker);
    // Both containers must be emptied together, since ghostAt_ stores indices into ghosts_.
    ghosts_.clear();
    ghostAt_.Clear();
}

void BuildController::AddGhost(const glm::ivec2& cell, int layer, const glm::vec3& local, bool placeMode,
                               bool affordable) {
    const glm::ivec3 place(cell, layer);
    // A place offered twice keeps its first marker.
    if (ghostAt_.Contains(place)) return;
    Ghost g;
    g.key = {cell, layer};
    g.local = local;
    IBuildSite* s = Site();
    engine::Transform* root = s ? s->Root() : nullptr;
    // The entry is recorded below even if no marker object can be made, so picking and buying do
    // not depend on the visuals.
    if (ghostPrefab) {
        const glm::vec3 world = root ? root->TransformPoint(local) : local;
        if (engine::GameObject* go = PrefabPool::Get(ghostPrefab, world, glm::quat(1, 0, 0, 0), root)) {
            // Setting the pose in the root's space lines the marker up with the raft however the
            // raft is turned; the identity rotation passed to the pool was a world one.
            go->transform().SetLocalPosition(local);
            go->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
            ShowMarker(go, placeMode, affordable);
            g.marker.Reset(go);
        }
    }
    // The index is the size before the push, so this must come first: the first marker gets 0.
    ghostAt_.Add(place, ghosts_.size());
    ghosts_.push_back(g);
}

void BuildController::RefreshGhosts() {
    // 1.
    ClearGhosts();
    IBuildSite* s = Site();
    // The old markers are already gone at this point, so a refresh with no mode or no site leaves
    // the list empty.
    if (current_ == Mode::None || !s) return;
    // 2.
    const bool affordable = Affordable();
    // 3.–4. Candidate places in the raft's order.
    if (current_ == Mode::Expand) {
        for (const glm::ivec2& cell : s->FloorFrontier(expandLayer_))
            AddGhost(cell, expandLayer_, s->CoordToLocal(cell, expandLayer_), false, affordable);
        return;
    }
    if (!placing_) return;
    const int top = std::max(s->HighestLayer(), 0);
    const int view = s->ViewLayer();
    for (int storey = 0; storey <= top; ++storey) {
        // A negative view accepts every storey. With a top storey of 2 and a view of 1, only
        // storey 1 is searched.
        if (view >= 0 && view != storey) continue;
        for (const glm::ivec2& cell : s->TileCells(storey)) {
            if (!s->CanPlaceBuilding(*placing_, cell, storey)) continue;
            // The lift affects only where the marker is drawn; the key keeps the plain cell and
            // storey used for picking.
            const glm::vec3 local = s->CoordToLocal(cell, storey) + glm::vec3(0.0f, kPlaceLift, 0.0f);
            AddGhost(cell, storey, local, true, affordable);
        }
    }
}

glm::vec3 BuildController::GhostWorld(const Ghost& g) const {
    // The live marker position is preferred; otherwise the stored local position is converted
    // through the root, so the result still follows a moving raft.
    if (engine::GameObject* go = g.marker.Get()) return go->transform().Position();
    IBuildSite* s = Site();
    engine::Transform* root = s ? s->Root() : nullptr;
    return root ? root->TransformPoint(g.local) : g.local;
}

bool BuildController::NearestGhost(const glm::vec3& point, glm::vec3& world) const {
    world = glm::vec3(0.0f);
    float best = std::numeric_limits<float>::infinity();
    bool found = false;
    for (const Ghost& g : ghosts_) {
        const glm::vec3 p = GhostWorld(g);
        const glm::vec3 d = p - point;
        // Squared distance is enough to compare. The strict test below keeps the earlier marker on
        // a tie, and world stays at zero when nothing is found.
        const float dist = glm::dot(d, d);
        if (dist < best) {
            best = dist;
            world = p;
            found = true;
        }
    }
    return found;
}

bool BuildController::TryPickGhost(const glm::vec2& screenPoint, GhostKey& key) const {
    engine::Ray ray;
    if (!BuildLinks::I().ScreenRay(screenPoint, ray)) return false;
    return TryPickGhost(ray, key);
}

bool BuildController::TryPickGhost(const engine::Ray& ray, GhostKey& key) const {
    // Picking needs no colliders: the ray is cut with one plane per storey, the hit point becomes
    // a cell, and the cell is looked up among the markers. Storeys are tried from the top down, so
    // an upper marker wins over one below it on the same ray.
    IBuildSite* s = Site();
    if (!s || ghosts_.empty()) return false;
    engine::Transform* root = s->Root();
    const glm::vec3 up = root ? root->Up() : glm::vec3(0, 1, 0);
    const int view = s->ViewLayer();
    // The storey being expanded may not exist yet. With a highest storey of 0 and expansion on
    // storey 1, the search must start at 1 to find its markers.
    for (int storey = std::max(s->HighestLayer(), expandLayer_); storey >= 0; --storey) {
        const bool expanding = current_ == Mode::Expand && expandLayer_ == storey;
        if (!(view < 0 || view == storey || expanding)) continue;
        // With a layer height of 2.6, the plane for storey 1 lies 2.6 plus the pick lift above the
        // root.
        const glm::vec3 local(0.0f, LayerHeight() * static_cast<float>(storey) + kPickLift, 0.0f);
        const glm::vec3 origin = root ? root->TransformPoint(local) : local;
        const float denom = glm::dot(ray.direction, up);
        // A ray parallel to the plane has no usable crossing, and dividing by such a small value
        // would give a wild distance.
        if (std::fabs(denom) < 1e-6f) continue;
        const float t = glm::dot(origin - ray.origin, up) / denom;
        // Written as a negated test so that NaN is rejected along with hits behind the ray's
        // start.
        if (!(t > 0.0f)) continue;
        const glm::ivec2 cell = s->WorldToCoord(ray.At(t));
        // A miss here falls through to the next storey down, so ground markers can be tapped past
        // the edge of an upper floor.
        if (ghostAt_.Contains(glm::ivec3(cell, storey))) {
            key = {cell, storey};
            return true;
        }
    }
    return false;
}

// --- Prices --------------------------------------------------------------------

Cost BuildController::NextTileCost() const {
    GameManager* hub = LiveHub();
    // An empty price means that no price is known, not that the plate is free; Affordable and
    // Execute check for a live hub themselves.
    if (!hub) return {};
    // Ground and upper plates raise the same boughtTiles counter, so buying either kind feeds into
    // this price.
    return hub->Config().TileCost(hub->Save().boughtTiles, hub->RaftLevelIndex());
}

Cost BuildController::FloorCost(int layer) const {
    GameManager* hub = LiveHub();
    if (!hub) return {};
    // The factor is single precision like every authored multiplier, so
    // 15 × 1.6 reads 24.0000004; the bank's slack keeps that noise from
    // adding a unit to a price that is plainly whole.
    const float k = (1.0f + 0.25f * static_cast<float>(layer - 1)) * hub->Config().floorCostMul;
    const Cost base = NextTileCost();
    Cost out;
    for (ResourceType t : ResourceInfo::All) {
        const double v = base[t] * static_cast<double>(k);
        // Amounts round up once the slack is taken off, and a non-finite product counts as 0.
        out[t] = std::isfinite(v) ? std::ceil(v - ResourceBank::kSlack) : 0;
    }
    return out;
}

std::vector<ItemAmount> BuildController::FloorItems(int layer) const {
    GameManager* hub = GameManager::I();
    if (!hub) return {};
    const ItemDefinition* plate = hub->Config().GetAnyItem(kPlateItem);
    // If the configuration lacks the plate item, the floor asks for no items and costs resources
    // only.
    if (!plate) return {};
    // Storey 1 takes 2 plate items, storey 2 takes 3.
    return {ItemAmount(plate, layer + 1)};
}

bool BuildController::Affordable() const {
    // The answer only sets how markers look; each purchase method tests the price for itself.
    GameManager* hub = LiveHub();
    IBuildSite* s = Site();
    if (!hub || !s) return false;
    switch (current_) {
        case Mode::Expand:
            if (expandLayer_ <= 0) return hub->Bank().CanAfford(NextTileCost());
            return hub->Bank().CanAfford(FloorCost(expandLayer_)) && hub->Inventory().Has(FloorItems(expandLayer_));
        case Mode::Place:
            return placing_ && hub->Bank().CanAfford(s->BuildCost(*placing_)) &&
                   hub->Inventory().Has(placing_->itemCost);
        default: return false;
    }
}

// --- Purchases -------------------------------------------------------------------

bool BuildController::Execute(const glm::ivec2& cell, int layer) {
    // The purchase methods dereference the hub and site without testing them, so this guard must
    // stay ahead of those calls.
    if (!Site() || !LiveHub() || layer < 0) return false;
    switch (current_) {
        case Mode::Place: return ExecutePlace(cell, layer);
        case Mode::Expand: return layer == 0 ? ExecuteTile(cell) : ExecuteFloor(cell, layer);
        default: return false;
    }
}

bool BuildController::Execute(const glm::ivec2& cell) {
    if (current_ == Mode::Expand) return Execute(cell, expandLayer_);
    // Without a storey, place mode takes the first marker found on the cell. Returning straight
    // away is required, because Execute can rebuild ghostAt_ while this loop is walking it.
    for (const auto& [place, index] : ghostAt_)
        if (place.x == cell.x && place.y == cell.y) return Execute(cell, place.z);
    return false;
}

bool BuildController::IsFreeFrontier(const glm::ivec2& cell) const {
    IBuildSite* s = Site();
    // The cell must be empty and share a side with a ground tile. With a single tile at (0,0),
    // cell (1,0) qualifies but the diagonal (1,1) does not.
    if (s->HasTile(cell, 0)) return false;
    for (const glm::ivec2& d : kDirs)
        if (s->HasTile(cell + d, 0)) return true;
    return false;
}

bool BuildController::ExecutePlace(const glm::ivec2& cell, int layer) {
    GameManager& hub = *LiveHub();
    IBuildSite& s = *Site();
    const BuildLinks& links = BuildLinks::I();
    // Kept in a local because Exit clears placing_, while the building is still needed after the
    // placed event has been raised.
    const BuildingDefinition* def = placing_;
    // 1. A place that became invalid does nothing.
    if (!def || !s.CanPlaceBuilding(*def, cell, layer)) return false;
    // 2.–4. Items are tested before anything is spent.
    const Cost price = s.BuildCost(*def);
    if (!hub.Inventory().Has(def->itemCost)) {
        NotEnoughItem(hub.Inventory().FirstMissing(def->itemCost));
        return false;
    }
    // This spends everything or nothing as the last refusable payment: items were already found
    // sufficient, so a failure here leaves nothing to give back.
    if (!hub.Bank().TrySpend(price)) {
        NotEnough(price);
        return false;
    }
    // 5.
    hub.Inventory().TrySpend(def->itemCost);
    // 6.
    const std::optional<glm::vec3> at = s.PlaceBuilding(*def, cell, layer);
    if (!at) {
        // The site refused after all (it checks the same rules): give the
        // price back rather than keep it for nothing.
        hub.Bank().Add(price);
        // Entries without an item or with no positive amount are left out of the refund.
        for (const ItemAmount& a : def->itemCost)
            if (a.item && a.amount > 0) hub.Inventory().Add(a.item, a.amount);
        return false;
    }
    // 7.–9.
    links.SpawnEffect("buildPuff", *at, 1.2f);
    const bool wall = def->kind == BuildingKind::Wall;
    // Walls use their own sound only if the library has it, and the general building sound
    // otherwise.
    links.PlaySound(wall && links.HasSound("wallBuild") ? "wallBuild" : "build", 1.0f, 0.05f);
    links.CameraShake(0.1f, 0.2f);
    // 10.
    GameEvents::RaiseBuildingPlaced(def);
    // 11. The next wall, while it is affordable and has a place.
    if (wall && hub.Bank().CanAfford(s.BuildCost(*def))) {
        // The refresh drops the place just used. If a listener of the event closed the mode, it
        // yields no markers and control falls through to Exit.
        RefreshGhosts();
        if (!ghosts_.empty()) return true;
    }
    // 12.
    Exit(true);
    return true;
}

bool BuildController::ExecuteTile(const glm::ivec2& cell) {
    GameManager& hub = *LiveHub();
    IBuildSite& s = *Site();
    const BuildLinks& links = BuildLinks::I();
    // Only a free cell next to the raft can be bought, whoever asks.
    if (!IsFreeFrontier(cell)) return false;
    // 1.
    const Cost price = NextTileCost();
    // The price is worked out once, before the counter changes, so a refund returns exactly what
    // was taken. The counter rises only after the site accepts the tile, so a refusal does not
    // affect the next price.
    if (!hub.Bank().TrySpend(price)) {
        NotEnough(price);
        return false;
    }
    // 2.
    const std::optional<glm::vec3> at = s.AddTile(cell);
    if (!at) {
        hub.Bank().Add(price);
        return false;
    }
    // 3.
    hub.Save().boughtTiles += 1;
    // 4.–7.
    links.SpawnEffect("splashBig", *at, 0.8f);
    links.PlaySound("expand", 1.0f, 0.1f);
    links.CameraShake(0.08f, 0.15f);
    links.FloatText(kExpanded, *at + glm::vec3(0, 1, 0), kExpandTextColor, 1.0f);
    // 8.
    AfterExpand();
    return true;
}

bool BuildController::ExecuteFloor(const glm::ivec2& cell, int layer) {
    GameManager& hub = *LiveHub();
    IBuildSite& s = *Site();
    const BuildLinks& links = BuildLinks::I();
    // 1.
    if (!s.CanPlaceFloor(cell, layer)) return false;
    // 2.–4. Items first, then resources.
    const Cost price = FloorCost(layer);
    // One list serves the check, the payment and the refund, so the three cannot disagree.
    const std::vector<ItemAmount> items = FloorItems(layer);
    if (!hub.Inventory().Has(items)) {
        NotEnoughItem(hub.Inventory().FirstMissing(items));
        return false;
    }
    if (!hub.Bank().TrySpend(price)) {
        NotEnough(price);
        return false;
    }
    // 5.
    hub.Inventory().TrySpend(items);
    // 6.
    const std::optional<glm::vec3> at = s.AddFloor(cell, layer);
    if (!at) {
        hub.Bank().Add(price);
        // No filter is needed here, as FloorItems yields only a real item with an amount of at
        // least 2 on an upper storey.
        for (const ItemAmount& a : items) hub.Inventory().Add(a.item, a.amount);
        return false;
    }
    // 7.
    hub.Save().boughtTiles += 1;
    // 8.–11.
    links.SpawnEffect("buildPuff", *at, 1.0f);
    links.PlaySound("build", 1.0f, 0.1f);
    links.CameraShake(0.06f, 0.15f);
    links.FloatText(engine::Format(kStoreyBuilt, layer + 1), *at + glm::vec3(0, 1, 0), kFloorTextColor, 1.0f);
    // 12.
    AfterExpand();
    return true;
}

void BuildController::AfterExpand() {
    // The event and the hub's reaction come before the markers are rebuilt, because the next price
    // depends on the raft level and the new plate changes the frontier.
    GameEvents::RaiseTileAdded();
    if (GameManager* hub = GameManager::I()) hub->OnTilesChanged();
    // A level-up may have ended the mode (a banner, a cutscene); refresh
    // only what is still open.
    RefreshGhosts();
    if (current_ != Mode::None) BuildLinks::I().ShowModeBar();
}

// --- Refusal feedback --------------------------------------------------------------

void BuildController::NotEnough(const Cost& cost) {
    const BuildLinks& links = BuildLinks::I();
    GameManager* hub = LiveHub();
    const std::optional<ResourceType> missing = hub ? hub->Bank().Missing(cost) : std::nullopt;
    ErrorSound();
    if (missing) links.Toast(ResourceInfo::Name(*missing) + kShort, 1.5f);
    // If the bank names no missing resource, no message is shown and the wood counter is used as
    // the fallback.
    links.PunchCounter(missing.value_or(ResourceType::Wood));
}

void BuildController::NotEnoughItem(const ItemDefinition* item) {
    ErrorSound();
    // A null item, when no particular one is known to be short, gives the general message.
    BuildLinks::I().Toast(item ? "缺少" + item->displayName + kItemMissing : std::string(kItemsShort), 2.0f);
}

// --- Mode bar texts ------------------------------------------------------------------

std::string BuildController::ModeLabel() const {
    if (current_ == Mode::Place && placing_) return "选择位置建造「" + placing_->displayName + "」";
    if (current_ == Mode::Expand)
        return expandLayer_ <= 0 ? std::string(kExpandGround) : engine::Format(kExpandFloor, expandLayer_ + 1);
    return "";
}

std::string BuildController::ModeCostText() const {
    if (current_ != Mode::Expand) return "";
    if (expandLayer_ <= 0) return NumberFormat::CostText(NextTileCost());
    GameManager* hub = LiveHub();
    return NumberFormat::CostText(FloorCost(expandLayer_)) + "  " +
           ItemListUtil::CostLine(FloorItems(expandLayer_), hub ? &hub->Inventory() : nullptr);
}

// --- Input ---------------------------------------------------------------------------

bool BuildController::PressBegan(glm::vec2& screen) {
    const int touches = engine::Input::TouchCount();
    // Only the change from no touch to some counts: going from 0 to 1 is a press, while a second
    // finger taking it from 1 to 2 is not.
    const bool touchBegan = touches > 0 && lastTouchCount_ == 0;
    lastTouchCount_ = touches;
    // Tested after the touch count is stored, so an early return for the mouse cannot leave that
    // count out of date.
    if (engine::Input::GetMouseButtonDown(engine::MouseButton::Left)) {
        screen = engine::Input::PointerPosition();
        return true;
    }
    if (touchBegan) {
        screen = engine::Input::TouchPosition(0);
        return true;
    }
    return false;
}

void BuildController::Update() { HandleInput(); }

void BuildController::HandleInput() {
    glm::vec2 screen(0.0f);
    // The press is read every frame so a finger already down when a mode
    // opens does not count as a new tap.
    const bool pressed = PressBegan(screen);
    if (current_ == Mode::None) return;
    // 1.
    if (engine::Input::GetKeyDown(engine::Key::Escape) ||
        (current_ == Mode::Place && engine::Input::GetMouseButtonDown(engine::MouseButton::Right))) {
        Exit(true);
        return;
    }
    // 2.–3.
    if (!pressed) return;
    const BuildLinks& links = BuildLinks::I();
    if (links.PointerOverUI(screen)) return;
    // 4.
    GhostKey key;
    // The tap is used up even if the purchase is refused, so a failed purchase never reaches the
    // open-water test below. The key is a local copy and survives Execute clearing the markers.
    if (TryPickGhost(screen, key)) {
        Execute(key.cell, key.layer);
        return;
    }
    // 5. Open water leaves place mode (not while an upper storey alone is
    //    shown, never in expand mode).
    IBuildSite* s = Site();
    if (current_ != Mode::Place || !s) return;
    glm::vec3 water;
    if (links.WaterPoint(screen, water) && !s->IsOnRaft(water, 0.5f) && s->ViewLayer() <= 0) Exit(true);
}

void BuildController::LateUpdate() {
    if (current_ == Mode::None) return;
    // Resources can change while a mode is open, so the look is updated each frame without
    // rebuilding the markers.
    const bool affordable = Affordable();
    for (const Ghost& g : ghosts_) SetMarkerAffordable(g.marker.Get(), affordable);
}

void BuildController::OnDestroy() {
    // Markers go back to the pool; the mode bar belongs to the UI.
    ClearGhosts();
    current_ = Mode::None;
    placing_ = nullptr;
}

}  // namespace game
