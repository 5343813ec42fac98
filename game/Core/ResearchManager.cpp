/*
 * Runs one timed research at a time on state kept in the hub's save. TryStart asks BlockReason,
 * spends the cost and stores the tech's id with a wall-clock end time; Update compares the clock
 * with that time and hands over to Complete, which moves the id to the finished list, announces it
 * and saves. Grant adds a tech without cost or waiting. Has answers from a cached feature mask
 * that AddResearched marks stale. The queries accept a missing hub, while Complete and
 * AddResearched rely on their callers having checked it.
 */
#include "Core/ResearchManager.h"

#include <algorithm>
#include <cmath>

#include "Audio/AudioManager.h"
#include "Audio/SoundLibrary.h"
#include "Core/AchievementManager.h"
#include "Core/GameEvents.h"
#include "Core/GameManager.h"
#include "Core/IHubRelics.h"
#include "Core/IHubUI.h"
#include "Core/Inventory.h"
#include "Data/BuildingDefinition.h"
#include "Data/ItemDefinition.h"
#include "Data/TechDefinition.h"
#include "Raft/RaftGrid.h"
#include "engine/core/Format.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"

namespace game {

namespace {

// A duration that is a whole number of seconds up to float noise (60 ×
// 0.9 reads 53.99999…) is kept whole instead of losing a second.
constexpr float kWholeSecondSlack = 0.001f;

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

// --- State --------------------------------------------------------------------

bool ResearchManager::Unlocked() const {
    const GameManager* hub = GameManager::I();
    return hub && hub->RaftLevelIndex() >= hub->Config().researchUnlockLevel;
}

// A negative or NaN balance in the save reads as 0.
double ResearchManager::Points() const {
    const GameManager* hub = GameManager::I();
    return hub ? std::max(0.0, hub->Save().tech) : 0.0;
}

const TechDefinition* ResearchManager::Current() const {
    const GameManager* hub = GameManager::I();
    if (!hub || hub->Save().researching.empty()) return nullptr;
    return hub->Config().GetTech(hub->Save().researching);
}

float ResearchManager::Remaining() const {
    const GameManager* hub = GameManager::I();
    if (!hub || !Current()) return 0;
    // For a 60 second tech with the clock set back an hour, left is up to 3660 but 61 is returned.
    const int64_t left = hub->Save().researchEndUnix - engine::Time::WallClock();
    // Never more than the whole research, also under a clock set back.
    return std::min(static_cast<float>(std::max<int64_t>(0, left)), std::max(1.0f, Current()->researchSeconds) + 1.0f);
}

float ResearchManager::Progress01() const {
    const TechDefinition* t = Current();
    if (!t) return 0;
    return 1.0f - Remaining() / std::max(1.0f, t->researchSeconds);
}

// --- Points ---------------------------------------------------------------------

void ResearchManager::AddPoints(double amount) {
    GameManager* hub = GameManager::I();
    // A NaN or infinity added once would stay in the saved total for good.
    if (!hub || !std::isfinite(amount) || amount <= 0) return;
    hub->Save().tech += amount;
    if (AchievementManager* ach = hub->Achievements()) ach->Add(AchStat::TechEarned, amount);
    GameEvents::RaiseTechChanged();
}

// --- Tech queries -------------------------------------------------------------------

bool ResearchManager::IsResearched(const TechDefinition* def) const { return def && IsResearched(def->id); }

bool ResearchManager::IsResearched(const std::string& id) const {
    const GameManager* hub = GameManager::I();
    return hub && !id.empty() && Contains(hub->Save().techs, id);
}

// Covers only the tech tree and the raft level, not the cost. Null entries in the prerequisite
// list are skipped.
bool ResearchManager::PrerequisitesMet(const TechDefinition* t) const {
    const GameManager* hub = GameManager::I();
    if (!t || !hub) return false;
    for (const TechDefinition* p : t->prerequisites)
        if (p && !IsResearched(p)) return false;
    return hub->RaftLevelIndex() >= t->requiredRaftLevel;
}

bool ResearchManager::CanAfford(const TechDefinition* t) const {
    GameManager* hub = GameManager::I();
    if (!t || !hub) return false;
    // The slack lets a balance that falls just short through rounding still pass. BlockReason uses
    // the same slack, so the two agree on points.
    return hub->Save().tech + ResourceBank::kSlack >= t->techCost && hub->Bank().CanAfford(t->resources) &&
           hub->Inventory().Has(t->items);
}

// The first failing check decides the text, so a tech that lacks both a prerequisite and points
// names the prerequisite. An empty result means the research can start.
std::optional<std::string> ResearchManager::BlockReason(const TechDefinition* t) const {
    GameManager* hub = GameManager::I();
    // Without a tech or a hub nothing can start; the caller gets a reason
    // rather than a silent yes.
    if (!t || !hub) return std::string(kCannotStart);
    const SaveData& save = hub->Save();
    if (IsResearched(t)) return std::string(kAlreadyDone);
    if (save.researching == t->id) return std::string(kRunning);
    if (hub->RaftLevelIndex() < t->requiredRaftLevel) return engine::Format(kNeedLevel, t->requiredRaftLevel);
    for (const TechDefinition* p : t->prerequisites)
        if (p && !IsResearched(p)) return std::string(kNeedPrereqOpen) + p->displayName + kNeedPrereqClose;
    // A saved id for which Current finds no tech does not count as running, so it cannot block
    // further research.
    if (!save.researching.empty() && Current()) return std::string(kOtherRunning);
    if (save.tech + ResourceBank::kSlack < t->techCost) return std::string(kNoPoints);
    if (!hub->Bank().CanAfford(t->resources)) return std::string(kNoResources);
    if (const ItemDefinition* missing = hub->Inventory().FirstMissing(t->items))
        return std::string(kMissingItem) + missing->displayName;
    return std::nullopt;
}

// The mask is rebuilt when marked stale or when the number of finished techs differs from the last
// build. Code that exchanges ids without changing their number must set featuresDirty_ itself.
bool ResearchManager::Has(TechFeature f) const {
    const GameManager* hub = GameManager::I();
    if (hub && (featuresDirty_ || featuresFrom_ != hub->Save().techs.size())) RebuildFeatures();
    return HasAll(features_, f);
}

void ResearchManager::RebuildFeatures() const {
    const GameManager* hub = GameManager::I();
    features_ = TechFeature::None;
    featuresFrom_ = 0;
    if (hub) {
        for (const std::string& id : hub->Save().techs)
            if (const TechDefinition* t = hub->Config().GetTech(id)) features_ = features_ | t->features;
        // Counts all ids, including those that gave no tech. Otherwise the comparison in Has would
        // differ on each call and rebuild each time.
        featuresFrom_ = hub->Save().techs.size();
    }
    featuresDirty_ = false;
}

bool ResearchManager::BuildingAvailable(const BuildingDefinition* def) const {
    if (!def) return false;
    return !def->requiredTech || IsResearched(def->requiredTech);
}

// --- Actions ---------------------------------------------------------------------------

bool ResearchManager::TryStart(const TechDefinition* t) {
    // This also covers a null tech and a missing hub, which is why both are used unchecked below.
    if (BlockReason(t)) return false;
    GameManager* hub = GameManager::I();
    SaveData& save = hub->Save();
    // Resources first, then items; a failed item spend gives the
    // resources back so a refusal costs nothing.
    if (!hub->Bank().TrySpend(t->resources)) return false;
    if (!hub->Inventory().TrySpend(t->items)) {
        hub->Bank().Add(t->resources);
        return false;
    }
    // The id and the points are written only once both spends have succeeded, so a refusal leaves
    // them untouched.
    save.researching = t->id;
    // The slack allowed in BlockReason can leave the balance slightly below zero here, which
    // Points reports as 0.
    save.tech -= t->techCost;

    const IHubRelics* relics = hub->RelicLink();
    const float speed = relics ? relics->Bonus(RelicStat::WorkerSpeed) : 0.0f;
    // Only half of the bonus counts: 0.2 shortens 60 seconds to 54.
    float duration = t->researchSeconds * (1.0f - 0.5f * speed);
    // A bonus of 2 or more would give zero or a negative time, so the duration is held at one
    // second or longer.
    if (!std::isfinite(duration) || duration < 1.0f) duration = 1.0f;
    save.researchEndUnix = engine::Time::WallClock() + engine::SecondsToInt64(duration + kWholeSecondSlack);

    GameEvents::RaiseTechChanged();
    hub->SaveNow();
    return true;
}

// Only moves the end time to now; the next Update then completes the research by the usual path,
// with its banner, events and save.
void ResearchManager::FinishNow() {
    GameManager* hub = GameManager::I();
    if (!hub || !Current()) return;
    hub->Save().researchEndUnix = engine::Time::WallClock();
}

// Does not clear a running research, play a sound, show a banner, raise Completed or save.
void ResearchManager::Grant(const TechDefinition* t) {
    GameManager* hub = GameManager::I();
    if (!hub || !t || IsResearched(t)) return;
    AddResearched(t->id);
    GameEvents::RaiseTechChanged();
    if (RaftGrid* raft = hub->Raft()) raft->RefreshStructure();
}

// A tech granted while its own research runs arrives here twice, and the check keeps it from being
// listed twice.
void ResearchManager::AddResearched(const std::string& id) {
    std::vector<std::string>& techs = GameManager::I()->Save().techs;
    if (!Contains(techs, id)) techs.push_back(id);
    featuresDirty_ = true;
}

// --- Every frame -------------------------------------------------------------------------

void ResearchManager::Update() {
    GameManager* hub = GameManager::I();
    if (!hub || !hub->Started()) return;
    const TechDefinition* t = Current();
    if (t && engine::Time::WallClock() >= hub->Save().researchEndUnix) Complete(t);
}

// The save is changed before the events go out, so listeners already see the tech as finished and
// the research slot as free. Saving comes last so that changes listeners make to the save are
// stored too.
void ResearchManager::Complete(const TechDefinition* t) {
    GameManager* hub = GameManager::I();
    hub->Save().researching.clear();
    AddResearched(t->id);

    if (AudioManager* audio = hub->Audio()) {
        const SoundLibrary& sounds = hub->Sounds();
        audio->Play(SoundLibrary::Or(sounds.researchDone, sounds.upgrade), 1.0f, 0.05f);
    }
    if (IHubUI* ui = hub->UILink())
        ui->ShowBanner(kDoneTitle, t->displayName + "\n<size=70%>" + t->unlockText + "</size>", BannerStyle::LevelUp);

    GameEvents::RaiseTechChanged();
    Completed.Invoke(t);
    // Storeys and similar structure rules that the tech unlocks apply at once.
    if (RaftGrid* raft = hub->Raft()) raft->RefreshStructure();
    hub->SaveNow();
}

}  // namespace game
