/*
 * Keeps two lists in step: the roster entries in the save and the figures standing on the raft,
 * joined by id. Update drives three timers, for jobs, habitability and meals, and they feed each
 * other: a meal sets the hungry flag, the next score counts it, and the score scales building
 * efficiency and arrivals. Arrivals add an entry before creating its figure, while departures free
 * the job and detach the figure before the entry goes. SpawnInitial has to run first, since it
 * repairs the ids that the lookups rely on and creates the figures of a loaded roster.
 */
#include "Survivors/SurvivorManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <tuple>

#include "Buildings/Building.h"
#include "Core/AchievementManager.h"
#include "Core/Cost.h"
#include "Core/GameEvents.h"
#include "Core/GameManager.h"
#include "Core/IHubRelics.h"
#include "Core/IHubUI.h"
#include "Core/ResearchManager.h"
#include "Core/ResourceBank.h"
#include "Core/SaveData.h"
#include "Core/SaveSystem.h"
#include "Core/WeatherDirector.h"
#include "Data/GameConfig.h"
#include "Data/SpecialtyInfo.h"
#include "Floating/SeaLinks.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftLinks.h"
#include "Raft/RaftTile.h"
#include "Survivors/Survivor.h"
#include "Survivors/SurvivorFigures.h"
#include "Survivors/SurvivorNames.h"
#include "UI/UIManager.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

namespace {

const GameConfig& Config() { return RaftLinks::I().Config(); }

// The hub only while its save is live.
GameManager* LiveHub() {
    GameManager* hub = GameManager::I();
    return hub && hub->HasSave() ? hub : nullptr;
}

// A null tile becomes cell (0, 0), so placing a figure works even when the raft has no tile to
// offer.
glm::ivec2 CellOf(const RaftTile* tile) { return tile ? tile->Coord() : glm::ivec2(0, 0); }

}  // namespace

// --- Set-up ----------------------------------------------------------------------

void SurvivorManager::Awake() { LinkRaft(); }

void SurvivorManager::LinkRaft() {
    RaftLinks& links = RaftLinks::I();
    // The slots belong to the shared RaftLinks and may be called after this component is gone. The
    // weak handle then yields null and the slots give neutral answers: not hungry, factor 1.
    engine::Weak<SurvivorManager> self(this);
    links.survivorsHungry = [self] {
        SurvivorManager* m = self.Get();
        return m && m->Hungry();
    };
    links.habitabilityFactor = [self] {
        SurvivorManager* m = self.Get();
        return m ? m->HabitabilityFactor() : 1.0f;
    };
    links.buildingRemoved = [self](Building& b) {
        if (SurvivorManager* m = self.Get()) m->OnBuildingRemoved(b);
    };
    // These two slots need no manager, because the worker passed in carries all they read.
    links.workerWorking = [](const Survivor& worker) { return worker.IsWorking(); };
    links.workerEfficiency = [](const Survivor& worker, Specialty job) -> std::optional<float> {
        const SurvivorSave* d = worker.Data();
        // A figure without a roster entry has no rank or trade to rate, so the caller gets no
        // value rather than a made-up one.
        if (!d) return std::nullopt;
        return SpecialtyInfo::Efficiency(d->specialty, d->rank, job);
    };
}

void SurvivorManager::OnDestroy() { survivors_.clear(); }

void SurvivorManager::Forget(Survivor* figure) { Drop(figure); }

void SurvivorManager::Drop(Survivor* figure) {
    // Erasing a figure that is not listed changes nothing, so Forget may follow an earlier Drop of
    // the same figure.
    survivors_.erase(std::remove(survivors_.begin(), survivors_.end(), figure), survivors_.end());
}

SaveData* SurvivorManager::Save() const {
    GameManager* hub = LiveHub();
    return hub ? &hub->Save() : nullptr;
}

RaftGrid* SurvivorManager::Grid() const {
    // The hub's raft wins over the cached one. The scene search runs only while the weak cache is
    // empty or its raft has been destroyed.
    if (GameManager* hub = GameManager::I(); hub && hub->Raft()) return hub->Raft();
    if (RaftGrid* g = grid_.Get()) return g;
    grid_.Reset(scene().FindObjectOfType<RaftGrid>(true));
    return grid_.Get();
}

// --- Roster -------------------------------------------------------------------------

const std::vector<SurvivorSave>& SurvivorManager::People() const {
    // A static empty list lets the method return a reference even when there is no save.
    static const std::vector<SurvivorSave> kNone;
    const SaveData* s = Save();
    return s ? s->people : kNone;
}

SurvivorSave* SurvivorManager::Entry(int id) {
    SaveData* s = Save();
    if (!s) return nullptr;
    for (SurvivorSave& e : s->people)
        if (e.id == id) return &e;
    return nullptr;
}

const SurvivorSave* SurvivorManager::Entry(int id) const {
    for (const SurvivorSave& e : People())
        if (e.id == id) return &e;
    return nullptr;
}

Survivor* SurvivorManager::Find(int id) const {
    for (Survivor* f : survivors_)
        if (f && f->Id() == id) return f;
    return nullptr;
}

// --- Derived values ----------------------------------------------------------------------

int SurvivorManager::Capacity() const {
    const RaftGrid* grid = Grid();
    return Config().basePopulation + (grid ? grid->PopulationBonus() : 0);
}

bool SurvivorManager::ColonyUnlocked() const {
    GameManager* hub = GameManager::I();
    return hub && hub->RaftLevelIndex() >= hub->Config().colonyUnlockLevel;
}

float SurvivorManager::HabitabilityFactor() const {
    if (!ColonyUnlocked()) return 1.0f;
    // A score of 0 gives 0.6, 50 gives 0.9 and 100 gives 1.2; from 150 upward the cap of 1.5
    // holds.
    return std::clamp(0.6f + 0.6f * static_cast<float>(habitability_) / 100.0f, 0.5f, 1.5f);
}

float SurvivorManager::ArrivalFactor() const {
    if (!ColonyUnlocked()) return 1.0f;
    // A score of 50 is neutral. At 15 or less the factor stays at 0.3, and at 100 or more it stays
    // at 2.
    return std::clamp(static_cast<float>(habitability_) / 50.0f, 0.3f, 2.0f);
}

float SurvivorManager::FoodPerMinute() const {
    int present = 0;
    for (const SurvivorSave& e : People())
        if (!e.away) ++present;
    GameManager* hub = GameManager::I();
    const float relic = hub && hub->RelicLink() ? hub->RelicLink()->Bonus(RelicStat::FoodUpkeep) : 0.0f;
    const RaftGrid* grid = Grid();
    const float kitchens = grid ? grid->AuraTotal(kKitchenId) : 0.0f;
    // Relic and kitchen savings add up before the cap: 0.5 and 0.4 make 0.9, cut to 0.8, so a
    // fifth of the food is still eaten.
    const float saving = std::min(0.8f, relic + kitchens);
    return static_cast<float>(present) * Config().foodPerSurvivorPerMinute * (1.0f - saving);
}

int SurvivorManager::IdleCount() const {
    int n = 0;
    for (const Survivor* f : survivors_)
        if (f && f->IsAvailable()) ++n;
    return n;
}

// --- Figures and new people ----------------------------------------------------------------

int SurvivorManager::WeightedIndex(const std::vector<float>& w) {
    float total = 0;
    for (float x : w) total += x;
    // With weights 6, 3 and 1 a draw of 0.7 starts r at 7; taking off 6 leaves 1, taking off 3
    // leaves -2, so index 1 is chosen.
    float r = engine::Random::Value() * total;
    for (size_t i = 0; i < w.size(); ++i) {
        r -= w[i];
        if (r <= 0) return static_cast<int>(i);
    }
    // Reached with an empty table, or when rounding leaves r slightly above zero after the last
    // weight.
    return 0;
}

SurvivorSave SurvivorManager::NewData(const std::vector<float>& rankWeights, std::optional<Specialty> forced) {
    SurvivorSave e;
    // The counter only moves forward here, so the id of someone who has left is not given to a
    // newcomer. The caller still has to add the entry to the roster.
    if (SaveData* s = Save()) e.id = s->nextSurvivorId++;
    e.name = SurvivorNames::Random();
    e.variant = engine::Random::Range(0, 3);
    e.specialty = forced ? *forced
                         : SpecialtyInfo::All[static_cast<size_t>(
                               engine::Random::Range(0, static_cast<int>(SpecialtyInfo::All.size())))];
    // Longer weight tables must not produce ranks beyond the top one.
    e.rank = std::min(WeightedIndex(rankWeights) + 1, 4);
    e.joinedUnix = engine::Time::WallClock();
    return e;
}

engine::Transform* SurvivorManager::FigureParent() const {
    RaftGrid* grid = Grid();
    if (grid && grid->Root()) return grid->Root();
    return &transform();
}

Survivor* SurvivorManager::Create(const SurvivorSave& entry) {
    const std::vector<const engine::Template*>& looks =
        figureTemplates.empty() ? SurvivorFigures::All() : figureTemplates;
    const long long n = static_cast<long long>(looks.size());
    // Any variant maps to a valid index: with three looks 5 gives 2 and -4 gives 1. Widening to
    // long long first keeps the absolute value of the smallest int from overflowing. The divisor
    // is not zero, because an empty authored list was replaced by the built-in looks.
    const engine::Template* look = looks[static_cast<size_t>(std::llabs(static_cast<long long>(entry.variant)) % n)];
    // An authored list may contain empty slots; these fall back to the first built-in look.
    if (!look) look = SurvivorFigures::All()[0];
    engine::GameObject* obj = scene().Instantiate(*look, FigureParent());
    Survivor* figure = obj->GetComponent<Survivor>();
    if (!figure) figure = obj->AddComponent<Survivor>();
    obj->SetName(engine::Format("Survivor_{0}_{1}", entry.id, entry.name));
    SaveData* s = Save();
    // The figure gets the roster and an id, not the address of the entry, which a later push_back
    // could invalidate.
    figure->Bind(Grid(), s ? &s->people : nullptr, entry.id, this);
    // Nothing here checks for an existing figure. Callers make sure the person has none, or Find
    // would see just the first of two.
    survivors_.push_back(figure);
    return figure;
}

void SurvivorManager::RepairIds() {
    SaveData* s = Save();
    if (!s) return;
    std::set<int> seen;
    int highest = 0;
    // The counter must pass the highest id in the whole roster before any new id is handed out, or
    // a repaired entry could take the id of a later one. Ids 3, 3, 0 with the counter at 2 raise
    // it to 4 and end as 3, 4, 5.
    for (const SurvivorSave& e : s->people)
        if (e.id > 0) highest = std::max(highest, e.id);
    if (s->nextSurvivorId <= highest) s->nextSurvivorId = highest + 1;
    // A later entry sharing an id (or with none) would be unreachable by id.
    for (SurvivorSave& e : s->people) {
        if (e.id <= 0 || !seen.insert(e.id).second) e.id = s->nextSurvivorId++;
        seen.insert(e.id);
    }
}

// --- Arrivals and departures --------------------------------------------------------------------

void SurvivorManager::SpawnInitial(int legacyCount) {
    SaveData* s = Save();
    if (s) {
        // Comes before any figure is made, because the steps below find people and figures by id.
        RepairIds();
        // A damaged roster must not flood the raft (or stall the start):
        // the first in roster order stay; SaveSystem keeps the original
        // file aside.
        const size_t capacity = static_cast<size_t>(std::max(kMaxSavedPeople, Capacity()));
        if (s->people.size() > capacity) {
            s->people.resize(capacity);
            SaveSystem::NoteRepair("people");
        }
        // A corrupt head count must not flood the raft (or hang the start).
        const int legacy = std::min(legacyCount, Capacity());
        // The old head count is used only for an empty roster, so people already saved are not
        // joined by a second set.
        if (legacy > 0 && s->people.empty())
            for (int i = 0; i < legacy; ++i) s->people.push_back(NewData(Config().floatingRankWeights, std::nullopt));
        RaftGrid* grid = Grid();
        // Ids, not references: Create does not change the roster, but keep
        // the walk independent of the entries' addresses anyway.
        std::vector<int> present;
        for (const SurvivorSave& e : s->people)
            if (!e.away) present.push_back(e.id);
        for (int id : present) {
            // Calling this again adds no second figure for someone who already has one.
            if (Find(id)) continue;
            const SurvivorSave* e = Entry(id);
            if (!e) continue;
            Survivor* figure = Create(*e);
            figure->PlaceAt(CellOf(grid ? grid->RandomTile() : nullptr));
        }
    }
    // Runs without a save too, so the breakdown holds at least its base part.
    RecalcHabitability();
}

bool SurvivorManager::TryRescue(const glm::vec3& from) {
    return TryRescue(from, Config().floatingRankWeights, std::nullopt).has_value();
}

std::optional<SurvivorSave> SurvivorManager::TryRescue(const glm::vec3& from, const std::vector<float>& rankWeights,
                                                       std::optional<Specialty> forced) {
    SaveData* s = Save();
    if (!s || Count() >= Capacity()) return std::nullopt;
    s->people.push_back(NewData(rankWeights, forced));
    // A copy, because the new element's address holds only until the roster next changes, and the
    // entry is still needed after the event is raised.
    const SurvivorSave entry = s->people.back();

    RaftGrid* grid = Grid();
    glm::ivec2 cell{0, 0};
    if (grid) {
        // An empty buildable tile is preferred; when there is none the newcomer lands on a random
        // tile, and without a raft on cell (0, 0).
        const std::vector<RaftTile*> free = grid->EmptyBuildableTiles(0);
        if (!free.empty())
            cell = CellOf(free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))]);
        else
            cell = CellOf(grid->RandomTile());
    }
    Create(entry)->ArriveFrom(from, cell);

    if (ColonyUnlocked())
        Toast(kRescuedOpen + entry.name + kRescuedClose + SpecialtyInfo::Stars(entry.rank) + " " +
                  SpecialtyInfo::Name(entry.specialty),
              2.4f);
    GameEvents::RaiseSurvivorsChanged();
    return entry;
}

void SurvivorManager::Kick(int id) {
    SaveData* s = Save();
    if (!s) return;
    auto it = std::find_if(s->people.begin(), s->people.end(), [id](const SurvivorSave& e) { return e.id == id; });
    if (it == s->people.end()) return;
    AddStat(AchStat::Kicked);
    // Someone away has no figure, so just the entry goes. Otherwise the job is freed first, and
    // Drop comes before Leave so that the departing figure no longer counts as present or gets a
    // new job. The entry is erased last, while the figure's steps above can still find it.
    if (Survivor* figure = Find(id)) {
        figure->ClearJob();
        Drop(figure);
        figure->Leave();
    }
    s->people.erase(it);
    GameEvents::RaiseSurvivorsChanged();
}

void SurvivorManager::LeaveFromHunger() {
    RaftGrid* grid = Grid();
    // A clinic keeps everyone aboard, however long the hunger lasts.
    if (grid && grid->HasBuilding(kClinicId)) return;
    const SurvivorSave* weakest = nullptr;
    // The strict comparison keeps the earliest entry among equal ranks: with ranks 2, 1, 1 the
    // second person leaves.
    for (const SurvivorSave& e : People())
        if (!e.away && (!weakest || e.rank < weakest->rank)) weakest = &e;
    if (!weakest) return;
    // The id is copied and the name shown before Kick, since Kick erases the entry that weakest
    // points to.
    const int id = weakest->id;
    Toast(weakest->name + kLeftHungry, 3.0f);
    Kick(id);
}

// --- Expedition crews ---------------------------------------------------------------------------

std::vector<int> SurvivorManager::PickCrew(int n) const {
    struct Candidate {
        bool busy;
        int rank;
        int id;
    };
    std::vector<Candidate> present;
    for (const SurvivorSave& e : People()) {
        if (e.away) continue;
        const Survivor* f = Find(e.id);
        present.push_back({f && f->Job() != nullptr, e.rank, e.id});
    }
    // Order among equals is left open on purpose: std::sort, not stable.
    std::sort(present.begin(), present.end(), [](const Candidate& a, const Candidate& b) {
        // False sorts before true, so a free person of rank 3 is chosen ahead of a working one of
        // rank 1; rank decides only within each group.
        return std::tie(a.busy, a.rank) < std::tie(b.busy, b.rank);
    });
    std::vector<int> crew;
    for (const Candidate& c : present) {
        // Testing before adding makes a crew size of zero or less return an empty list.
        if (static_cast<int>(crew.size()) >= n) break;
        crew.push_back(c.id);
    }
    return crew;
}

void SurvivorManager::SendAway(const std::vector<int>& crew, const glm::vec3& board) {
    for (int id : crew) {
        SurvivorSave* e = Entry(id);
        if (!e) continue;
        e->away = true;
        // The pin ends with the trip, so after returning the person takes whatever post AssignJobs
        // finds.
        e->manual = false;
        if (Survivor* figure = Find(id)) {
            figure->ClearJob();
            // The figure leaves the list at once, while it is still boarding. ReturnCrew later
            // creates a new one instead of reusing it.
            Drop(figure);
            figure->BoardBoat(board);
        }
    }
    GameEvents::RaiseSurvivorsChanged();
}

void SurvivorManager::ReturnCrew(const std::vector<int>& ids, const glm::vec3& from) {
    RaftGrid* grid = Grid();
    for (int id : ids) {
        SurvivorSave* e = Entry(id);
        // Skipping people who are not away also covers an id listed twice, which would otherwise
        // get two figures.
        if (!e || !e->away) continue;
        e->away = false;
        const glm::ivec2 cell = CellOf(grid ? grid->NearestEdgeTile(from) : nullptr);
        Create(*e)->ArriveFrom(from, cell);
    }
    GameEvents::RaiseSurvivorsChanged();
}

int SurvivorManager::AddFromExpedition(int count, const std::vector<float>& rankWeights, const glm::vec3& from,
                                       std::vector<int>* added) {
    int rescued = 0;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 at = from + 0.5f * engine::Random::InsideUnitSphere();
        std::optional<SurvivorSave> e = TryRescue(at, rankWeights, std::nullopt);
        // A refusal means a full raft or no save, and neither changes within this loop, so further
        // tries would fail too.
        if (!e) break;
        if (added) added->push_back(e->id);
        ++rescued;
    }
    return rescued;
}

// --- Promotion ------------------------------------------------------------------------------------

double SurvivorManager::PromoteCost(const SurvivorSave& s) const {
    if (s.rank >= 4) return 0;
    GameManager* hub = GameManager::I();
    const double levelMul = hub ? static_cast<double>(hub->LevelData().itemValueMul) : 1.0;
    // With a multiplier of 1 the price before rounding up is 400 at rank 1, 1280 at rank 2 and
    // 4096 at rank 3.
    return std::ceil(std::pow(3.2, static_cast<double>(s.rank - 1)) * 400.0 * levelMul);
}

double SurvivorManager::PromoteTech(const SurvivorSave& s) const {
    if (s.rank >= 4) return 0;
    return 30.0 * static_cast<double>(s.rank) * static_cast<double>(s.rank);
}

bool SurvivorManager::TryPromote(int id) {
    GameManager* hub = LiveHub();
    SurvivorSave* e = Entry(id);
    if (!hub || !e || e->rank >= 4) return false;
    // The hub's research decides when it exists; the raft's link is asked only without it.
    const bool trained = hub->Research() ? hub->Research()->Has(TechFeature::Training)
                                         : RaftLinks::I().HasTech(TechFeature::Training);
    if (!trained) return false;
    // Both prices depend on the current rank, so they are taken before it rises.
    const double tech = PromoteTech(*e);
    const double gold = PromoteCost(*e);
    SaveData& save = hub->Save();
    // Research points are checked before the gold because TrySpend already takes the gold when it
    // succeeds. In the other order a lack of points would cost gold for nothing.
    if (save.tech < tech) return false;
    if (!hub->Bank().TrySpend(Cost(0, 0, 0, gold))) return false;
    const int old = e->rank;
    e->rank = old + 1;
    // Uses the old rank, because the entry already holds the new one. Going from rank 2 to 3 costs
    // 30 × 2 × 2 = 120; PromoteTech on the raised entry would give 270.
    save.tech -= 30.0 * old * old;
    GameEvents::RaiseTechChanged();
    GameEvents::RaiseSurvivorsChanged();
    return true;
}

// --- Jobs ---------------------------------------------------------------------------------------------

void SurvivorManager::SetManualJob(int id, Building* building) {
    if (building) AddStat(AchStat::ManualAssign);
    Survivor* figure = Find(id);
    SurvivorSave* e = Entry(id);
    if (!figure || !building || !e || !building->Tile()) return;
    if (Survivor* other = building->Worker(); other && other != figure) {
        other->ClearJob();
        // Without this the displaced worker would keep waiting for the post in the pinned pass of
        // AssignJobs and be passed over for open ones.
        if (SurvivorSave* d = other->Data()) d->manual = false;
    }
    figure->ClearJob();
    e->manual = true;
    // The pin is stored as cell and layer, not as a pointer, so AssignJobs can find the building
    // again from the roster entry alone.
    e->jobX = building->Tile()->Coord().x;
    e->jobY = building->Tile()->Coord().y;
    e->jobLayer = building->Tile()->Layer();
    figure->AssignJob(building);
    GameEvents::RaiseSurvivorsChanged();
}

void SurvivorManager::SetAuto(int id) {
    SurvivorSave* e = Entry(id);
    if (!e) return;
    e->manual = false;
    GameEvents::RaiseSurvivorsChanged();
}

void SurvivorManager::OnBuildingRemoved(Building& building) {
    // Copy: ClearJob changes nothing in the list, but stay safe regardless.
    const std::vector<Survivor*> figures = survivors_;
    for (Survivor* f : figures) {
        if (!f || f->Job() != &building) continue;
        f->ClearJob();
        // The pin names a cell, so leaving it set could tie the person to whatever is built there
        // next.
        if (SurvivorSave* d = f->Data()) d->manual = false;
    }
}

void SurvivorManager::AssignJobs() {
    RaftGrid* grid = Grid();
    if (!grid) return;
    // 1. Pinned jobs.
    for (Survivor* f : survivors_) {
        SurvivorSave* d = f ? f->Data() : nullptr;
        if (!d || !d->manual || f->Job()) continue;
        Building* b = grid->BuildingAt({d->jobX, d->jobY}, d->jobLayer);
        if (!b || !b->Def() || !b->Def()->needsWorker) {
            // The building is gone or takes no worker. Releasing the pin here lets the person
            // compete for open posts in the same pass.
            d->manual = false;
        } else if (!b->Worker() || b->Worker() == f) {
            f->AssignJob(b);
        }
        // Else someone else works there: keep the pin and wait.
    }
    // 2. Open posts, in building order; stops at the first post nobody can take.
    const std::vector<Building*> buildings = grid->Buildings();
    for (Building* b : buildings) {
        if (!b || !b->NeedsWorker() || !b->Tile()) continue;
        const glm::vec3 ground = RaftGrid::CoordToLocal(b->Tile()->Coord());
        Survivor* best = nullptr;
        float bestScore = 0;
        for (Survivor* f : survivors_) {
            const SurvivorSave* d = f ? f->Data() : nullptr;
            if (!d || !f->IsAvailable() || d->manual) continue;
            const glm::vec3 gap = f->transform().LocalPosition() - ground;
            // Skill counts for far more than distance: efficiency 1.0 at 10 units scores 100 - 5 =
            // 95 and beats 0.8 on the spot with 80. At 20 units the two are level. Figures hang
            // under the raft's root when there is one, so their local positions compare directly
            // with the tile's.
            const float score = 100.0f * SpecialtyInfo::Efficiency(d->specialty, d->rank, b->Def()->workerSpecialty) -
                                0.05f * glm::dot(gap, gap);
            // Scores can be negative for someone far off, so the first candidate is taken whatever
            // its score. On a tie the earlier figure stays.
            if (!best || score > bestScore) {
                best = f;
                bestScore = score;
            }
        }
        // Suitability only ranks people and excludes nobody, so if this post finds no one free,
        // the later ones would not either.
        if (!best) break;
        best->AssignJob(b);
    }
}

// --- Habitability -------------------------------------------------------------------------------------

void SurvivorManager::RecalcHabitability() {
    habitBreakdown_.clear();
    habitBreakdown_.push_back({kHabitBase, Config().baseHabitability});

    const RaftGrid* grid = Grid();
    int decor = 0, display = 0, noise = 0;
    if (grid)
        for (const Building* b : grid->Buildings()) {
            if (!b) continue;
            const int c = b->HabitabilityContribution();
            // Positive scores go to one of the two bonus parts and everything else to noise, where
            // a zero adds nothing.
            if (c >= 1) {
                if (b->Def() && b->Def()->kind == BuildingKind::Display) display += c;
                else decor += c;
            } else {
                noise += c;
            }
        }
    if (decor != 0) habitBreakdown_.push_back({kHabitBuildings, decor});
    if (display != 0) habitBreakdown_.push_back({kHabitDisplay, display});
    if (noise != 0) habitBreakdown_.push_back({kHabitNoise, noise});

    // Capacity 10 with 6 people leaves 4 places and gives +8; from 5 free places the bonus stays
    // at 10. Exactly one free place adds no part at all.
    const int free = Capacity() - Count();
    if (free >= 2) habitBreakdown_.push_back({kHabitRoomy, std::min(2 * free, 10)});
    else if (free <= 0) habitBreakdown_.push_back({kHabitCrowded, -8});

    // Two tiles per person are expected, people away included: 12 tiles for 8 people give -4, and
    // the penalty stops at -20.
    const int space = (grid ? grid->TileCount() : 0) - 2 * Count();
    if (space < 0) habitBreakdown_.push_back({kHabitCramped, std::max(space, -20)});

    if (hungry_) habitBreakdown_.push_back({kHabitHungry, -25});
    if (Stormy()) habitBreakdown_.push_back({kHabitStorm, -5});

    int sum = 0;
    for (const HabitPart& p : habitBreakdown_) sum += p.points;
    // The floor applies to the total alone, so the listed parts may add up to less than the score
    // shown.
    habitability_ = std::max(0, sum);
}

// --- Food -------------------------------------------------------------------------------------------------

void SurvivorManager::FoodTick() {
    GameManager* hub = LiveHub();
    // With nobody aboard there is no meal, and the starvation time already gathered stays as it
    // is.
    if (survivors_.empty() || !hub) {
        hungry_ = false;
        return;
    }
    // A meal is a whole number of units and at least 1: 12 food per minute over 12 seconds is 2.4,
    // paid as 2.
    const double amount =
        std::max(1.0, std::nearbyint(static_cast<double>(FoodPerMinute()) * kMealInterval / 60.0));
    ResourceBank& bank = hub->Bank();
    // Has to be tested before Add changes the stock, since the answer concerns the full price of
    // this meal.
    hungry_ = !bank.CanAfford(ResourceType::Food, amount);
    bank.Add(ResourceType::Food, -amount);

    SaveData& save = hub->Save();
    // One warning per spell of hunger; the flag is cleared by the next meal paid in full.
    if (hungry_ && !hungryWarned_) {
        hungryWarned_ = true;
        Toast(kHungryToast, 3.5f);
        if (hub->UI()) hub->UI()->OfferFoodEmergency();
    }
    if (!hungry_) {
        hungryWarned_ = false;
        // A paid meal takes off as much time as a missed one adds, so the danger fades gradually
        // instead of ending with one good meal.
        save.starveSeconds = std::max(0.0f, save.starveSeconds - kMealInterval);
        return;
    }
    // Before the colony unlocks hunger still lowers the score, but no time builds up toward a
    // departure.
    if (!ColonyUnlocked()) return;
    save.starveSeconds += kMealInterval;
    if (save.starveSeconds >= Config().starveLeaveMinutes * 60.0f) {
        // Halved, not cleared, so further departures follow faster. With a limit of 120 seconds
        // the first takes 10 missed meals from zero, the next 5 more. The halving also applies
        // when a clinic prevents the departure.
        save.starveSeconds *= 0.5f;
        LeaveFromHunger();
    }
}

// --- Per frame ------------------------------------------------------------------------------------------------

void SurvivorManager::Update() {
    GameManager* hub = GameManager::I();
    if (!hub || !hub->Started()) return;
    const float dt = engine::Time::DeltaTime();
    assignTimer_ -= dt;
    if (assignTimer_ <= 0) {
        // The timer restarts at the full interval and drops any overshoot, so one long frame
        // causes a single pass, not several in a row.
        assignTimer_ = kAssignInterval;
        AssignJobs();
    }
    habitTimer_ -= dt;
    if (habitTimer_ <= 0) {
        habitTimer_ = kHabitInterval;
        RecalcHabitability();
    }
    foodTimer_ += dt;
    if (foodTimer_ >= kMealInterval) {
        foodTimer_ = 0;
        FoodTick();
    }
}

// --- Feedback ------------------------------------------------------------------------------------------------

void SurvivorManager::Toast(const std::string& text, float seconds) const {
    GameManager* hub = GameManager::I();
    if (hub && hub->UILink()) hub->UILink()->ShowToast(text, seconds);
}

void SurvivorManager::AddStat(AchStat stat) const {
    GameManager* hub = GameManager::I();
    if (hub && hub->Achievements()) hub->Achievements()->Add(stat, 1);
    else if (const auto& add = RaftLinks::I().addStat) add(stat, 1);
}

bool SurvivorManager::Stormy() const {
    GameManager* hub = GameManager::I();
    // A weather director decides alone, even when it reports calm; the sea's link is not asked as
    // a second opinion.
    if (hub && hub->Weather()) return hub->Weather()->Stormy();
    const SeaLinks& sea = SeaLinks::I();
    // The slot may be unfilled, and calling an empty std::function would throw, so it is tested
    // first.
    return sea.stormy && sea.stormy();
}

}  // namespace game
