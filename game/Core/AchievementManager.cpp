/*
 * Turns play statistics into achievements, toasts and paid rewards. Init copies the catalogue,
 * restores the saved progress and subscribes to game events and the bank; gains are ignored until
 * it has set started_. Some events raise counters held here, while others only bring the next
 * check closer, because Value reads their figures from the save or from live managers. Update runs
 * the timed Check, which records reached goals and queues toasts, and Claim or ClaimAll pays
 * afterwards. Counters, reached ids and claimed ids are each held twice, here and in the save, and
 * both copies have to change together.
 */
#include "Core/AchievementManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "Ads/AdText.h"
#include "Audio/AudioManager.h"
#include "Audio/SoundLibrary.h"
#include "Buildings/Building.h"
#include "Core/GameEvents.h"
#include "Core/GameManager.h"
#include "Core/IHubRaft.h"
#include "Core/IHubUI.h"
#include "Core/Inventory.h"
#include "Core/NumberFormat.h"
#include "Core/ResearchManager.h"
#include "Core/ResourceBank.h"
#include "Data/BuildingDefinition.h"
#include "Data/FishDefinition.h"
#include "Data/ItemDefinition.h"
#include "Data/QualityInfo.h"
#include "Data/RodDefinition.h"
#include "Raft/RaftGrid.h"
#include "Survivors/SurvivorManager.h"
#include "engine/core/Format.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace game {

namespace {

int Index(AchStat stat) { return static_cast<int>(stat); }

// The enum value serves directly as an index into counters_, and Counter does no check of its own,
// so outside values have to be turned away before it.
bool ValidStat(AchStat stat) { return Index(stat) >= 0 && Index(stat) < kAchStatCount; }

template <class T>
double Count(const std::vector<T>& list) {
    return static_cast<double>(list.size());
}

// itemCount × mul, rounded half to even.
int ScaledCount(int count, float mul) {
    // 5 × 0.5 = 2.5 becomes 2, and 3 × 0.5 = 1.5 also becomes 2. The clamp comes before the cast
    // because converting a double beyond the int range is undefined; a product that is not finite
    // gives 0.
    const double n = std::nearbyint(static_cast<double>(count) * static_cast<double>(mul));
    return std::isfinite(n) ? static_cast<int>(std::clamp(n, 0.0, 1e9)) : 0;
}

// Six hex digits of a colour, each channel × 255 rounded.
std::string HexOf(ItemQuality q) {
    const glm::vec4 c = QualityInfo::Color(q);
    // In double precision: 0.9f × 255 is 229.49999…, which single
    // precision would round up to 229.5.
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp<double>(v, 0, 1) * 255.0)); };
    // Six digits and the terminator need seven bytes. The clamp in channel keeps each value within
    // 0 to 255, so none prints more than two digits.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b));
    return buffer;
}

}  // namespace

// --- Set-up -----------------------------------------------------------------------

void AchievementManager::Init() {
    GameManager* hub = GameManager::I();
    // Init takes effect once. A second run would subscribe again and count each event twice.
    if (started_ || !hub) return;
    SaveData& save = hub->Save();

    // 1. The catalogue, with its texts in the wording of this build.
    catalog_ = hub->Config().achievements.list;
    // The texts are changed in this copy, not in the config. The copy must not be resized or
    // replaced while toasts wait, because toasts_ holds pointers into it.
    for (AchievementDef& a : catalog_) {
        a.name = AdText::Fix(a.name);
        a.description = AdText::Fix(a.description);
    }

    // 2. Saved counters and sets. A broken counter (negative or not a
    //    number) starts again from 0 rather than poisoning every check; the
    //    save gets the repaired list, padded to every statistic.
    const size_t n = std::min<size_t>(save.achStats.size(), kAchStatCount);
    // A shorter saved list fills only the first counters, and a longer one is read no further than
    // kAchStatCount, so counters_ is not overrun.
    for (size_t i = 0; i < n; ++i) {
        const double v = save.achStats[i];
        counters_[i] = std::isfinite(v) && v > 0 ? v : 0.0;
    }
    for (int i = 0; i < kAchStatCount; ++i) StoreCounter(i);
    // These sets mirror the save's lists for quick lookup. A new id has to go into both: missing
    // from the save, a claimed reward could be paid again after a reload.
    done_.insert(save.achDone.begin(), save.achDone.end());
    claimed_.insert(save.achClaimed.begin(), save.achClaimed.end());

    // 3. Events. The hub drops these subscribers at the next scene start;
    //    the weak handle keeps a late raise from reaching a destroyed manager.
    engine::Weak<AchievementManager> self(this);
    auto hurry = [self] {
        if (AchievementManager* m = self.Get()) m->Hurry();
    };
    GameEvents::SurvivorRescued.Add([self] {
        if (AchievementManager* m = self.Get()) m->Add(AchStat::SurvivorsRescued, 1);
    });
    GameEvents::UpgradeBought.Add([self] {
        if (AchievementManager* m = self.Get()) m->Add(AchStat::UpgradesBought, 1);
    });
    GameEvents::BuildingPlaced.Add([self](const BuildingDefinition* def) {
        if (AchievementManager* m = self.Get()) m->OnBuilt(def);
    });
    GameEvents::FishCaught.Add([self](const FishDefinition* fish, float weight) {
        if (AchievementManager* m = self.Get()) m->OnFish(fish, weight);
    });
    // The events from here on raise no counter. Value reads figures such as items caught, tiles
    // and kills from the save or the raft, so it is enough to bring the check forward.
    GameEvents::ItemCaught.Add([hurry](const FloatingItemDefinition*) { hurry(); });
    GameEvents::TileAdded.Add(hurry);
    GameEvents::EnemyKilled.Add([hurry](Enemy*) { hurry(); });
    GameEvents::LevelUp.Add([hurry](int) { hurry(); });
    GameEvents::RelicFound.Add([hurry](const RelicDefinition*) { hurry(); });
    GameEvents::DiveFinished.Add(hurry);
    GameEvents::TechChanged.Add(hurry);
    GameEvents::ExpeditionReturned.Add([hurry](const ExpeditionRegion*) { hurry(); });
    bank_ = &hub->Bank();
    // The handler id is kept so that OnDestroy can take this subscription off the bank by hand.
    bankHandler_ = bank_->Changed.Add([self](ResourceType t, double change) {
        if (AchievementManager* m = self.Get()) m->OnBank(t, change);
    });

    // 4.
    started_ = true;
    // Runs after both sets are loaded, so rewards reached in an earlier session but not yet
    // claimed are counted at once.
    Recount();
}

void AchievementManager::AddToastHold(std::function<bool()> hold) {
    if (hold) toastHolds_.push_back(std::move(hold));
}

void AchievementManager::OnDestroy() {
    GameManager* hub = GameManager::I();
    // The stored pointer is compared with the hub's present bank before it is used, because the
    // bank it names may be gone by now.
    if (bank_ && hub && &hub->Bank() == bank_) bank_->Changed.Remove(bankHandler_);
    bank_ = nullptr;
}

// --- Catalogue and progress -------------------------------------------------------------

int AchievementManager::DoneCount() const {
    // Counts over the catalogue instead of taking the size of done_, since the save may hold ids
    // the catalogue does not have.
    return static_cast<int>(
        std::count_if(catalog_.begin(), catalog_.end(), [this](const AchievementDef& a) { return done_.count(a.id); }));
}

bool AchievementManager::IsDone(const AchievementDef* a) const { return a && done_.count(a->id) > 0; }

bool AchievementManager::IsClaimed(const AchievementDef* a) const { return a && claimed_.count(a->id) > 0; }

float AchievementManager::Progress01(const AchievementDef* a) const {
    if (!a) return 0;
    // A reached goal stays full even if its figure drops later, as a live one like the tile count
    // can.
    if (IsDone(a)) return 1;
    // 5 of 20 gives 0.25. A target of zero or less is treated as a tiny positive one, which avoids
    // dividing by zero and shows a full bar for any noticeable value.
    const double p = Value(a->stat) / std::max(0.000000001, a->target);
    return std::isfinite(p) ? static_cast<float>(std::clamp(p, 0.0, 1.0)) : 0.0f;
}

// Claimable means reached and not yet claimed. It has to run again after each change to either
// set, or claimableCount_ goes stale.
void AchievementManager::Recount() {
    claimableCount_ = static_cast<int>(std::count_if(catalog_.begin(), catalog_.end(), [this](const AchievementDef& a) {
        return done_.count(a.id) && !claimed_.count(a.id);
    }));
}

// --- Statistics --------------------------------------------------------------------------

void AchievementManager::Add(AchStat stat, double amount) {
    // While a reward is being paid, granting_ blocks counting here. Zero, negative and non-finite
    // amounts are refused too, so a counter can only rise.
    if (!started_ || granting_ || !ValidStat(stat) || !std::isfinite(amount) || amount <= 0) return;
    counters_[Index(stat)] += amount;
    StoreCounter(Index(stat));
    Hurry();
}

// Taking the smaller value can shorten the wait but not lengthen it, so a steady run of events
// cannot keep pushing the check back.
void AchievementManager::Hurry() { checkTimer_ = std::min(checkTimer_, kHurrySeconds); }

double AchievementManager::Counter(AchStat stat) const { return counters_[Index(stat)]; }

void AchievementManager::StoreCounter(int index) {
    GameManager* hub = GameManager::I();
    if (!hub) return;
    std::vector<double>& stats = hub->Save().achStats;
    // The list is grown before it is indexed and is not cut, so extra entries at its end survive.
    if (stats.size() < static_cast<size_t>(kAchStatCount)) stats.resize(kAchStatCount, 0.0);
    stats[index] = counters_[index];
}

// Statistics with their own case are mostly read from their owner at the moment of the call, and
// the rest fall through to the counters. Without a hub the raw counter is returned for all of
// them.
double AchievementManager::Value(AchStat stat) const {
    if (!ValidStat(stat)) return 0;
    const GameManager* hub = GameManager::I();
    if (!hub) return Counter(stat);
    const SaveData& s = hub->Save();
    const RaftGrid* raft = hub->Raft();
    switch (stat) {
        case AchStat::ItemsCaught: return s.itemsCaught;
        case AchStat::Tiles: return hub->RaftLink() ? hub->RaftLink()->TileCount() : 0;
        case AchStat::RaftLevel: return hub->RaftLevelIndex();
        case AchStat::StoryChapters: return Count(s.storySeen);
        // This counter is kept in seconds, whatever its name says: 90 gives 1.5 minutes.
        case AchStat::PlayMinutes: return Counter(stat) / 60.0;
        case AchStat::UpgradeLevels: return std::accumulate(s.upgradeLevels.begin(), s.upgradeLevels.end(), 0.0);
        case AchStat::AdsWatched: return s.adsWatched;
        case AchStat::DistinctBuildings: return Count(s.achBuilt);
        case AchStat::MaxBuildingLevel: {
            int best = 0;
            if (raft)
                for (const Building* b : raft->Buildings())
                    if (b) best = std::max(best, b->Level());
            return best;
        }
        case AchStat::FloorTiles: return raft ? raft->FloorCount() : 0;
        case AchStat::TowerHeight: return raft ? raft->TowerHeight() : 0;
        case AchStat::Habitability: {
            const SurvivorManager* survivors = hub->Survivors();
            // Habitability counts as 0 until the colony is unlocked, so its goals cannot be
            // reached before then.
            return survivors && survivors->ColonyUnlocked() ? survivors->Habitability() : 0;
        }
        case AchStat::Population: return hub->Survivors() ? hub->Survivors()->Count() : 0;
        case AchStat::SharksKilled: return s.sharksKilled;
        case AchStat::PiratesKilled: return s.piratesKilled;
        case AchStat::Dives: return s.dives;
        case AchStat::RelicsFound: return s.relicsFound;
        case AchStat::RelicsOwned: return Count(s.relics);
        case AchStat::Expeditions: return s.expeditionsDone;
        case AchStat::RegionsVisited: return Count(s.regionsVisited);
        case AchStat::FishCaught: return s.fishCaught;
        case AchStat::Codex: return Count(s.fishRecords);
        case AchStat::RodsOwned: return Count(s.rods);
        case AchStat::Techs: return Count(s.techs);
        default: return Counter(stat);
    }
}

void AchievementManager::OnBuilt(const BuildingDefinition* def) {
    GameManager* hub = GameManager::I();
    if (!def || !hub) return;
    Add(AchStat::BuildingsPlaced, 1);
    if (def->kind == BuildingKind::Wall) Add(AchStat::WallsBuilt, 1);
    std::vector<std::string>& built = hub->Save().achBuilt;
    // Each id is stored once because DistinctBuildings is the length of this list: placing the
    // same building three times adds one entry here but 3 to BuildingsPlaced.
    if (std::find(built.begin(), built.end(), def->id) == built.end()) built.push_back(def->id);
}

void AchievementManager::OnFish(const FishDefinition* fish, float weight) {
    GameManager* hub = GameManager::I();
    if (!fish || !hub) return;
    // The tests overlap and rely on quality values rising with rarity: a legendary fish counts as
    // rare, epic and legendary, a rare one only as rare.
    if (fish->quality >= ItemQuality::Rare) Add(AchStat::FishRare, 1);
    if (fish->quality >= ItemQuality::Epic) Add(AchStat::FishEpic, 1);
    if (fish->quality == ItemQuality::Legendary) Add(AchStat::FishLegend, 1);
    const int heaviest = Index(AchStat::HeaviestFish);
    // This is a record, not a sum, so it cannot go through Add and repeats the checks it needs. A
    // weight of 4 after one of 6 changes nothing.
    if (started_ && std::isfinite(weight) && weight > counters_[heaviest]) {
        counters_[heaviest] = weight;
        StoreCounter(heaviest);
    }
    const float t = hub->Save().timeOfDay;
    // Night wraps around the end of the day: 0.85 and 0.1 are both night, 0.25 is dawn, and 0.5
    // counts for neither.
    if (t < 0.2f || t >= 0.8f) Add(AchStat::NightFish, 1);
    else if (t < 0.3f) Add(AchStat::DawnFish, 1);
    // Needed even when no Add ran above, because the weight record does not bring the check
    // forward by itself.
    Hurry();
}

void AchievementManager::OnBank(ResourceType resource, double change) {
    // Written as a negated test so that NaN is turned away along with spending. Only gains count,
    // so using resources up does not lower a collected total.
    if (!(change > 0) || granting_) return;
    AchStat stat = AchStat::GoldEarned;
    switch (resource) {
        case ResourceType::Wood: stat = AchStat::WoodCollected; break;
        case ResourceType::Scrap: stat = AchStat::ScrapCollected; break;
        case ResourceType::Food: stat = AchStat::FoodCollected; break;
        case ResourceType::Gold: stat = AchStat::GoldEarned; break;
        default: return;
    }
    // Bank gains come constantly from production; they do not hurry a check.
    if (!started_ || !std::isfinite(change)) return;
    counters_[Index(stat)] += change;
    StoreCounter(Index(stat));
}

// --- Every frame ---------------------------------------------------------------------------

void AchievementManager::Update() {
    GameManager* hub = GameManager::I();
    if (!started_ || !hub || !hub->Started()) return;
    // Unscaled time keeps play time, checks and toasts running while the game is slowed or paused
    // by its time scale.
    const float dt = engine::Time::UnscaledDeltaTime();

    // 1. Play time, in whole-second batches.
    playSeconds_ += dt;
    // The whole sum is added, fraction included, so resetting to 0 loses nothing: 1.016 s goes in
    // as 1.016. Batching spares a write to the save data on each frame.
    if (playSeconds_ >= 1) {
        const int minutes = Index(AchStat::PlayMinutes);
        counters_[minutes] += playSeconds_;
        playSeconds_ = 0;
        StoreCounter(minutes);
    }
    // 2. The batched check; the first one runs on the first gameplay frame.
    checkTimer_ -= dt;
    if (checkTimer_ <= 0) {
        // Reloaded before the check, so a Hurry raised by a subscriber during Check still shortens
        // the new wait.
        checkTimer_ = checkInterval;
        Check();
    }
    // 3. One toast at a time, spaced out; they wait while a hold is active.
    toastTimer_ = std::max(0.0f, toastTimer_ - dt);
    // The countdown also runs during a hold, so a waiting toast can appear on the first frame
    // after the hold ends.
    if (toastTimer_ <= 0 && !toasts_.empty() && !ToastsHeld()) {
        toastTimer_ = toastSpacing;
        ShowNextToast();
    }
}

bool AchievementManager::ToastsHeld() const {
    return std::any_of(toastHolds_.begin(), toastHolds_.end(), [](const std::function<bool()>& h) { return h(); });
}

void AchievementManager::ShowNextToast() {
    // The caller has to make sure that the queue is not empty and the hub exists, as Update does;
    // taking the front of an empty queue is undefined.
    const AchievementDef* a = toasts_.front();
    toasts_.pop_front();
    GameManager* hub = GameManager::I();
    // The toast lasts 0.2 s less than the spacing, which leaves a short gap before the next.
    // Without a UI it is still taken off the queue.
    if (IHubUI* ui = hub->UILink())
        ui->ShowToast(kReachedToastOpen + a->name + kReachedToastClose, toastSpacing - 0.2f);
    if (AudioManager* audio = hub->Audio()) audio->Play(hub->Sounds().upgrade, 0.7f, 0.05f);
}

void AchievementManager::Check() {
    GameManager* hub = GameManager::I();
    if (!hub || catalog_.empty()) return;
    SaveData& save = hub->Save();
    int reached = 0;
    for (const AchievementDef& a : catalog_) {
        if (done_.count(a.id)) continue;
        // The slack lets a total that rounding left a hair below its target still count as
        // reached.
        if (Value(a.stat) + kReachSlack < a.target) continue;
        done_.insert(a.id);
        if (std::find(save.achDone.begin(), save.achDone.end(), a.id) == save.achDone.end())
            save.achDone.push_back(a.id);
        ++reached;
        if (!silentFirstCheck_) toasts_.push_back(&a);
    }
    // While silentFirstCheck_ is set, goals that are already met share one summary: twelve of them
    // give one toast instead of a queue of twelve.
    if (silentFirstCheck_ && reached > 0)
        if (IHubUI* ui = hub->UILink()) ui->ShowToast(engine::Format(kSummaryToast, reached), kSummaryToastSeconds);
    // Cleared even when nothing was reached, so goals met from the next check on get their own
    // toasts.
    silentFirstCheck_ = false;
    if (reached > 0) {
        // Recounted before Changed is raised, so its subscribers see the new claimable count.
        Recount();
        Changed.Invoke();
    }
    // The full list, padded to every statistic (entries of a newer build
    // beyond it are kept).
    if (save.achStats.size() < static_cast<size_t>(kAchStatCount)) save.achStats.resize(kAchStatCount, 0.0);
    std::copy(counters_.begin(), counters_.end(), save.achStats.begin());
}

// --- Rewards ---------------------------------------------------------------------------------

const ItemDefinition* AchievementManager::Item(const AchievementDef* a) const {
    const GameManager* hub = GameManager::I();
    if (!a || !hub || a->reward.itemId.empty()) return nullptr;
    return hub->Config().GetAnyItem(a->reward.itemId);
}

std::string AchievementManager::RewardText(const AchievementDef* a, float mul) const {
    if (!a) return {};
    std::vector<std::string> parts;
    const AchievementReward& r = a->reward;
    if (!r.resources.IsZero()) {
        // The text can come out empty; skipping it then avoids a stray separator in the joined
        // line.
        std::string cost = NumberFormat::CostText(r.resources.Scaled(mul));
        if (!cost.empty()) parts.push_back(std::move(cost));
    }
    if (r.tech > 0) parts.push_back("<sprite name=\"tech\">" + NumberFormat::Short(r.tech * mul));
    // The count shown below uses the same rounding as Grant, so the text matches the number that
    // is asked for there.
    const ItemDefinition* item = Item(a);
    if (item && r.itemCount > 0)
        parts.push_back(engine::Format("<color=#{0}>{1}</color>×{2}", HexOf(item->quality), item->displayName,
                                       ScaledCount(r.itemCount, mul)));
    std::string text;
    for (const std::string& p : parts) {
        if (!text.empty()) text += "  ";
        text += p;
    }
    return text;
}

bool AchievementManager::Claim(const AchievementDef* a, float mul) {
    GameManager* hub = GameManager::I();
    // A negative or broken multiplier would withdraw from the bank instead
    // of paying; such a claim is refused and the reward stays claimable.
    if (!hub || !a || !IsDone(a) || IsClaimed(a) || !std::isfinite(mul) || mul <= 0) return false;
    // Marked before paying: a handler that runs during the grant and claims again finds the reward
    // already taken. The save comes last, so the mark and the payment are written together.
    MarkClaimed(*a);
    Grant(*a, mul);
    Recount();
    Changed.Invoke();
    hub->SaveNow();
    return true;
}

int AchievementManager::ClaimAll() {
    GameManager* hub = GameManager::I();
    if (!hub) return 0;
    int claimed = 0;
    for (const AchievementDef& a : catalog_) {
        if (!IsDone(&a) || IsClaimed(&a)) continue;
        // The same order as in Claim, at the plain multiplier 1. Recounting, notifying and saving
        // wait until the loop is over and happen once for the whole batch.
        MarkClaimed(a);
        Grant(a, 1);
        ++claimed;
    }
    if (claimed > 0) {
        Recount();
        Changed.Invoke();
        hub->SaveNow();
    }
    return claimed;
}

void AchievementManager::MarkClaimed(const AchievementDef& a) {
    claimed_.insert(a.id);
    // The hub is used without a check here, because Claim and ClaimAll have both tested it.
    std::vector<std::string>& saved = GameManager::I()->Save().achClaimed;
    if (std::find(saved.begin(), saved.end(), a.id) == saved.end()) saved.push_back(a.id);
}

void AchievementManager::Grant(const AchievementDef& a, float mul) {
    GameManager* hub = GameManager::I();
    const AchievementReward& r = a.reward;
    // Resources and points paid here never count as collected or earned.
    granting_ = true;
    if (!r.resources.IsZero()) hub->Bank().Add(r.resources.Scaled(mul));
    if (r.tech > 0) {
        const double points = r.tech * mul;
        if (ResearchManager* research = hub->Research()) {
            research->AddPoints(points);
        } else {
            // Without the research manager the points still reach the save.
            hub->Save().tech += points;
            GameEvents::RaiseTechChanged();
        }
    }
    // The flag covers resources and points only; the items below are handed out with counting
    // switched on again.
    granting_ = false;

    const ItemDefinition* item = Item(&a);
    if (!item || r.itemCount <= 0) return;
    const int n = ScaledCount(r.itemCount, mul);
    // A small multiplier can round the count away: 1 × 0.5 becomes 0, and no item is given.
    if (n <= 0) return;
    if (const auto* rod = dynamic_cast<const RodDefinition*>(item)) {
        // A rod is owned once; further copies add nothing.
        for (int i = 0; i < n; ++i) hub->Inventory().AddRod(rod);
    } else {
        hub->Inventory().Add(item, n, true);
    }
}

}  // namespace game
