/*
 * Carries a voyage from departure to reward: TrySend checks BlockReason and appends a record to
 * the expeditions list in the hub's save, Update takes out records whose end time has passed,
 * Resolve grants the outcome, and ShowNext presents it once the screen is free. That saved list is
 * the shared state, which the busy check reads too. Panels may hold copies of a record, so
 * FinishNow and Double go through Find to reach the saved one.
 */
#include "Core/ExpeditionManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Buildings/DockBuilding.h"
#include "Core/GameEvents.h"
#include "Core/GameManager.h"
#include "Core/IHubUI.h"
#include "Core/Inventory.h"
#include "Core/ResearchManager.h"
#include "Data/ExpeditionRegion.h"
#include "Data/VehicleInfo.h"
#include "Raft/RaftGrid.h"
#include "Relics/RelicManager.h"
#include "Survivors/SurvivorManager.h"
#include "UI/BuildingInfoLinks.h"
#include "UI/UILinks.h"
#include "UI/UIManager.h"
#include "engine/core/Format.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

namespace {

GameManager* Hub() { return GameManager::I(); }

ExpeditionManager* Live() { return Hub() ? Hub()->Expeditions() : nullptr; }

// Integer in [lo, hi], both ends included; lo when the range is empty.
// hi + 1 would overflow at INT_MAX, so the top end is drawn as its own case.
int NextInclusive(engine::Rng& rng, int lo, int hi) {
    if (hi <= lo) return lo;
    if (hi < std::numeric_limits<int>::max()) return rng.Next(lo, hi + 1);
    // With lo one below INT_MAX the span is 2 and a draw of 0.5 gives INT_MAX; 64 bits hold spans
    // wider than an int.
    const int64_t span = static_cast<int64_t>(hi) - lo + 1;
    const int64_t k = static_cast<int64_t>(rng.NextDouble() * static_cast<double>(span));
    return static_cast<int>(std::min<int64_t>(static_cast<int64_t>(lo) + k, hi));
}

const std::vector<ExpeditionSave>& NoVoyages() {
    static const std::vector<ExpeditionSave> none;
    return none;
}

}  // namespace

// --- Availability ----------------------------------------------------------

bool ExpeditionManager::Unlocked() const {
    GameManager* hub = Hub();
    if (!hub) return false;
    if (hub->RaftLevelIndex() >= hub->Config().expeditionUnlockLevel) return true;
    return hub->Raft() && hub->Raft()->HasBuilding(kHarborId);
}

// The reference is to the list inside the save, so adding or erasing a voyage invalidates
// iterators taken from it.
const std::vector<ExpeditionSave>& ExpeditionManager::Running() const {
    GameManager* hub = Hub();
    return hub && hub->HasSave() ? hub->Save().expeditions : NoVoyages();
}

DockBuilding* ExpeditionManager::DockFor(VehicleType v) const {
    GameManager* hub = Hub();
    if (!hub || !hub->Raft()) return nullptr;
    for (Building* b : hub->Raft()->Buildings()) {
        auto* dock = dynamic_cast<DockBuilding*>(b);
        if (dock && dock->Vehicle() == v) return dock;
    }
    return nullptr;
}

// Counts by vehicle type, not by dock: a second dock of the same type does not allow a second
// voyage.
bool ExpeditionManager::VehicleBusy(VehicleType v) const {
    for (const ExpeditionSave& e : Running())
        if (e.vehicle == v) return true;
    return false;
}

bool ExpeditionManager::VehicleReady(VehicleType v) const { return DockFor(v) && !VehicleBusy(v); }

bool ExpeditionManager::RegionAvailable(const ExpeditionRegion& r, std::string* reason) const {
    GameManager* hub = Hub();
    const int level = hub ? hub->RaftLevelIndex() : 1;
    if (level < r.requiredRaftLevel) {
        if (reason) *reason = engine::Format(kNeedLevel, r.requiredRaftLevel);
        return false;
    }
    if (r.requiredFeature != TechFeature::None) {
        ResearchManager* research = hub ? hub->Research() : nullptr;
        if (!research || !research->Has(r.requiredFeature)) {
            if (reason) *reason = kNeedTech;
            return false;
        }
    }
    if (reason) reason->clear();
    return true;
}

float ExpeditionManager::Duration(const ExpeditionRegion& r, VehicleType v) const {
    return r.durationSeconds / VehicleInfo::Speed(v);
}

// Compares the enumerators' numbers, so VehicleType must list vessels from least to most capable.
bool ExpeditionManager::CanUse(const ExpeditionRegion& r, VehicleType v) const {
    return static_cast<int>(v) >= static_cast<int>(r.minVehicle);
}

std::optional<std::string> ExpeditionManager::BlockReason(const ExpeditionRegion& r, VehicleType v) const {
    std::string reason;
    if (!RegionAvailable(r, &reason)) return reason;
    if (!CanUse(r, v)) return std::string(kNeedVehiclePrefix) + VehicleInfo::Name(r.minVehicle) + kNeedVehicleSuffix;
    if (!DockFor(v)) return std::string(kNoDockPrefix) + VehicleInfo::Name(v) + kNoDockSuffix;
    if (VehicleBusy(v)) return std::string(kBusy);
    GameManager* hub = Hub();
    const int present = hub && hub->Survivors() ? hub->Survivors()->PresentCount() : 0;
    if (present < VehicleInfo::Crew(v)) return engine::Format(kNeedCrew, VehicleInfo::Crew(v));
    return std::nullopt;
}

// --- Voyages -----------------------------------------------------------------

bool ExpeditionManager::TrySend(const ExpeditionRegion& r, VehicleType v) {
    // A filled optional is a refusal. Nothing is changed before the last early return, so false
    // leaves the save untouched.
    if (BlockReason(r, v)) return false;
    GameManager* hub = Hub();
    // BlockReason passing implies a hub, a dock and a roster.
    if (!hub || !hub->HasSave() || !hub->Survivors()) return false;
    DockBuilding* dock = DockFor(v);
    if (!dock) return false;

    ExpeditionSave e;
    e.regionId = r.id;
    e.vehicle = v;
    e.startUnix = engine::Time::WallClock();
    e.endUnix = e.startUnix + engine::SecondsToInt64(Duration(r, v));
    e.seed = engine::Random::Range(1, 2147483647);
    e.crew = hub->Survivors()->PickCrew(VehicleInfo::Crew(v));
    e.doubled = false;
    // From here VehicleBusy is true for v. The list may reallocate, so pointers from Find do not
    // survive this.
    hub->Save().expeditions.push_back(e);

    hub->Survivors()->SendAway(e.crew, dock->BoardPoint());
    dock->Depart();
    if (hub->UILink()) hub->UILink()->ShowToast(engine::Format(kSailToast, VehicleInfo::Name(v), r.displayName), 2.5f);
    hub->SaveNow();
    return true;
}

float ExpeditionManager::Remaining(const ExpeditionSave& e) const {
    // Never more than the voyage's whole length, also under a clock set back.
    const int64_t span = std::max<int64_t>(0, e.endUnix - e.startUnix);
    // Start 1000, end 1600 and a clock set back to 900 would leave 700 seconds; the clamp gives
    // 600. Past the end it gives 0.
    return static_cast<float>(std::clamp<int64_t>(e.endUnix - engine::Time::WallClock(), 0, span));
}

float ExpeditionManager::Progress01(const ExpeditionSave& e) const {
    // At least 1, so a voyage whose end equals its start avoids a division by zero and reads as
    // done.
    const double span = std::max<double>(1.0, static_cast<double>(e.endUnix - e.startUnix));
    return std::clamp(1.0f - static_cast<float>(Remaining(e) / span), 0.0f, 1.0f);
}

void ExpeditionManager::FinishNow(ExpeditionSave& e) {
    ExpeditionSave* live = Find(e);
    ExpeditionSave& target = live ? *live : e;
    target.endUnix = engine::Time::WallClock();
    if (live) e.endUnix = target.endUnix;
    // Makes the next Update check returns at once instead of waiting out the rest of the second.
    checkTimer_ = 0;
}

void ExpeditionManager::Double(ExpeditionSave& e) {
    ExpeditionSave* live = Find(e);
    if (live) live->doubled = true;
    e.doubled = true;
}

ExpeditionSave* ExpeditionManager::Find(const ExpeditionSave& e) {
    GameManager* hub = Hub();
    if (!hub || !hub->HasSave()) return nullptr;
    for (ExpeditionSave& s : hub->Save().expeditions) {
        if (&s == &e) return &s;
    }
    for (ExpeditionSave& s : hub->Save().expeditions) {
        // endUnix and doubled are left out because FinishNow and Double change them; a copy taken
        // before either call still matches.
        if (s.seed == e.seed && s.regionId == e.regionId && s.vehicle == e.vehicle && s.startUnix == e.startUnix)
            return &s;
    }
    return nullptr;
}

// --- Results -----------------------------------------------------------------

ExpeditionManager::Result ExpeditionManager::Resolve(const ExpeditionSave& e) {
    // Nothing marks a voyage as paid out, so a second call with the same record would grant
    // everything again.
    Result result;
    GameManager* hub = Hub();
    result.vehicle = e.vehicle;
    result.doubled = e.doubled;
    if (!hub) return result;
    const ExpeditionRegion* region = hub->Config().GetRegion(e.regionId);
    result.region = region;

    // The crew come home whatever became of the region.
    DockBuilding* dock = DockFor(e.vehicle);
    // Crew and rescued survivors arrive from the dock, else from the raft's root, else from the
    // origin.
    glm::vec3 from = dock ? dock->BoardPoint()
                          : (hub->Raft() && hub->Raft()->Root() ? hub->Raft()->Root()->Position() : glm::vec3(0.0f));
    if (dock) dock->Arrive();
    if (hub->Survivors()) hub->Survivors()->ReturnCrew(e.crew, from);
    if (!region) return result;

    // Every draw comes from the voyage's own generator, in a fixed order,
    // so the same record always resolves the same way.
    engine::Rng rng(static_cast<uint64_t>(e.seed));
    // A multiplier of 1.5 becomes 3 when doubled. It scales resources and item amounts, not
    // survivors or the relic chance.
    const float a = VehicleInfo::LootMul(e.vehicle) * (e.doubled ? 2.0f : 1.0f);

    // Uses the raft level at return, not at departure. 10 wood with a = 1.5 and a level factor of
    // 1.25 is 18.75, paid as 19.
    result.resources = region->resources.Scaled(static_cast<double>(a * hub->LevelData().itemValueMul));
    for (ResourceType type : {ResourceType::Wood, ResourceType::Scrap, ResourceType::Food, ResourceType::Gold})
        if (result.resources[type] > 0) hub->Bank().Add(type, result.resources[type]);

    for (const LootRoll& roll : region->loot) {
        if (!roll.item) continue;
        // A miss spends one draw and a hit can spend a second for the amount, so editing the loot
        // list shifts later draws.
        const double p = rng.NextDouble();
        if (p > static_cast<double>(roll.chance)) continue;
        const int n = NextInclusive(rng, roll.min, roll.max);
        // Halves round to even in the default rounding mode: a = 1.5 and n = 3 give 4.5, so 4. A
        // hit grants at least 1, even when the product rounds to 0.
        const int amount = std::max(1, engine::ClampToInt(std::nearbyint(static_cast<double>(a) * n)));
        hub->Inventory().Add(roll.item, amount, true);
        result.items.emplace_back(roll.item, amount);
    }

    int count = NextInclusive(rng, region->survivors.x, region->survivors.y);
    // Both bonuses come after the draw, so a region with the range 0 to 0 can still bring 2
    // survivors.
    if (hub->Research() && hub->Research()->Has(TechFeature::RescueOps)) ++count;
    if (e.vehicle == VehicleType::GiantShip) ++count;
    if (hub->Survivors() && count > 0) {
        std::vector<int> added;
        hub->Survivors()->AddFromExpedition(count, region->rankWeights, from, &added);
        for (int id : added)
            if (const SurvivorSave* s = hub->Survivors()->Entry(id)) result.rescued.push_back(*s);
    }

    const double q = rng.NextDouble();
    if (q < static_cast<double>(region->relicChance)) {
        RelicQuality quality = RelicQuality::Blue;
        // Once a relic is due, 15% are gold; the second draw splits the other 85% evenly, 42.5%
        // purple and 42.5% blue.
        if (rng.NextDouble() < 0.15)
            quality = RelicQuality::Gold;
        else if (rng.NextDouble() < 0.5)
            quality = RelicQuality::Purple;
        if (RelicManager* relics = hub->Relics()) {
            if (const RelicDefinition* relic = relics->RollRelic(quality)) {
                relics->Grant(relic);
                result.relic = relic;
            }
        }
    }

    // Drawn last, so changing the number of log lines leaves a voyage's loot as it was.
    if (!region->logLines.empty())
        result.log = region->logLines[static_cast<size_t>(rng.Next(0, static_cast<int>(region->logLines.size())))];

    SaveData& save = hub->Save();
    if (std::find(save.regionsVisited.begin(), save.regionsVisited.end(), region->id) == save.regionsVisited.end())
        save.regionsVisited.push_back(region->id);
    save.expeditionsDone += 1;
    // Listeners run inside this call, after the counters are updated and before the save, so their
    // changes to the save data join the same write.
    GameEvents::RaiseExpeditionReturned(region);
    hub->SaveNow();
    return result;
}

// --- Component -----------------------------------------------------------------

void ExpeditionManager::Awake() {
    // Results go to the scene's UI hub unless a link was set already.
    if (!showResult) {
        if (auto* ui = gameObject().scene().FindObjectOfType<UIManager>(true)) {
            engine::Weak<UIManager> weak(ui);
            showResult = [weak](const Result& r) {
                if (UIManager* u = weak.Get()) u->ShowExpeditionResult(r);
            };
        }
    }
    // The links ask the live hub at call time, so they stay valid across reloads.
    BuildingInfoLinks::I().vehicleBusy = [](const Building& b) {
        auto* dock = dynamic_cast<const DockBuilding*>(&b);
        ExpeditionManager* m = Live();
        return dock && m && m->VehicleBusy(dock->Vehicle());
    };
    UILinks& links = UILinks::I();
    links.expeditionsUnlocked = [] { return Live() && Live()->Unlocked(); };
    links.expeditionNextReturn = [] {
        ExpeditionManager* m = Live();
        if (!m || m->Running().empty()) return -1.0;
        // -1 means no voyage yet; Remaining never goes below 0, so the two cannot be confused.
        double best = -1;
        for (const ExpeditionSave& e : m->Running()) {
            const double r = m->Remaining(e);
            if (best < 0 || r < best) best = r;
        }
        return best;
    };
}

void ExpeditionManager::Start() {
    // The docks must already stand: GameManager::Start builds the raft from the save, and a voyage
    // without a dock is skipped.
    for (const ExpeditionSave& e : Running())
        if (DockBuilding* dock = DockFor(e.vehicle)) dock->SetAtSeaImmediate(true);
}

void ExpeditionManager::Update() {
    GameManager* hub = Hub();
    // Voyages that ended while the app was closed wait here until gameplay has begun.
    if (!hub || !hub->Started() || !hub->HasSave()) return;
    checkTimer_ -= engine::Time::UnscaledDeltaTime();
    if (checkTimer_ <= 0) {
        checkTimer_ = 1;
        const int64_t now = engine::Time::WallClock();
        auto& list = hub->Save().expeditions;
        // Runs from the back, so an erase does not move entries still to be visited. With A, B and
        // C at sea and A and C due, C is queued before A.
        for (size_t i = list.size(); i-- > 0;) {
            // Resolve runs event listeners that could shorten the list, hence the size test before
            // the index is used.
            if (i >= list.size() || now < list[i].endUnix) continue;
            // Taken out of the list before resolving, so the save written
            // by Resolve no longer holds the voyage.
            ExpeditionSave e = list[i];
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            pendingResults_.push_back(Resolve(e));
        }
    }
    if (!pendingResults_.empty() && FreeToShow()) ShowNext();
}

bool ExpeditionManager::FreeToShow() const {
    GameManager* hub = Hub();
    if (hub && hub->UI() && hub->UI()->IsModalOpen()) return false;
    const UILinks& l = UILinks::I();
    return !UILinks::Ask(l.fishingActive) && !UILinks::Ask(l.diveActive);
}

void ExpeditionManager::ShowNext() {
    // The queue must not be empty. The result leaves it before the callback runs, so
    // PendingResults no longer holds it then.
    Result r = std::move(pendingResults_.front());
    pendingResults_.pop_front();
    if (showResult) {
        showResult(r);
        return;
    }
    GameManager* hub = Hub();
    if (hub && hub->UILink())
        hub->UILink()->ShowToast(
            engine::Format(kReturnToast, VehicleInfo::Name(r.vehicle), r.region ? r.region->displayName : "?"), 2.5f);
}

}  // namespace game
