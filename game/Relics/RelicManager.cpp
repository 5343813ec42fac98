/*
 * Keeps the relic levels in a map, derives a cached bonus table from it and feeds that table back
 * into the quality roll and the timed effects. A find runs from RollQuality to RollRelic to Grant,
 * which writes the level or pays gold, marks the cache stale and raises Changed. LinkSea exposes
 * these steps to the sea code as callbacks. Each frame Update advances three independent timers
 * for crates, gold and hook throws. Load must run before levels mean anything, and Start does
 * that.
 */
#include "Relics/RelicManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "Core/GameManager.h"
#include "Core/IHubRaft.h"
#include "Core/IHubUI.h"
#include "Core/RelicSave.h"
#include "Core/ResourceBank.h"
#include "Data/GameConfig.h"
#include "Data/RelicDefinition.h"
#include "Data/RelicInfo.h"
#include "Floating/FloatingItem.h"
#include "Floating/FloatingSpawner.h"
#include "Floating/SeaLinks.h"
#include "Player/Hero.h"
#include "Player/HookController.h"
#include "Relics/RelicCrate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace game {

namespace {

constexpr int kQualities = 4;

// Clamps to 0..3, so the result can index the weight arrays whatever the enum value holds.
int QualityIndex(RelicQuality q) { return std::clamp(static_cast<int>(q), 0, kQualities - 1); }

// NaN, infinite, zero and negative weights all become 0, which keeps totals finite and lets the
// walks skip such entries.
float CleanWeight(float w) { return std::isfinite(w) && w > 0 ? w : 0.0f; }

// An empty slot reads as false, so an unset link holds nothing back.
bool Ask(const std::function<bool()>& f) { return f && f(); }

}  // namespace

// Without a hub the callers get a default-constructed configuration. It is static so that the
// returned reference stays valid.
const GameConfig& RelicManager::Config() const {
    static const GameConfig none;
    const GameManager* hub = GameManager::I();
    return hub ? hub->Config() : none;
}

// --- Owned relics -------------------------------------------------------------------

int RelicManager::MaxLevelOf(const RelicDefinition& d) { return std::max(1, d.maxLevel); }

// Uses find rather than operator[], because a lookup that inserted a 0 entry would be counted by
// OwnedCount.
int RelicManager::Level(const std::string& id) const {
    auto it = levels_.find(id);
    return it == levels_.end() ? 0 : it->second;
}

int RelicManager::Level(const RelicDefinition* d) const { return d ? Level(d->id) : 0; }

// Recomputes the whole table instead of adjusting it, so no rounding drift builds up over many
// grants. It is const because it touches only the mutable cache. A relic at level 3 with 0.05 per
// level adds 0.15 to its stat.
void RelicManager::Rebuild() const {
    bonusCache_.fill(0.0f);
    for (const auto& def : Config().relics) {
        if (!def) continue;
        const int level = Level(def->id);
        if (level <= 0) continue;
        for (const RelicEffect& e : def->effects) {
            const int stat = static_cast<int>(e.stat);
            // One broken entry must not poison the sum of its kind.
            if (stat < 0 || stat >= kStatCount || !std::isfinite(e.perLevel)) continue;
            bonusCache_[stat] += static_cast<float>(level) * e.perLevel;
        }
    }
    dirty_ = false;
}

// The only reader of the cache, and so the one place that has to check the stale flag. Code that
// changes levels_ must set dirty_, or old sums keep being returned.
float RelicManager::Bonus(RelicStat stat) const {
    const int i = static_cast<int>(stat);
    if (i < 0 || i >= kStatCount) return 0.0f;
    if (dirty_) Rebuild();
    return bonusCache_[i];
}

// --- Quality roll -------------------------------------------------------------------

std::array<float, 4> RelicManager::QualityWeights(bool underwater, RelicQuality minimum) const {
    const std::vector<float>& table = underwater ? Config().diveQualityWeights : Config().surfaceQualityWeights;
    std::array<float, 4> w{};
    for (int i = 0; i < kQualities; ++i) w[i] = i < static_cast<int>(table.size()) ? CleanWeight(table[i]) : 0.0f;
    const float luck = Bonus(RelicStat::RelicLuck);
    // With luck 0.5 the three better weights grow by 1.5, 1.75 and 2, while index 0 keeps its
    // weight and so loses share. Cleaning again is needed because luck below -1 would turn a
    // weight negative.
    w[1] = CleanWeight(w[1] * (1.0f + luck));
    w[2] = CleanWeight(w[2] * (1.0f + 1.5f * luck));
    w[3] = CleanWeight(w[3] * (1.0f + 2.0f * luck));
    // Qualities below the minimum are zeroed rather than removed, so array positions still match
    // the enum.
    for (int i = 0; i < QualityIndex(minimum); ++i) w[i] = 0.0f;
    return w;
}

// With weights 60, 25, 10, 5 and u = 0.7, r starts at 70, drops to 10 after index 0 and to -15
// after index 1, so index 1 wins. A non-finite u counts as 0 and picks the first positive weight.
RelicQuality RelicManager::PickQuality(const std::array<float, 4>& weights, RelicQuality minimum, float u) {
    // Summed and walked in double precision, so u = 1 lands exactly on the
    // last positive weight instead of slipping past it.
    double total = 0;
    for (float w : weights) total += CleanWeight(w);
    double r = static_cast<double>(std::clamp(std::isfinite(u) ? u : 0.0f, 0.0f, 1.0f)) * total;
    for (int i = 0; i < kQualities; ++i) {
        const float w = CleanWeight(weights[i]);
        // Without this skip, u = 0 would give r = 0 and let a leading zero-weight entry win.
        if (w <= 0) continue;
        r -= w;
        if (r <= 0) return static_cast<RelicQuality>(i);
    }
    // Nothing can win (every weight 0): the lowest quality still allowed.
    return static_cast<RelicQuality>(QualityIndex(minimum));
}

// The minimum is passed twice: once to zero the lower weights, once as the answer when no weight
// is left.
RelicQuality RelicManager::RollQuality(bool underwater, RelicQuality minimum) const {
    return PickQuality(QualityWeights(underwater, minimum), minimum, engine::Random::Value());
}

// --- Relic choice -------------------------------------------------------------------

std::vector<const RelicDefinition*> RelicManager::Candidates(RelicQuality q) const {
    std::vector<const RelicDefinition*> open, all;
    for (const auto& def : Config().relics) {
        if (!def || def->quality != q) continue;
        all.push_back(def.get());
        if (Level(def.get()) < MaxLevelOf(*def)) open.push_back(def.get());
    }
    // Falling back to the maxed relics keeps the find from coming up empty; Grant then turns it
    // into gold.
    return open.empty() ? all : open;
}

// With two unowned relics and one owned, the total is 5: each unowned one has a chance of 2/5 and
// the owned one 1/5.
float RelicManager::CandidateWeight(const RelicDefinition& d) const { return Level(&d) > 0 ? 1.0f : 2.0f; }

const RelicDefinition* RelicManager::PickRelic(const std::vector<const RelicDefinition*>& candidates, float u) const {
    if (candidates.empty()) return nullptr;
    double total = 0;
    for (const RelicDefinition* d : candidates)
        if (d) total += CandidateWeight(*d);
    double r = static_cast<double>(std::clamp(std::isfinite(u) ? u : 0.0f, 0.0f, 1.0f)) * total;
    for (const RelicDefinition* d : candidates) {
        if (!d) continue;
        r -= CandidateWeight(*d);
        if (r <= 0) return d;
    }
    // Weights of 1 and 2 subtract exactly, so a list with a non-null entry has already returned
    // from the loop. This is reached when every entry is null, and the result is then null.
    return candidates.back();
}

const RelicDefinition* RelicManager::RollRelic(RelicQuality q) const {
    return PickRelic(Candidates(q), engine::Random::Value());
}

// --- Grant --------------------------------------------------------------------------

double RelicManager::ConvertedGold(RelicQuality q, double itemValueMul) {
    // Index 0 is worth 40, index 2 is worth (2 × 2.5 + 1) × 40 = 240 and index 3 is worth 340,
    // each before the multiplier.
    const double v = (QualityIndex(q) * 2.5 + 1.0) * 40.0 * itemValueMul;
    if (!std::isfinite(v) || v <= 0) return 0;
    // The multiplier is single precision (1.4f × 100 reads 140.0000023), so
    // the bank's slack keeps such noise from adding a unit.
    return std::ceil(v - ResourceBank::kSlack);
}

// Looks the relic up again by id, so the result points at the configuration's definition even if
// the caller passed another object with that id. The new level goes to levels_ first and then to
// the save when there is one; without a save it lives in memory only.
RelicManager::GrantResult RelicManager::Grant(const RelicDefinition* d) {
    GrantResult result;
    // Only catalogue relics are owned: a stray definition grants nothing.
    const RelicDefinition* def = d ? Config().GetRelic(d->id) : nullptr;
    if (!def) return result;

    GameManager* hub = GameManager::I();
    const int level = Level(def);
    result.def = def;
    result.isNew = level == 0;
    result.oldLevel = level;
    if (level < MaxLevelOf(*def)) {
        result.newLevel = level + 1;
        levels_[def->id] = result.newLevel;
        if (hub && hub->HasSave()) {
            bool found = false;
            // The loop does not stop at the first match, so duplicate entries of one id all get
            // the new level. An entry that Load ignored for a level of 0 or less is overwritten
            // here too, instead of gaining a twin.
            for (RelicSave& s : hub->Save().relics) {
                if (s.id != def->id) continue;
                s.level = result.newLevel;
                found = true;
            }
            if (!found) hub->Save().relics.push_back({def->id, result.newLevel});
        }
    } else {
        // At the maximum the level stays put and only gold is paid, which needs a hub but no save.
        result.newLevel = level;
        if (hub) {
            result.convertedGold = ConvertedGold(def->quality, hub->ItemValueMultiplier());
            if (result.convertedGold > 0) hub->Bank().Add(ResourceType::Gold, result.convertedGold);
        }
    }
    // Set before Changed is raised, so a listener that calls Bonus already gets the new sums.
    dirty_ = true;
    // Counts every successful grant, conversions to gold included, so it can exceed the number of
    // owned levels.
    if (hub && hub->HasSave()) hub->Save().relicsFound += 1;
    Changed.Invoke();
    return result;
}

// --- Loading and wiring ---------------------------------------------------------------

void RelicManager::Load() {
    // Clearing first makes a repeated Load replace the owned levels instead of merging two saves.
    levels_.clear();
    GameManager* hub = GameManager::I();
    if (hub && hub->HasSave()) {
        const GameConfig& cfg = Config();
        for (const RelicSave& s : hub->Save().relics) {
            const RelicDefinition* def = cfg.GetRelic(s.id);
            if (!def) continue;  // kept in the save for a catalogue that knows it
            if (s.level <= 0) {
                engine::Log::Warning("Saved relic \"" + s.id + "\" has level " + std::to_string(s.level) +
                                     "; not counted as owned");
                continue;
            }
            // Works on a copy, so capping the level affects memory only and the save entry keeps
            // its number.
            int level = s.level;
            if (level > MaxLevelOf(*def)) {
                engine::Log::Warning("Saved relic \"" + s.id + "\" has level " + std::to_string(level) +
                                     " above its maximum; using " + std::to_string(MaxLevelOf(*def)));
                level = MaxLevelOf(*def);
            }
            // operator[] starts a new id at 0, and the maximum settles duplicates: saved levels 2
            // and 4 for one relic give 4.
            int& owned = levels_[def->id];
            owned = std::max(owned, level);
        }
    }
    dirty_ = true;
    crateTimer_ = kFirstCrateDelay;
}

// The callbacks may outlive this component, so they hold it weakly and look it up on each call.
// Once it is gone, rolls report no result and a grant does nothing.
void RelicManager::LinkSea(SeaLinks& sea) {
    engine::Weak<RelicManager> self(this);
    sea.rollQuality = [self](bool diveTable, int minimum) -> std::optional<RelicQuality> {
        RelicManager* m = self.Get();
        if (!m) return std::nullopt;
        // The plain integer is clamped before the cast, so RollQuality receives one of the four
        // qualities.
        return m->RollQuality(diveTable, static_cast<RelicQuality>(std::clamp(minimum, 0, kQualities - 1)));
    };
    sea.rollRelic = [self](RelicQuality q) -> const RelicDefinition* {
        RelicManager* m = self.Get();
        return m ? m->RollRelic(q) : nullptr;
    };
    sea.grantRelic = [self](const RelicDefinition* relic) {
        RelicManager* m = self.Get();
        if (!m) return;
        const GrantResult result = m->Grant(relic);
        // The popup is skipped when nothing was granted, but shown for a conversion to gold.
        if (result.def && m->showReveal) m->showReveal(result);
    };
    // Needs no manager, since the quality is stored on the item's own crate; an item without one
    // yields no value.
    sea.crateQuality = [](const FloatingItem& item) -> std::optional<RelicQuality> {
        const RelicCrate* crate = item.gameObject().GetComponent<RelicCrate>();
        if (!crate) return std::nullopt;
        return crate->Quality();
    };
}

// Caches the search result weakly and searches the scene again only while the handle is empty,
// either because nothing was found yet or because the object was destroyed. Hooks and FindHero
// work the same way.
FloatingSpawner* RelicManager::Spawner() {
    if (!spawner_) spawner_ = scene().FindObjectOfType<FloatingSpawner>(true);
    return spawner_.Get();
}

HookController* RelicManager::Hooks() {
    if (!hooks_) hooks_ = scene().FindObjectOfType<HookController>(true);
    return hooks_.Get();
}

Hero* RelicManager::FindHero() {
    if (!hero_) hero_ = scene().FindObjectOfType<Hero>(true);
    return hero_.Get();
}

// --- Timed effects ------------------------------------------------------------------

void RelicManager::Start() { Load(); }

// This hub check also covers UpdateGold and UpdateAutoHook, which use the hub without testing it,
// so they should be called only from here.
void RelicManager::Update() {
    GameManager* hub = GameManager::I();
    if (!hub || !hub->Started()) return;
    const float dt = engine::Time::DeltaTime();
    UpdateCrates(dt);
    UpdateGold(dt);
    UpdateAutoHook(dt);
}

// The early returns come before the subtraction, so a dive, a story or the tutorial pauses the
// countdown without resetting it.
void RelicManager::UpdateCrates(float dt) {
    const SeaLinks& sea = SeaLinks::I();
    if (tutorialDone && !tutorialDone()) return;
    if (Ask(sea.diveActive) || Ask(sea.storyPlaying)) return;
    crateTimer_ -= dt;
    if (crateTimer_ > 0) return;
    const glm::vec2 range = Config().relicCrateInterval;
    // The interval's ends may be given in either order. A roll of 75 s with luck 0.25 becomes 75 /
    // 1.25 = 60 s.
    float next = engine::Random::Range(std::min(range.x, range.y), std::max(range.x, range.y)) /
                 (1.0f + Bonus(RelicStat::RelicLuck));
    // A broken interval (or luck of -1 or less) must not spawn a crate every
    // frame: anything not positive waits as long as the first crate did,
    // and no wait is shorter than a second.
    if (!std::isfinite(next) || next <= 0) next = kFirstCrateDelay;
    // The timer is restarted before the spawn and whatever its outcome, so a failed spawn waits a
    // full interval instead of trying again every frame.
    crateTimer_ = std::max(next, 1.0f);
    SpawnSurfaceCrate();
}

// The factor 0.25 is the share of a minute that kGoldInterval covers, so the two must change
// together. Rounding goes up: b = 10 with a level multiplier of 1 gives 2.5 and pays 3.
double RelicManager::TrickleGold(float b, float levelMul) {
    const float v = b * 0.25f * levelMul;
    if (!std::isfinite(v) || v <= 0) return 0;
    return std::ceil(static_cast<double>(v) - ResourceBank::kSlack);
}

void RelicManager::UpdateGold(float dt) {
    const float b = Bonus(RelicStat::GoldPerMinute);
    // Written as a negated comparison so that NaN is rejected too. While there is no bonus the
    // timer keeps its progress.
    if (!(b > 0)) return;
    goldTimer_ += dt;
    if (goldTimer_ < kGoldInterval) return;
    // Reset to 0 instead of reduced by the interval, so a long frame pays once and the excess time
    // is dropped.
    goldTimer_ = 0;
    GameManager* hub = GameManager::I();
    const double gold = TrickleGold(b, hub->LevelData().itemValueMul);
    if (!(gold > 0)) return;
    hub->Bank().Add(ResourceType::Gold, gold);
    // The gold is already in the bank here; the floating number is display only, and without a
    // hero it appears above the world origin.
    if (floatResource) {
        Hero* hero = FindHero();
        const glm::vec3 at = hero ? hero->transform().Position() : glm::vec3(0.0f);
        floatResource(ResourceType::Gold, gold, at + glm::vec3(0, 2.5f, 0), 0.8f);
    }
}

// A bonus of 3 gives 6 s; a bonus of 8 would give 1 s and is held at 1.5 s.
float RelicManager::AutoHookInterval(float a) { return std::max(kAutoHookMin, kAutoHookBase - a); }

// The interval is worked out again every frame, so a bonus gained midway shortens the wait already
// running.
void RelicManager::UpdateAutoHook(float dt) {
    const float a = Bonus(RelicStat::AutoHook);
    if (!(a > 0) || Ask(SeaLinks::I().diveActive)) return;
    const float interval = AutoHookInterval(a);
    autoHookTimer_ += dt;
    if (autoHookTimer_ < interval) return;
    bool thrown = false;
    HookController* hooks = Hooks();
    FloatingSpawner* spawner = Spawner();
    if (hooks && spawner) {
        IHubRaft* raft = GameManager::I()->RaftLink();
        const glm::vec3 root = raft ? raft->RootPosition() : glm::vec3(0.0f);
        // Distance is measured from the raft's root, or from the world origin without a raft, and
        // a longer hook range widens the search.
        if (FloatingItem* target = spawner->Nearest(root, kAutoHookReach * hooks->MaxRange(), false))
            thrown = hooks->TryThrow(target->transform().Position(), true);
    }
    // A failed throw, a missing target and a missing component all count as a miss. At an interval
    // of 6 s the timer goes back to 4.8, so the next try comes after 1.2 s.
    autoHookTimer_ = thrown ? 0.0f : kAutoHookRetry * interval;
}

FloatingItem* RelicManager::SpawnSurfaceCrate() {
    const FloatingItemDefinition* def = Config().GetItem(relicCrateItemId);
    if (!def) return nullptr;
    FloatingSpawner* spawner = Spawner();
    FloatingItem* item = spawner ? spawner->SpawnNearRaft(def, kCrateExtraDistance) : nullptr;
    if (!item) return nullptr;
    // Rolled only once an item exists, so a failed spawn uses up no random draw. Blue as the
    // minimum rules out no quality.
    const RelicQuality q = RollQuality(false, RelicQuality::Blue);
    // Attach may return a pooled item's old crate, so the quality has to be set on every spawn,
    // before the announcement names it.
    if (RelicCrate* crate = RelicCrate::Attach(*item)) crate->SetQuality(q);
    AnnounceCrate(*item, q);
    return item;
}

// The first crate of a save gets a banner and a hint, later ones a short toast. Without a save
// nothing is shown, because the flag that tells the two apart is stored there.
void RelicManager::AnnounceCrate(FloatingItem& item, RelicQuality q) {
    GameManager* hub = GameManager::I();
    if (!hub || !hub->HasSave()) return;
    IHubUI* ui = hub->UILink();
    SaveData& save = hub->Save();
    if (save.relicIntroShown) {
        if (ui)
            ui->ShowToast("<color=" + RelicInfo::QualityHex(q) + ">" + RelicInfo::QualityName(q) + "</color>" +
                              kCrateToastTail,
                          kCrateToastSeconds);
        return;
    }
    // Set before the banner and hint are attempted, so this branch runs once per save whichever of
    // them is available.
    save.relicIntroShown = true;
    if (ui) ui->ShowBanner(kIntroTitle, kIntroSubtitle, BannerStyle::LevelUp);
    if (!queueHint) return;
    // The hint follows this crate while it drifts as the crate; the pool may
    // hand the instance to another life, which the definition check catches.
    engine::Weak<FloatingItem> crate(&item);
    // Kept only for a pointer comparison later; it is not dereferenced.
    const FloatingItemDefinition* def = item.Def();
    auto drifting = [crate, def]() -> FloatingItem* {
        FloatingItem* c = crate.Get();
        if (!c || !c->gameObject().ActiveInHierarchy() || !c->IsAvailable() || c->Def() != def) return nullptr;
        return c;
    };
    // Both callbacks share one test, so the hint loses its target and counts as done under the
    // same condition. They capture by value because they are called after this method has
    // returned.
    queueHint(
        kIntroHint,
        [drifting](glm::vec3& at) {
            FloatingItem* c = drifting();
            if (!c) return false;
            at = c->transform().Position();
            return true;
        },
        [drifting] { return drifting() == nullptr; });
}

}  // namespace game
