/*
 * Keeps the sea stocked around the raft. Each frame Update may do the first fill, turns elapsed
 * time into spawn ticks, then removes items that drifted too far. A tick picks a definition by
 * weight and passes it to Spawn, which takes an instance from the pool, starts its drift and lists
 * it. The list holds weak references, so readers must expect dead entries until the sweep erases
 * them. Distances grow with the raft's radius, and game state arrives through the GameManager and
 * the optional SeaLinks callbacks, which have neutral defaults.
 */
#include "Floating/FloatingSpawner.h"

#include <algorithm>
#include <cmath>

#include "Core/GameManager.h"
#include "Core/IHubRaft.h"
#include "Core/IHubRelics.h"
#include "Floating/FloatingItem.h"
#include "Floating/SalvageModels.h"
#include "Floating/SeaLinks.h"
#include "Util/PrefabPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace game {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// Ignores height, so bobbing and pull arcs do not affect range tests. The result is squared and
// must be compared with a squared range.
float HorizontalDistSq(const glm::vec3& a, const glm::vec3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

}  // namespace

void FloatingSpawner::Awake() {
    if (!container) container = &transform();
}

// --- Geometry ---------------------------------------------------------------

float FloatingSpawner::RaftRadius() const {
    GameManager* hub = GameManager::I();
    IHubRaft* raft = hub ? hub->RaftLink() : nullptr;
    // Without a hub or raft the radius is 0, leaving a spawn distance of 24 and a lateral reach of
    // 14.
    return raft ? raft->Radius() : 0.0f;
}

glm::vec3 FloatingSpawner::Dir() const {
    const float len = glm::length(currentDirection);
    // A near-zero current gives a zero vector instead of a division by zero. The default (-0.3, 0,
    // -1) becomes about (-0.287, 0, -0.958).
    return len > 0.00001f ? currentDirection / len : glm::vec3(0.0f);
}

glm::vec3 FloatingSpawner::Perp() const {
    // A purely vertical current has no horizontal perpendicular, so this also falls back to zero.
    const glm::vec3 c = glm::cross(kUp, Dir());
    const float len = glm::length(c);
    return len > 0.00001f ? c / len : glm::vec3(0.0f);
}

float FloatingSpawner::SpawnDistance() const { return RaftRadius() + 24.0f; }

float FloatingSpawner::Lateral() const { return RaftRadius() + 14.0f; }

glm::vec3 FloatingSpawner::UpstreamPoint() const {
    const float u1 = engine::Random::Value();
    const float u2 = engine::Random::Value();
    // The sum of two uniform draws minus 1 lies between -1 and 1 and favours 0, so most items come
    // down the middle towards the raft. For a raft radius of 4, draws of 0.9 and 0.8 give 0.7 * 18
    // = 12.6 to the side, 28 upstream.
    const float s = Lateral() * (u1 + u2 - 1.0f);
    return Perp() * s - Dir() * SpawnDistance();
}

// --- Per frame ----------------------------------------------------------------

float FloatingSpawner::SpawnInterval() const {
    GameManager* hub = GameManager::I();
    const SeaLinks& links = SeaLinks::I();
    const float base = hub ? hub->LevelData().spawnInterval : 1.4f;
    const float upgrade = hub ? hub->UpgradeValue(UpgradeType::SpawnRate) : 1.0f;
    const float bonus = links.spawnBonus ? links.spawnBonus() : 0.0f;
    IHubRelics* relics = hub ? hub->RelicLink() : nullptr;
    const float relic = relics ? relics->Bonus(RelicStat::SpawnRate) : 0.0f;
    const float weather = links.spawnMultiplier ? links.spawnMultiplier() : 1.0f;
    // Upgrade and link bonus add together, while relic and weather multiply the rate. Base 1.4
    // with upgrade 1.5, bonus 0.25, no relic and weather 2 gives 1.4 / 1.75 / 2 = 0.4 s. A zero
    // factor makes the result infinite, which Update checks for before using it.
    return base / ((upgrade + bonus) * (1.0f + relic)) / weather;
}

void FloatingSpawner::Update() {
    GameManager* hub = GameManager::I();
    IHubRaft* raft = hub ? hub->RaftLink() : nullptr;
    // 1. The first fill waits for the first raft tile, paused or not.
    if (!prewarmed_ && raft && raft->TileCount() > 0) Prewarm();
    // 2.
    if (paused_ || !hub || !hub->Started()) return;

    // 3-4. Timed spawns. A broken interval (zero, negative, NaN, infinite)
    // spawns nothing rather than looping without end.
    const float interval = SpawnInterval();
    timer_ += engine::Time::DeltaTime();
    if (std::isfinite(interval) && interval > 0.0f) {
        // A long frame can hold several ticks: with interval 1.4 and timer 3.0 two items spawn and
        // 0.2 carries over. A tick is spent even if SpawnRandom returns null.
        while (timer_ >= interval) {
            timer_ -= interval;
            if (static_cast<int>(items_.size()) < maxItems) {
                SpawnRandom(UpstreamPoint(), true);
            } else {
                // The list stays full for the rest of this frame, so every
                // remaining tick would be used up without a spawn.
                timer_ = std::fmod(timer_, interval);
                break;
            }
        }
    } else {
        // Clears the saved time so that no backlog of spawns is released once the interval becomes
        // valid again.
        timer_ = 0;
    }

    // 5. Sweep what drifted past, last to first.
    const glm::vec3 dir = Dir();
    const float sd = SpawnDistance();
    // For a raft radius of 4, sd is 28, so an item goes once it is more than 40 downstream or more
    // than 60 from the origin in any direction. Fresh spawns are at most about 33 away and survive
    // the sweep.
    const float farSq = (sd + 32.0f) * (sd + 32.0f);
    for (size_t i = items_.size(); i-- > 0;) {
        // Despawn calls Unregister, which shrinks items_ during this loop. Walking backwards keeps
        // the unvisited indices valid, and this check covers a call that removed more than one
        // entry.
        if (i >= items_.size()) continue;
        FloatingItem* it = items_[i].Get();
        if (!it) {
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Hooked and pulled items are left to whatever is moving them, however far out they are.
        if (it->Current() != FloatingItem::State::Drifting) continue;
        const glm::vec3 p = it->transform().Position();
        if (glm::dot(p, dir) > sd + 12.0f || HorizontalDistSq(p, glm::vec3(0.0f)) > farSq) it->Despawn();
    }
}

void FloatingSpawner::Prewarm() {
    // Set before any spawning, so the fill happens once even if some or all of the spawns fail.
    prewarmed_ = true;
    const float sd = SpawnDistance();
    const float lat = Lateral();
    const glm::vec3 dir = Dir(), perp = Perp();
    const SeaLinks& links = SeaLinks::I();
    for (int i = 0; i < prewarmCount; ++i) {
        // Reaches further upstream than downstream: with sd = 28 the range is -22.4 to 14.
        const float along = engine::Random::Range(-0.8f * sd, 0.5f * sd);
        const float across = engine::Random::Range(-lat, lat);
        const glm::vec3 point = perp * across + dir * along;
        // A point on the deck is skipped, not redrawn, so fewer than prewarmCount items may
        // appear.
        if (links.isOnRaft && links.isOnRaft(point, 1.5f)) continue;
        SpawnRandom(point, false);
    }
}

// --- Draw ---------------------------------------------------------------------

float FloatingSpawner::Weight(const FloatingItemDefinition& d, int level, float storm, float lighthouse,
                              bool allowSurvivor, bool wantSurvivors) {
    if (level < d.minLevel) return 0;
    // Written as a negated comparison so that a NaN weight is rejected along with zero and
    // negative ones.
    if (!(d.weight > 0) || d.underwater || d.isRelic) return 0;
    // Storm and lighthouse raise rare items only: a rare weight of 2 with factors 2.5 and 1.2
    // becomes 6, while a common item keeps its 2.
    if (!d.isSurvivor) return d.isRare ? d.weight * storm * lighthouse : d.weight;
    if (!allowSurvivor) return 0;
    // Survivors stay possible when there is no room for them, only less likely: weight 2 gives 3.2
    // when wanted and 0.7 otherwise, before the arrival factor.
    return (wantSurvivors ? 1.6f : 0.35f) * d.weight * arrival;
}

int FloatingSpawner::WalkWeights(const std::vector<float>& weights, float r) {
    // Example with weights {2, 0, 3}: r = 2.5 leaves 0.5 after the first, skips the zero and goes
    // below 0 at index 2, while r = 2 reaches exactly 0 at index 0.
    for (size_t i = 0; i < weights.size(); ++i) {
        // Only positive weights take part, so a draw of exactly 0 cannot
        // land on an entry that may never come.
        if (!(weights[i] > 0)) continue;
        r -= weights[i];
        if (r <= 0) return static_cast<int>(i);
    }
    return -1;
}

const FloatingItemDefinition* FloatingSpawner::Pick(bool allowSurvivor) const {
    GameManager* hub = GameManager::I();
    if (!hub) return nullptr;
    const auto& catalogue = hub->Config().floatingItems;
    if (catalogue.empty()) return nullptr;

    const SeaLinks& links = SeaLinks::I();
    const int level = hub->RaftLevelIndex();
    const float storm = (links.stormy && links.stormy()) ? 2.5f : 1.0f;
    const float lighthouse = 1.0f + (links.spawnBonus ? links.spawnBonus() : 0.0f);
    const int count = links.survivorCount ? links.survivorCount() : 0;
    const int capacity = links.survivorCapacity ? links.survivorCapacity() : 0;
    // With neither link set this is 0 < 0, so survivors get the lower, unwanted weight.
    const bool wantSurvivors = count < capacity;
    // Must be set before the loop below, since Weight reads it from the static field and not from
    // a parameter.
    arrival = links.arrivalFactor ? links.arrivalFactor() : 1.0f;

    std::vector<float>& weights = weights_;
    weights.clear();
    float sum = 0;
    for (const auto& d : catalogue) {
        const float w = d ? Weight(*d, level, storm, lighthouse, allowSurvivor, wantSurvivors) : 0.0f;
        // Null catalogue entries get a 0 too, which keeps indices in weights equal to indices in
        // the catalogue.
        weights.push_back(w);
        if (w > 0) sum += w;
    }
    const float r = engine::Random::Value() * sum;
    const int picked = WalkWeights(weights, r);
    // Every weight 0 (or a walk cut short by rounding): the first entry.
    return catalogue[picked >= 0 ? static_cast<size_t>(picked) : 0].get();
}

// --- Spawning -----------------------------------------------------------------

FloatingItem* FloatingSpawner::SpawnRandom(const glm::vec3& point, bool allowSurvivor) {
    const FloatingItemDefinition* d = Pick(allowSurvivor);
    return d ? Spawn(d, point) : nullptr;
}

FloatingItem* FloatingSpawner::Spawn(const FloatingItemDefinition* definition, const glm::vec3& point) {
    if (!definition) return nullptr;
    const engine::Template* tmpl = templateFor ? templateFor(*definition) : SalvageModels::For(*definition);
    if (!tmpl) return nullptr;
    // Repeats the fallback from Awake, so Spawn also has a parent when it runs before Awake or
    // after container was cleared.
    if (!container) container = &transform();
    auto* item = PrefabPool::Get<FloatingItem>(tmpl, {point.x, 0.0f, point.z}, glm::quat(1, 0, 0, 0), container);
    if (!item) return nullptr;
    // The sideways part is at most 0.15 of the forward part, which turns the drift by up to about
    // 8.5 degrees from the current.
    const glm::vec3 raw = Dir() + Perp() * engine::Random::Range(-0.15f, 0.15f);
    const float len = glm::length(raw);
    const glm::vec3 direction = len > 0.00001f ? raw / len : glm::vec3(0.0f);
    const float speed = engine::Random::Range(driftSpeed.x, driftSpeed.y);
    // Init runs before the item is listed, so nothing that walks items_ meets it with state from
    // an earlier life.
    item->Init(definition, direction * speed, this);
    // A reused instance may still be listed from a life that ended without
    // Despawn; never list one twice.
    Unregister(item);
    items_.emplace_back(item);
    return item;
}

FloatingItem* FloatingSpawner::SpawnNearRaft(const FloatingItemDefinition* definition, float extraDistance) {
    const float r = RaftRadius();
    // With radius 4 and extraDistance 6 the item appears 10 upstream and at most 2.4 to the side.
    // Neither this nor Spawn checks maxItems; only the timed spawns do.
    const glm::vec3 point =
        Perp() * (engine::Random::Range(-0.6f, 0.6f) * r) - Dir() * (r + extraDistance);
    return Spawn(definition, point);
}

// --- Queries ------------------------------------------------------------------

void FloatingSpawner::ItemsInRadius(const glm::vec3& centre, float r, std::vector<FloatingItem*>& result) const {
    result.clear();
    for (const auto& w : items_) {
        FloatingItem* it = w.Get();
        if (!it || it->Current() != FloatingItem::State::Drifting) continue;
        const float reach = r + it->radius;
        // Squaring would turn a negative reach positive and let items match, so it is rejected
        // first.
        if (reach < 0) continue;
        if (HorizontalDistSq(it->transform().Position(), centre) <= reach * reach) result.push_back(it);
    }
}

FloatingItem* FloatingSpawner::Nearest(const glm::vec3& centre, float range, bool skipSurvivors) const {
    // An empty Accept means no extra filter.
    return Nearest(centre, range, skipSurvivors, Accept());
}

FloatingItem* FloatingSpawner::Nearest(const glm::vec3& centre, float range, bool skipSurvivors,
                                       const Accept& accept) const {
    // Rejects negative and NaN ranges as well as zero; a negative one would otherwise become
    // positive when squared below.
    if (!(range > 0)) return nullptr;
    FloatingItem* best = nullptr;
    float bestSq = range * range;  // strictly below the range
    for (const auto& w : items_) {
        FloatingItem* it = w.Get();
        if (!it || it->Current() != FloatingItem::State::Drifting) continue;
        if (skipSurvivors && it->Def() && it->Def()->isSurvivor) continue;
        // Called for each drifting candidate that passes the survivor test, before its distance is
        // known, so accept also sees items out of range.
        if (accept && !accept(*it)) continue;
        const float dSq = HorizontalDistSq(it->transform().Position(), centre);
        if (dSq < bestSq) {
            bestSq = dSq;
            best = it;
        }
    }
    return best;
}

// --- Management ---------------------------------------------------------------

void FloatingSpawner::ClearAll() {
    // Walks backwards for the same reason as the sweep in Update: each Despawn erases from items_.
    // Dead references are passed over here and erased by that sweep.
    for (size_t i = items_.size(); i-- > 0;) {
        if (i >= items_.size()) continue;
        FloatingItem* it = items_[i].Get();
        if (it && it->Current() == FloatingItem::State::Drifting) it->Despawn();
    }
}

void FloatingSpawner::Unregister(const FloatingItem* item) {
    if (!item) return;
    const engine::ObjectId id = item->Id();
    // Drops every entry with this id and keeps the others in order, which the tie rule in Nearest
    // relies on.
    items_.erase(std::remove_if(items_.begin(), items_.end(),
                                [id](const engine::Weak<FloatingItem>& w) { return w.Id() == id; }),
                 items_.end());
}

}  // namespace game
