/*
 * Runs a fishing session as a state machine: a seat is chosen on the raft, then the player
 * charges, casts, waits, strikes, fights and lands a fish. Update() gives the frame to the seat
 * choice or to StepSeated(), which reads input, moves the clock, runs the current state's step and
 * poses camera, rod and line. The steps share distance_ and lateral_, which place the lure
 * relative to the seat, and hooked_ with hookedWeight_, which carry the fish from bite to result.
 * SitAt() pauses the spawner and enemies and takes over view and music; Exit() undoes this, so the
 * two must stay matched.
 */
#include "Fishing/FishingController.h"

#include <algorithm>
#include <cmath>

#include "Audio/AudioManager.h"
#include "Audio/SoundLibrary.h"
#include "Build/BuildController.h"
#include "Build/BuildLinks.h"
#include "Floating/SeaLinks.h"
#include "UI/ModeBar.h"
#include "UI/UILinks.h"
#include "Combat/EnemyDirector.h"
#include "Core/CameraController.h"
#include "Core/GameEvents.h"
#include "Core/GameManager.h"
#include "Core/Inventory.h"
#include "Core/LightingController.h"
#include "Core/ResearchManager.h"
#include "Data/BaitDefinition.h"
#include "Data/FishDefinition.h"
#include "Data/RodDefinition.h"
#include "FX/FXManager.h"
#include "Fishing/FishModels.h"
#include "Fishing/RodModels.h"
#include "Floating/FloatingSpawner.h"
#include "Ocean/OceanWaves.h"
#include "Raft/GhostTile.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftTile.h"
#include "UI/UIManager.h"
#include "Util/PrefabPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace game {

namespace {

constexpr glm::vec3 kUp(0, 1, 0);
constexpr float kPi = 3.14159265358979f;

GameManager* Hub() { return GameManager::I(); }

// Null without a GameManager, so effects are skipped rather than required.
FXManager* Fx() {
    GameManager* gm = Hub();
    return gm ? gm->FX() : nullptr;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Lands exactly on the target once the step covers the gap, so a value never overshoots or
// jitters: from 0.9 towards 0 with step 0.5 it gives 0.4, then 0.
float MoveTowards(float v, float target, float step) {
    if (std::fabs(target - v) <= step) return target;
    return v + (target > v ? step : -step);
}

// Plays `clip`, or `fallback` when the library has no clip.
void PlaySound(const engine::AudioClipPtr& clip, const engine::AudioClipPtr& fallback, float volume, float pitch) {
    GameManager* gm = Hub();
    AudioManager* audio = gm ? gm->Audio() : nullptr;
    if (!audio) return;
    // Both clips may be null, in which case nothing plays.
    const engine::AudioClipPtr& c = clip ? clip : fallback;
    if (c) audio->Play(c, volume, pitch);
}

// Null when there is no audio manager, so one test by the caller covers both the library and
// gm->Audio().
const SoundLibrary* Sounds() {
    GameManager* gm = Hub();
    return gm && gm->Audio() ? &gm->Sounds() : nullptr;
}

void StopLoopSound() {
    GameManager* gm = Hub();
    if (gm && gm->Audio()) gm->Audio()->StopLoop();
}

void Shake(float amount, float duration) {
    GameManager* gm = Hub();
    if (gm && gm->Cam()) gm->Cam()->Shake(amount, duration);
}

// The clamp keeps the result inside the five quality weights even for an out-of-range authored
// value; a null fish counts as quality 0.
int QualityIndex(const FishDefinition* f) { return f ? std::clamp(static_cast<int>(f->quality), 0, 4) : 0; }

// Null without a loaded save or an equipped rod. Callers then use neutral values, such as a
// multiplier of 1, so fishing still works.
const RodDefinition* Rod() {
    GameManager* gm = Hub();
    return gm && gm->HasSave() ? gm->Inventory().EquippedRod() : nullptr;
}

const BaitDefinition* Bait() {
    GameManager* gm = Hub();
    return gm && gm->HasSave() ? gm->Inventory().EquippedBait() : nullptr;
}

}  // namespace

// --- Read-only values ----------------------------------------------------------

float FishingController::FishStamina01() const {
    // A maximum of zero, as before the first fight, reads as an exhausted fish instead of dividing
    // by zero.
    return fishMaxStamina_ > 0 ? Clamp01(fishStamina_ / fishMaxStamina_) : 0.0f;
}

float FishingController::StrikeWindow01() const {
    return strikeWindow_ > 0 ? Clamp01(strikeTimer_ / strikeWindow_) : 0.0f;
}

bool FishingController::Unlocked() const {
    GameManager* gm = Hub();
    return gm && gm->RaftLevelIndex() >= gm->Config().fishingUnlockLevel;
}

// --- Luck, price and timing ------------------------------------------------------

float FishingController::RodLevelMul() const {
    // Level 1 is the neutral 1.0 and each further level adds a tenth, so level 6 gives 1.5. The
    // same factor scales luck, price bonus, strike window, safe tension and reeling speed.
    GameManager* gm = Hub();
    const RodSave* rs = gm && gm->HasSave() ? gm->Inventory().EquippedRodSave() : nullptr;
    return rs ? 1.0f + 0.1f * static_cast<float>(rs->level - 1) : 1.0f;
}

// The day runs from 0 to 1 and the lower bound of a range belongs to it: 0.3 is already Day and
// 0.8 is already Night. Night wraps around midnight, covering 0.8 and up as well as everything
// below 0.2.
int FishingController::TimeBucket(float t) {
    if (t >= 0.2f && t < 0.3f) return static_cast<int>(DayTime::Dawn);
    if (t >= 0.3f && t < 0.7f) return static_cast<int>(DayTime::Day);
    if (t >= 0.7f && t < 0.8f) return static_cast<int>(DayTime::Dusk);
    return static_cast<int>(DayTime::Night);
}

// Adds up rod, bait and the timed boost. A level 3 rod with luck 0.5 gives 0.6; at night its
// nightLuck of 0.3 adds 0.36, and an active boost adds a flat 0.8, for 1.76 in total. The rod
// level does not scale bait or boost.
float FishingController::CurrentLuck() const {
    GameManager* gm = Hub();
    if (!gm || !gm->HasSave()) return 0;
    const int bucket = TimeBucket(gm->Save().timeOfDay);
    float luck = 0;
    if (const RodDefinition* rod = Rod()) {
        luck = rod->luck * RodLevelMul();
        if (bucket == static_cast<int>(DayTime::Dusk) || bucket == static_cast<int>(DayTime::Night))
            luck += rod->nightLuck * RodLevelMul();
    }
    // Bait used outside its favoured time still gives 40 percent of its luck.
    if (const BaitDefinition* bait = Bait())
        luck += Matches(bait->bonusTime, static_cast<DayTime>(bucket)) ? bait->luck : 0.4f * bait->luck;
    if (Lucky()) luck += 0.8f;
    return luck;
}

bool FishingController::Lucky() const {
    GameManager* gm = Hub();
    return gm && gm->HasSave() && engine::Time::WallClock() < gm->Save().luckyEndUnix;
}

float FishingController::LuckyRemaining() const {
    GameManager* gm = Hub();
    if (!gm || !gm->HasSave()) return 0;
    // The subtraction and the clamp are done in 64-bit integers, because a float cannot hold a
    // present-day Unix time to the second. An expired boost reads as 0.
    return static_cast<float>(std::max<int64_t>(0, gm->Save().luckyEndUnix - engine::Time::WallClock()));
}

// The research bonus is added after the rod's share, so rod level does not scale it.
float FishingController::PriceBonus() const {
    float bonus = 0;
    if (const RodDefinition* rod = Rod()) bonus = rod->priceBonus * RodLevelMul();
    GameManager* gm = Hub();
    if (gm && gm->Research() && gm->Research()->Has(TechFeature::FishAppraisal)) bonus += 0.25f;
    return bonus;
}

// Luck raises a weight in step with its quality. With luck 1, quality 4 is multiplied by 3.2 and
// quality 1 by 1.55, while quality 0 is divided by 1.35. The results are relative weights and need
// not add up to 1; RollFish() sums them.
std::vector<float> FishingController::QualityWeights(float luck) const {
    GameManager* gm = Hub();
    std::vector<float> w(5, 0.0f);
    const std::vector<float>* base = gm ? &gm->Config().fishQualityWeights : nullptr;
    for (int i = 0; i < 5; ++i) {
        // Authored content may list fewer than five weights; the missing
        // qualities simply never roll.
        const float b = base && i < static_cast<int>(base->size()) ? std::max(0.0f, (*base)[i]) : 0.0f;
        w[i] = b * (1.0f + luck * static_cast<float>(i) * 0.55f);
    }
    // The loop leaves quality 0 unchanged, since its index is 0, so luck thins out the commonest
    // tier here. The floor of 0.01 prevents a division by zero or a negative weight when luck is
    // strongly negative.
    w[0] /= std::max(0.01f, 1.0f + 0.35f * luck);
    return w;
}

// Rolls a quality first and then a fish of that quality, so the number of species in a tier does
// not change how often the tier comes up. Returns null, with weight 0, when the catalogue has no
// usable fish.
const FishDefinition* FishingController::RollFish(float& weight) const {
    weight = 0;
    GameManager* gm = Hub();
    if (!gm) return nullptr;
    const auto& catalogue = gm->Config().fish;
    if (catalogue.empty()) return nullptr;
    const float luck = CurrentLuck();
    const DayTime bucket = static_cast<DayTime>(TimeBucket(gm->HasSave() ? gm->Save().timeOfDay : 0.5f));

    const std::vector<float> w = QualityWeights(luck);
    float sum = 0;
    for (float x : w) sum += x;
    // Walks the weights until the roll is used up. With weights 70, 20 and 10, a random 0.75 gives
    // 75; taking off 70 leaves 5, taking off 20 goes below zero, so quality 1 wins.
    float r = engine::Random::Value() * sum;
    // Stays 0 if rounding leaves a tiny remainder after the last weight.
    int quality = 0;
    for (int i = 0; i < 5; ++i) {
        r -= w[i];
        if (r <= 0) {
            quality = i;
            break;
        }
    }

    // Three pools from strict to loose: right quality and time of day, right quality, any fish.
    // The first that is not empty is used, so a gap in the catalogue for some hour or quality
    // still yields a fish.
    std::vector<const FishDefinition*> timed, ofQuality, all;
    for (const auto& f : catalogue) {
        if (!f) continue;
        all.push_back(f.get());
        if (static_cast<int>(f->quality) != quality) continue;
        ofQuality.push_back(f.get());
        if (Matches(f->activeTime, bucket)) timed.push_back(f.get());
    }
    const std::vector<const FishDefinition*>& pool = !timed.empty() ? timed : !ofQuality.empty() ? ofQuality : all;
    if (pool.empty()) return nullptr;
    const FishDefinition* fish = pool[engine::Random::Range(0, static_cast<int>(pool.size()))];
    // The exponent favours light fish: a random 0.5 becomes about 0.33, so a species from 2 to 12
    // typically weighs near 5.3 instead of 7.
    const float u = Clamp01(std::pow(Clamp01(engine::Random::Value()), 1.6f));
    weight = fish->minWeight + (fish->maxWeight - fish->minWeight) * u;
    return fish;
}

// --- Seat choice ------------------------------------------------------------------

void FishingController::BeginChoosing() {
    // Unlocked() is false without a GameManager, which is why gm is used unchecked below.
    if (current_ != State::Off || !Unlocked()) return;
    GameManager* gm = Hub();
    // A catch from the last seat that the player never kept or sold is
    // kept for them before a new session can replace it.
    if (CatchPending()) StoreCatch(false, 1);
    if (gm->Build()) gm->Build()->Exit(true);
    RaftGrid* raft = gm->Raft();
    std::vector<RaftTile*> spots = raft ? raft->FishingSpots() : std::vector<RaftTile*>{};
    if (spots.empty()) {
        if (gm->UI()) gm->UI()->ShowToast(kNoSeatToast, 2.5f);
        if (const SoundLibrary* s = Sounds()) PlaySound(s->error, nullptr, 1, 0.05f);
        return;
    }
    // Seats are taken on layer 0, so a view of an upper storey is dropped before the markers
    // appear.
    if (raft->ViewLayer() > 0) raft->SetViewLayer(-1);
    current_ = State::Choosing;
    engine::Transform* root = raft->Root();
    for (RaftTile* t : spots) {
        if (!t) continue;
        const glm::ivec2 cell = t->Coord();
        // A repeated cell is skipped, so seatCells_, ghosts_ and the indices in ghostAt_ stay in
        // step.
        if (ghostAt_.Contains(cell)) continue;
        const glm::vec3 local = RaftGrid::CoordToLocal(cell) + glm::vec3(0, 0.35f, 0);
        // Stays empty without a prefab. It is still stored below, because the cell can be chosen
        // even when no marker is drawn on it.
        engine::Weak<engine::GameObject> marker;
        if (ghostPrefab) {
            const glm::vec3 world = root ? root->TransformPoint(local) : local;
            if (engine::GameObject* go = PrefabPool::Get(ghostPrefab, world, glm::quat(1, 0, 0, 0), root)) {
                // The pose is set again in the raft's own space, so the marker lies flat on its
                // cell however the raft is turned or tilted.
                go->transform().SetLocalPosition(local);
                go->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
                if (GhostTile* g = go->GetComponent<GhostTile>()) g->Show(true, true);
                marker.Reset(go);
            }
        }
        // The size before the push is the index the new cell is about to get, so this line must
        // come before the two pushes.
        ghostAt_.Add(cell, seatCells_.size());
        seatCells_.push_back(cell);
        ghosts_.push_back(marker);
    }
    if (gm->UI()) gm->UI()->ShowFishingChooser(true);
}

// Empties the three containers together, since ghostAt_ holds indices into the others. The weak
// references let a marker that was destroyed elsewhere be skipped. Calling it again does nothing.
void FishingController::ReleaseMarkers() {
    for (const auto& g : ghosts_)
        if (g.Get()) PrefabPool::Release(g);
    ghosts_.clear();
    seatCells_.clear();
    ghostAt_.Clear();
}

// The state falls back to Off only from Choosing, so a late call while seated cannot end the
// session.
void FishingController::CancelChoosing() {
    ReleaseMarkers();
    if (current_ == State::Choosing) current_ = State::Off;
    GameManager* gm = Hub();
    if (gm && gm->UI()) gm->UI()->ShowFishingChooser(false);
}

void FishingController::UpdateChoosing() {
    const int touches = engine::Input::TouchCount();
    // A touch counts only on the frame when the count rises from zero, so a finger held down does
    // not pick again. The old count is updated before any early return, or the next frame would
    // see a false start.
    const bool touchBegan = touches > 0 && lastTouchCount_ == 0;
    lastTouchCount_ = touches;
    glm::vec2 screen(0.0f);
    if (engine::Input::GetMouseButtonDown(engine::MouseButton::Left))
        screen = engine::Input::PointerPosition();
    else if (touchBegan)
        screen = engine::Input::TouchPosition(0);
    else
        return;
    // A press on the interface, such as the cancel button, must not also pick the tile behind it.
    if (UIManager::IsPointerOverUI(screen)) return;
    GameManager* gm = Hub();
    RaftGrid* raft = gm ? gm->Raft() : nullptr;
    CameraController* cam = gm ? gm->Cam() : nullptr;
    if (!raft || !cam || !cam->Cam()) return;
    RaftTile* tile = nullptr;
    if (!raft->TryPickTile(cam->Cam()->ScreenPointToRay(screen), tile) || !tile) return;
    if (tile->Layer() == 0 && ghostAt_.Contains(tile->Coord())) SitAt(tile);
}

void FishingController::SitAt(RaftTile* tile) {
    // Only a seat offered by the current choice can be taken: anything else
    // (another storey, a tile with a building, a call while seated) would
    // put the player somewhere the rules never checked.
    if (current_ != State::Choosing || !tile || tile->Layer() != 0 || !ghostAt_.Contains(tile->Coord())) return;
    GameManager* gm = Hub();
    // Has to follow the check above, which relies on ghostAt_.
    ReleaseMarkers();
    if (gm->UI()) gm->UI()->ShowFishingChooser(false);
    seat_.Reset(tile);
    sessionCatches_ = 0;
    current_ = State::Ready;

    RaftGrid* raft = gm->Raft();
    const glm::ivec2 cell = tile->Coord();
    static const glm::ivec2 kDirs[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    // Faces the open water by summing the directions of the missing neighbours. A corner tile with
    // nothing at +x and +z gets (1, 0, 1), which normalises to the diagonal.
    glm::vec3 dir(0.0f);
    for (const glm::ivec2& d : kDirs)
        if (!raft || !raft->HasTile(cell + d)) dir += glm::vec3(d.x, 0, d.y);
    // The sum is zero for an enclosed tile, and also when open sides cancel, as on a one-tile-wide
    // strip. The seat then faces away from the raft's local origin, and a tile on the origin
    // itself takes -Z, so normalize() never gets a zero vector.
    if (glm::dot(dir, dir) < 0.01f) dir = RaftGrid::CoordToLocal(cell);
    if (glm::dot(dir, dir) < 0.01f) dir = glm::vec3(0, 0, -1);
    dir = glm::normalize(dir);
    engine::Transform* root = raft ? raft->Root() : nullptr;
    glm::vec3 world = root ? root->TransformDirection(dir) : dir;
    // Flattened so that a tilt of the raft at this moment does not aim the whole session into the
    // sky or the water.
    world.y = 0;
    outward_ = glm::dot(world, world) > 1e-6f ? glm::normalize(world) : glm::vec3(0, 0, -1);
    // With outward_ along +Z this is +X, so positive side values lie to the player's right.
    right_ = glm::normalize(glm::cross(kUp, outward_));
    seatPos_ = tile->transform().Position() + outward_ * 0.75f;

    // Floating items are cleared as well as paused, leaving the water empty while seated. Exit()
    // only lifts the pause.
    if (FloatingSpawner* sp = gm->Spawner()) {
        sp->SetPaused(true);
        sp->ClearAll();
    }
    if (EnemyDirector* en = gm->Enemies()) en->SetPaused(true);
    SetHeroVisible(false);
    if (gm->UI()) gm->UI()->SetFishing(true);
    // A non-null library implies an audio manager, so Audio() needs no test of its own.
    if (const SoundLibrary* s = Sounds())
        if (s->musicFishing) gm->Audio()->PlayMusic(s->musicFishing);

    ShowRig(true);
    RefreshRod();
    // Comes after the rig is shown, because the lure is hung from the rod tip's position.
    ResetLure();
    hint_ = kHintReady;
    if (gm->Lighting() && gm->HasSave()) gm->Lighting()->SetTimeOfDay(gm->Save().timeOfDay);
}

void FishingController::SetHeroVisible(bool on) {
    GameManager* gm = Hub();
    RaftGrid* raft = gm ? gm->Raft() : nullptr;
    if (raft && raft->hero.Get()) RaftGrid::SetVisible(*raft->hero.Get(), on);
}

// Does nothing when already Off. A choice not yet confirmed has paused nothing, so cancelling it
// is enough; a seated session must also hand back the spawner, enemies, hero, camera, light and
// music.
void FishingController::Exit() {
    if (current_ == State::Off) return;
    if (current_ == State::Choosing) {
        CancelChoosing();
        return;
    }
    // A fish already landed is the player's: one still flying in completes
    // now (counted, its popup shown), and the catch in its popup stays to be
    // kept or sold. A fish still on the line, or one that got away, is lost.
    if (current_ == State::Landing) CompleteCatch();
    // Read before the state changes, because the test needs to know that the session was showing a
    // result.
    const bool pending = current_ == State::Result && CatchPending();
    current_ = State::Off;
    ShowRig(false);
    if (!pending) {
        hooked_ = nullptr;
        landed_ = stored_ = false;
    }
    escaped_ = false;
    actionHeld_ = actionDown_ = actionUp_ = false;
    reeling_ = false;
    GameManager* gm = Hub();
    if (!gm) return;
    if (FloatingSpawner* sp = gm->Spawner()) sp->SetPaused(false);
    if (EnemyDirector* en = gm->Enemies()) en->SetPaused(false);
    // The hero stays hidden while an upper storey is in view.
    if (!gm->Raft() || gm->Raft()->ViewLayer() <= 0) SetHeroVisible(true);
    if (gm->Cam()) gm->Cam()->ClearFirstPerson();
    // An empty value ends the override that StepSeated() renews as the session's clock moves.
    if (gm->Lighting()) gm->Lighting()->SetTimeOfDay(std::nullopt);
    if (gm->UI()) gm->UI()->SetFishing(false);
    if (gm->Audio()) {
        gm->Audio()->StopLoop();
        if (gm->Sounds().musicMain) gm->Audio()->PlayMusic(gm->Sounds().musicMain);
    }
    gm->SaveNow();
}

// --- Input -----------------------------------------------------------------------------

void FishingController::PressAction(bool down) {
    // Turns presses into one-frame edges for StepSeated(). A second down while already held, for
    // example key and button together, raises no new edge, and a release without a press is
    // ignored.
    if (down) {
        if (!actionHeld_) actionDown_ = true;
        actionHeld_ = true;
    } else {
        if (actionHeld_) actionUp_ = true;
        actionHeld_ = false;
    }
}

// The finite test is needed because clamp lets NaN through, and a NaN here would spread into
// tension, distance and camera rotation.
void FishingController::SetRodSide(float side) {
    rodSide_ = std::isfinite(side) ? std::clamp(side, -1.0f, 1.0f) : 0.0f;
}

// --- Rod --------------------------------------------------------------------------------

void FishingController::RefreshRod() {
    const RodDefinition* rod = Rod();
    if (!rodMesh || !rod) return;
    // Recorded even when no mesh is found, so Update() does not look up the same missing model
    // again every frame.
    shownRod_ = rod;
    if (engine::MeshPtr mesh = RodModels::Mesh(rod->rodModel)) rodMesh->SetMesh(mesh);
}

// --- Results ------------------------------------------------------------------------------

void FishingController::Continue() {
    // After Exit() the state is Off while a popup may still be open. An unsettled catch is left
    // alone here, so it can still be kept or sold.
    if (current_ == State::Off) {
        // The popup of a catch settled after leaving the seat: nothing resumes.
        if (landed_ && stored_) {
            hooked_ = nullptr;
            landed_ = stored_ = false;
        }
        return;
    }
    if (current_ != State::Result) return;
    if (fishVisual) fishVisual->gameObject().SetActive(false);
    // This clears hooked_, so a catch has to be kept or sold before Continue() runs from a result.
    ResetLure();
    landed_ = stored_ = escaped_ = false;
    current_ = State::Ready;
}

bool FishingController::StoreCatch(bool sell, int copies) {
    // One store per landed fish: a second press of keep or sell must not
    // duplicate the catch. After Exit the catch is still the player's.
    if ((current_ != State::Result && current_ != State::Off) || !CatchPending()) return false;
    GameManager* gm = Hub();
    if (!gm || !gm->HasSave()) return false;
    // Set before anything is handed out, so a callback from the bank or inventory cannot store the
    // same fish again.
    stored_ = true;
    Inventory& inv = gm->Inventory();
    // Read once, so all copies are sold at the same bonus. Copies repeat the whole payout: 2 pays
    // the price twice and records two catches, while 0 settles the catch with no reward.
    const float bonus = PriceBonus();
    for (int i = 0; i < copies; ++i) {
        if (sell) {
            gm->Bank().Add(ResourceType::Gold, Inventory::FishPrice(hooked_, hookedWeight_, bonus));
            inv.RecordCatch(hooked_, hookedWeight_);
        } else {
            inv.AddFish(hooked_, hookedWeight_, true);
        }
    }
    inv.NotifyChanged();
    // Leaving the seat saved the game before this catch was settled.
    if (current_ == State::Off) gm->SaveNow();
    return true;
}

// Turns an escape back into a catch. It works because Escape() leaves hooked_ and its weight in
// place, and it goes through Land(), so the flight, the counters and the popup follow as for any
// other fish.
void FishingController::RescueEscaped() {
    if (current_ != State::Result || !escaped_ || !hooked_) return;
    escaped_ = false;
    distance_ = 0;
    Land();
}

// Given a quality, it takes the first matching fish at 70 percent of its weight range, so 2 to 12
// gives 9 and the result is repeatable. Otherwise it rolls like a real bite. Without a match the
// session stays as it was.
void FishingController::DebugCatch(std::optional<ItemQuality> quality) {
    if (!Seated()) return;
    GameManager* gm = Hub();
    const FishDefinition* fish = nullptr;
    float weight = 0;
    if (quality) {
        for (const auto& f : gm->Config().fish)
            if (f && f->quality == *quality) {
                fish = f.get();
                break;
            }
        if (!fish) return;
        weight = fish->minWeight + 0.7f * (fish->maxWeight - fish->minWeight);
    } else {
        fish = RollFish(weight);
        if (!fish) return;
    }
    StopLoopSound();
    hooked_ = fish;
    hookedWeight_ = weight;
    landed_ = stored_ = escaped_ = false;
    distance_ = 0.5f;
    Land();
}

// Skips cast, wait and strike. The distances are filled in because StepFight() and PlaceLure()
// work from them; the lure itself then glides to its place.
void FishingController::DebugHook() {
    if (current_ != State::Ready && current_ != State::Waiting) return;
    float weight = 0;
    const FishDefinition* fish = RollFish(weight);
    if (!fish) return;
    distance_ = startDistance_ = 12;
    castTo_ = seatPos_ + outward_ * 12.0f;
    hooked_ = fish;
    hookedWeight_ = weight;
    StartFight();
}

// --- Frame ---------------------------------------------------------------------------------

void FishingController::Start() { LinkGates(); }

// Hands other systems callbacks instead of a pointer. They capture a weak reference, so after this
// controller is destroyed they answer false or do nothing.
void FishingController::LinkGates() {
    engine::Weak<FishingController> self(this);
    auto active = [self] {
        FishingController* f = self.Get();
        return f && f->Active();
    };
    SeaLinks::I().fishingBusy = active;
    BuildLinks::I().fishingActive = active;
    UILinks& ui = UILinks::I();
    ui.fishingActive = active;
    ui.fishingUnlocked = [self] {
        FishingController* f = self.Get();
        return f && f->Unlocked();
    };
    ui.beginFishing = [self] {
        if (FishingController* f = self.Get()) f->BeginChoosing();
    };
    GameManager* gm = Hub();
    if (ModeBar* bar = gm && gm->UI() ? gm->UI()->modeBar : nullptr) {
        bar->fishingChoosing = [self] {
            FishingController* f = self.Get();
            return f && f->Current() == State::Choosing;
        };
        bar->cancelFishingChoice = [self] {
            if (FishingController* f = self.Get()) f->CancelChoosing();
        };
    }
}

void FishingController::OnDestroy() { ReleaseMarkers(); }

void FishingController::Update() {
    if (current_ == State::Off) return;
    if (current_ == State::Choosing) {
        UpdateChoosing();
        return;
    }
    // The warehouse or the shop may equip another rod while seated.
    if (rodMesh && Rod() != shownRod_) RefreshRod();
    StepSeated(engine::Time::DeltaTime());
}

// The order matters: input first, so the state step sees this frame's press; camera next, because
// it moves the rod; the line last, because it starts at the rod tip.
void FishingController::StepSeated(float dt) {
    using engine::Input;
    using engine::Key;
    if (Input::GetKeyDown(Key::Space)) PressAction(true);
    if (Input::GetKeyUp(Key::Space)) PressAction(false);
    const bool left = Input::GetKey(Key::A) || Input::GetKey(Key::Left);
    const bool rightKey = Input::GetKey(Key::D) || Input::GetKey(Key::Right);
    const float axis = (left ? -1.0f : 0.0f) + (rightKey ? 1.0f : 0.0f);
    // The keyboard writes the rod side only while it is steering, so a value from SetRodSide() is
    // not overwritten by idle keys. At 5 per second, centre to full lean takes 0.2 seconds.
    if (std::fabs(axis) > 0.01f || KeyboardSteering()) {
        keyboardSide_ = MoveTowards(keyboardSide_, axis, 5.0f * dt);
        rodSide_ = keyboardSide_;
    }
    if (Input::GetKeyDown(Key::Escape)) {
        Exit();
        return;
    }

    GameManager* gm = Hub();
    if (gm && gm->HasSave()) {
        // The floor of 30 seconds keeps a zero or tiny day length from spinning the clock.
        // Removing the whole part wraps midnight, so 1.01 becomes 0.01, and a non-finite time
        // restarts at 0.28, within Dawn.
        const float len = std::max(30.0f, gm->Config().fishingDayLength);
        float t = gm->Save().timeOfDay + dt / len;
        t -= std::floor(t);
        if (!std::isfinite(t)) t = 0.28f;
        gm->Save().timeOfDay = t;
        if (gm->Lighting()) gm->Lighting()->SetTimeOfDay(t);
    }

    switch (current_) {
        case State::Ready:
            hint_ = kHintReady;
            if (actionDown_) {
                charge_ = 0;
                castT_ = 0;
                current_ = State::Charging;
            }
            break;
        case State::Charging: StepCharging(dt); break;
        case State::Casting: StepCasting(dt); break;
        case State::Waiting: StepWaiting(dt); break;
        case State::Biting: StepBiting(dt); break;
        case State::Fighting: StepFight(dt); break;
        case State::Landing: StepLanding(dt); break;
        default: break;
    }
    // Edges last for one step, so a single press cannot start a cast and also count as a twitch or
    // strike in a later state.
    actionDown_ = false;
    actionUp_ = false;
    // A step can call outside handlers, so the session may have ended by now and the camera must
    // not be taken again.
    if (!Seated()) return;
    PoseCamera(dt);
    PoseLine();
}

// The charge swings up and down as a triangle wave: castT_ 0 gives 0, 1 gives 1, 1.5 gives 0.5 and
// 2 gives 0 again. Full power is reached after 0.8 seconds.
void FishingController::StepCharging(float dt) {
    castT_ += 1.25f * dt;
    const float p = std::fmod(castT_, 2.0f);
    charge_ = 1.0f - std::fabs(p - 1.0f);
    hint_ = kHintCharging;
    // Testing the held flag too catches a tap pressed and released within one frame, whose release
    // edge was already cleared in Ready.
    if (actionUp_ || !actionHeld_) Cast();
}

void FishingController::Cast() {
    const float c = Clamp01(charge_);
    const float d = minCast + (maxCast - minCast) * c;
    const float side = engine::Random::Range(-1.5f, 1.5f);
    castFrom_ = RodTipPos();
    castTo_ = seatPos_ + outward_ * d + right_ * side;
    castTo_.y = 0;
    distance_ = startDistance_ = d;
    // Taken from the landing point, so PlaceLure() carries on where the flight ended instead of
    // pulling the lure to the centre line.
    lateral_ = glm::dot(castTo_ - seatPos_, right_);
    // Reused from here on as the progress of the flight.
    castT_ = 0;
    current_ = State::Casting;
    if (const SoundLibrary* s = Sounds()) PlaySound(s->castWhoosh, s->hookThrow, 0.9f, 0.1f);
}

void FishingController::StepCasting(float dt) {
    castT_ += dt / 0.7f;
    const float k = Clamp01(castT_);
    // A parabola is added to the straight path. It is zero at both ends and peaks halfway at 0.45
    // of the cast distance, so a cast of 10 rises by 4.5.
    SetLurePos(glm::mix(castFrom_, castTo_, k) + kUp * (4.0f * (0.45f * distance_) * k * (1.0f - k)));
    if (castT_ >= 1.0f) SplashDown();
}

void FishingController::SplashDown() {
    current_ = State::Waiting;
    GameManager* gm = Hub();
    const RodDefinition* rod = Rod();
    const BaitDefinition* bait = Bait();
    const glm::vec2 range = gm ? gm->Config().biteWait : glm::vec2(3, 7);
    // Rod and bait multiply the rolled wait: 0.8 and 0.5 turn a roll of 5 seconds into 2. The
    // bounds are sorted in case the config lists them the wrong way round.
    biteTimer_ = (rod ? rod->biteWait : 1.0f) * (bait ? bait->biteWait : 1.0f) *
                 engine::Random::Range(std::min(range.x, range.y), std::max(range.x, range.y));
    twitchKick_ = 0;
    if (const SoundLibrary* s = Sounds()) PlaySound(s->lureSplash, s->splashSmall, 0.7f, 0.15f);
    if (FXManager* fx = Fx()) fx->Spawn(fx->splashSmall, castTo_, 0.5f);
    // The bait is spent when the lure lands, whether or not a fish is hooked later.
    if (bait && gm) gm->Inventory().Add(bait, -1, true);
}

// A press twitches the lure, bringing the bite 0.55 seconds forward and the lure 0.6 closer;
// holding draws it in steadily. The lower limits keep the lure out in the water, away from the
// distance that counts as landed in a fight.
void FishingController::StepWaiting(float dt) {
    hint_ = kHintWaiting;
    biteTimer_ -= dt;
    if (actionDown_) {
        twitchKick_ = 1;
        biteTimer_ -= 0.55f;
        distance_ = std::max(3.0f, distance_ - 0.6f);
        if (const SoundLibrary* s = Sounds()) PlaySound(s->reelLoop, s->hookReel, 0.4f, 0.2f);
    }
    if (actionHeld_) distance_ = std::max(2.5f, distance_ - 1.6f * dt);
    twitchKick_ = MoveTowards(twitchKick_, 0, 4.0f * dt);
    const float t = static_cast<float>(engine::Time::TimeSinceStart());
    PlaceLure(0.04f * std::sin(2.4f * t) - 0.12f * twitchKick_);
    if (biteTimer_ <= 0) StartBite();
}

// The fish is rolled now rather than at the cast, so the luck and time of day at the moment of the
// bite decide it.
void FishingController::StartBite() {
    hooked_ = RollFish(hookedWeight_);
    if (!hooked_) {
        // Nothing in the catalogue: wait again rather than bite with no fish.
        biteTimer_ = 3;
        return;
    }
    const RodDefinition* rod = Rod();
    // Better fish leave less time to strike. With a level 1 rod and a hookWindow of 0.8, quality 0
    // allows 1.0 second and quality 4 about 0.74.
    strikeWindow_ = strikeTimer_ =
        RodLevelMul() * (rod ? rod->hookWindow : 0.8f) * (1.25f - 0.08f * static_cast<float>(QualityIndex(hooked_)));
    current_ = State::Biting;
    if (const SoundLibrary* s = Sounds()) PlaySound(s->biteTug, s->bubble, 1, 0.1f);
    Shake(0.05f, 0.2f);
    if (ripples) {
        // On the water's surface over the lure, which may be bobbing under it.
        const glm::vec3 at = LurePos();
        ripples->transform().SetPosition({at.x, OceanWaves::Height(at.x, at.z) + 0.06f, at.z});
        ripples->Clear();
        ripples->Play();
    }
}

void FishingController::StepBiting(float dt) {
    hint_ = kHintBiting;
    strikeTimer_ -= dt;
    const float t = static_cast<float>(engine::Time::TimeSinceStart());
    PlaceLure(-0.35f - 0.2f * std::fabs(std::sin(22.0f * t)));
    // Tested before the timer, so a press on the very frame the window closes still hooks the
    // fish.
    if (actionDown_) {
        StartFight();
        return;
    }
    if (strikeTimer_ <= 0) {
        hint_ = kHintTooSlow;
        GameManager* gm = Hub();
        if (gm && gm->UI()) gm->UI()->ShowToast(kTooSlowToast, 1.5f);
        // Also forgets the hooked fish, so the next bite rolls a new one.
        ResetLure();
        current_ = State::Ready;
    }
}

void FishingController::StartFight() {
    const FishDefinition* f = hooked_;
    if (!f) return;
    const float range = f->maxWeight - f->minWeight;
    // Places the fish within its species' weight range; a species with a single fixed weight
    // counts as the lightest. The stamina below then varies from 85 to 115 percent.
    const float w01 = range != 0 ? Clamp01((hookedWeight_ - f->minWeight) / range) : 0.0f;
    fishStamina_ = fishMaxStamina_ = f->stamina * (0.85f + 0.3f * w01);
    const RodDefinition* rod = Rod();
    const float q = static_cast<float>(QualityIndex(f));
    // Upper edge of the comfortable tension. A level 1 rod with tension 1 against quality 2 gives
    // 0.62 + 0.12 - 0.10 = 0.64. The clamp keeps the fight winnable with a weak rod and still
    // risky with a strong one.
    safeMax_ = std::clamp(0.62f + RodLevelMul() * (rod ? rod->tension * 0.12f : 0.12f) - 0.05f * q, 0.42f, 0.9f);
    tension_ = 0.25f;
    fishDir_ = engine::Random::Value() < 0.5f ? -1.0f : 1.0f;
    // Agile fish make their first turn sooner: 0.6 seconds at agility 1.5 or more, 1.6 seconds at
    // 0.
    dirTimer_ = 1.6f - std::clamp(f->agility / 1.5f, 0.0f, 1.0f);
    burstTimer_ = engine::Random::Range(0.8f, 1.6f);
    burst_ = 0;
    snapTimer_ = slackTimer_ = 0;
    reeling_ = false;
    landed_ = stored_ = escaped_ = false;
    current_ = State::Fighting;
    if (const SoundLibrary* s = Sounds()) PlaySound(s->splashSmall, nullptr, 0.8f, 0.1f);
    Shake(0.08f, 0.25f);
}

// One frame of the tug of war. Reeling shortens the distance but builds tension; letting go
// relaxes the line but gives distance back. Leaning the rod against the fish helps with both and
// tires it faster. The fight ends in Escape() or, at close range, in Land().
void FishingController::StepFight(float dt) {
    const FishDefinition* f = hooked_;
    if (!f) return;
    const RodDefinition* rod = Rod();
    const float levelMul = RodLevelMul();
    const float reelPower = rod ? rod->reelPower : 1.0f;
    const float q = static_cast<float>(QualityIndex(f));

    reeling_ = actionHeld_;
    dirTimer_ -= dt;
    if (dirTimer_ <= 0) {
        // The fish swaps sides and picks a new strength for the swing. The floor on agility below
        // keeps a sluggish or zero value from freezing it on one side.
        fishDir_ = -(fishDir_ >= 0 ? 1.0f : -1.0f) * engine::Random::Range(0.6f, 1.0f);
        dirTimer_ = engine::Random::Range(0.7f, 1.8f) / std::max(0.3f, f->agility);
    }
    burstTimer_ -= dt;
    if (burstTimer_ <= 0) {
        burst_ = 1;
        // Better fish surge more often: the rolled time is divided by 0.6 at quality 0 and by 1.6
        // at quality 4. A surge fades out in about 0.6 seconds.
        burstTimer_ = engine::Random::Range(1.2f, 2.6f) / (0.6f + 0.25f * q);
        if (FXManager* fx = Fx()) fx->Spawn(fx->splashSmall, LurePos(), 0.6f + 0.1f * q);
        if (const SoundLibrary* s = Sounds()) PlaySound(s->fishSplash, nullptr, 0.6f, 0.2f);
    }
    burst_ = MoveTowards(burst_, 0, 1.6f * dt);
    const float st = fishMaxStamina_ > 0 ? Clamp01(fishStamina_ / fishMaxStamina_) : 0.0f;
    // Positive when the rod leans opposite to the fish. With the fish going right and rodSide_ at
    // -0.5, align is 0.5 and the lean factor 0.75, so steer is 0.375; a full lean gives 1, and
    // leaning with the fish gives a negative value.
    const float align = std::clamp(fishDir_ >= 0 ? -rodSide_ : rodSide_, -1.0f, 1.0f);
    const float steer = std::min(1.0f, 1.5f * std::fabs(rodSide_)) * align;
    const float good = std::max(0.0f, steer);
    // A fresh fish pulls at its full strength, an exhausted one at 45 percent, and a surge nearly
    // doubles either.
    const float pull = (1.0f + 0.9f * burst_) * (0.45f + 0.55f * st) * f->strength;
    if (reeling_) {
        // With a pull of 1, tension climbs by 0.43 per second with perfect steering and by 1.03
        // when leaning the wrong way.
        tension_ += (0.35f + 0.38f * pull - 0.3f * steer) * dt;
        // Fresh, strong fish slow the reel: full stamina with strength 3 brings the last factor
        // from 1.1 down to 0.6, and it recovers as the fish tires.
        distance_ -= (0.55f + 0.45f * good) * (levelMul * reelPower * reelSpeed) * (1.1f - st * f->strength / 6.0f) * dt;
    } else {
        tension_ -= (0.75f + 0.3f * good) * dt;
        distance_ += 0.6f * pull * dt;
    }
    // A surge tightens the line even when the player is not reeling.
    tension_ = Clamp01(tension_ + 0.5f * burst_ * f->strength * dt);
    // May fall below zero; readers clamp the ratio, so a spent fish simply counts as 0.
    fishStamina_ -= (0.55f + 0.55f * good + (reeling_ ? 0.25f : 0.0f)) * dt;
    distance_ = std::clamp(distance_, 0.0f, maxCast + 6.0f);
    // The swing is limited to half the distance, so the fish closes in on the centre line as it
    // nears: at distance 4 it strays at most 2 to the side.
    lateral_ = MoveTowards(lateral_, fishDir_ * std::min(6.0f, 0.5f * distance_), (pull + 2.0f) * dt);

    // The danger zone starts 85 percent of the way from safeMax_ to 1, so 0.64 gives about 0.95.
    // Time in it must add up to more than 0.45 seconds to snap the line, and easing off wins it
    // back at double speed.
    if (tension_ >= 0.995f || tension_ > safeMax_ + 0.85f * (1.0f - safeMax_))
        snapTimer_ += dt;
    else
        snapTimer_ = std::max(0.0f, snapTimer_ - 2.0f * dt);
    if (snapTimer_ > 0.45f) {
        Escape(false);
        return;
    }
    // Rare and better fish can shake the hook if the line hangs slack for over 2.2 seconds while
    // they still have more than 30 percent stamina. Any tension resets this timer at once.
    if (tension_ < 0.05f && st > 0.3f && QualityIndex(f) >= static_cast<int>(ItemQuality::Rare)) {
        slackTimer_ += dt;
        if (slackTimer_ > 2.2f) {
            Escape(true);
            return;
        }
    } else {
        slackTimer_ = 0;
    }

    GameManager* gm = Hub();
    if (gm && gm->Audio()) {
        if (reeling_ && gm->Sounds().reelLoop)
            gm->Audio()->PlayLoop(gm->Sounds().reelLoop, 0.45f);
        else
            gm->Audio()->StopLoop();
    }
    // Ordered by urgency, so the warning about a line close to breaking hides the steering advice.
    if (tension_ > safeMax_)
        hint_ = kHintTooTight;
    else if (steer < -0.2f)
        hint_ = kHintSteer;
    else if (reeling_)
        hint_ = kHintReeling;
    else
        hint_ = kHintFight;

    const float t = static_cast<float>(engine::Time::TimeSinceStart());
    PlaceLure((burst_ + 1.0f) * 0.06f * std::sin(12.0f * t) - 0.3f);
    // Comes after both escape checks, so a line that snaps on the same frame loses the fish.
    if (distance_ <= 0.6f) Land();
}

// State and flags are set before the events go out, so listeners see a finished result. hooked_ is
// kept for the popup and for RescueEscaped().
void FishingController::Escape(bool shookLoose) {
    StopLoopSound();
    if (const SoundLibrary* s = Sounds()) PlaySound(s->lineSnap, s->error, 1, 0.1f);
    Shake(0.15f, 0.3f);
    current_ = State::Result;
    reeling_ = false;
    escaped_ = true;
    landed_ = false;
    Escaped.Invoke(hooked_);
    EscapedDetail.Invoke(hooked_, hookedWeight_, shookLoose);
    GameManager* gm = Hub();
    if (gm && gm->UI()) gm->UI()->ShowFishEscaped(hooked_, hookedWeight_, shookLoose);
}

void FishingController::Land() {
    StopLoopSound();
    current_ = State::Landing;
    landT_ = 0;
    reeling_ = false;
    // The species' own model flies in; without one the catch still
    // completes after the landing time, with nothing shown.
    const engine::MeshPtr model = fishMesh ? FishModels::For(hooked_) : nullptr;
    if (fishVisual) {
        if (model) fishMesh->SetMesh(model);
        fishVisual->gameObject().SetActive(model != nullptr);
        // The flight starts at the lure, which StepLanding() also uses as its starting point.
        fishVisual->SetPosition(LurePos());
    }
    if (FXManager* fx = Fx()) fx->Spawn(fx->splashBig, LurePos(), 0.6f);
    if (const SoundLibrary* s = Sounds()) PlaySound(s->fishSplash, s->splashBig, 1, 0.1f);
}

// Flies the fish to a point in front of the camera in 0.9 seconds. The end point is worked out
// anew each frame, so it follows the camera's sway. The arc adds up to 2.5 in height halfway, and
// the pitching dies away on arrival.
void FishingController::StepLanding(float dt) {
    landT_ += dt / 0.9f;
    const float k = Clamp01(landT_);
    GameManager* gm = Hub();
    if (fishVisual && fishVisual->gameObject().ActiveSelf() && gm && gm->Cam()) {
        engine::Transform& camNode = gm->Cam()->transform();
        const glm::vec3 to = camNode.Position() + camNode.Forward() * 1.6f - kUp * 0.25f;
        fishVisual->SetPosition(glm::mix(LurePos(), to, k) + kUp * (10.0f * k * (1.0f - k)));
        const float t = static_cast<float>(engine::Time::TimeSinceStart());
        fishVisual->SetRotation(engine::LookRotation(right_, kUp) *
                                engine::Euler((1.0f - k) * 25.0f * std::sin(30.0f * t), 0, 20.0f * std::sin(18.0f * t)));
        fishVisual->SetLocalScale(glm::vec3(0.8f + 0.4f * k));
    }
    // Outside the block above, so the catch completes even without a model or camera.
    if (k >= 1.0f) CompleteCatch();
}

// Reached from StepLanding() or from Exit() in mid-flight. It counts and announces the fish but
// does not put it in the inventory; StoreCatch() does that once the player decides.
void FishingController::CompleteCatch() {
    current_ = State::Result;
    landed_ = true;
    stored_ = false;
    GameManager* gm = Hub();
    bool record = true;
    if (gm && gm->HasSave()) {
        const FishRecord* rec = hooked_ ? gm->Inventory().RecordOf(hooked_->id) : nullptr;
        // Compared here, before StoreCatch() records the fish, or it would be measured against
        // itself. A first catch of the species is a record too.
        record = !rec || hookedWeight_ > rec->best;
        gm->Save().fishCaught += 1;
    }
    sessionCatches_ += 1;
    GameEvents::RaiseFishCaught(hooked_, hookedWeight_);
    if (const SoundLibrary* s = Sounds()) {
        const bool legend = QualityIndex(hooked_) >= static_cast<int>(ItemQuality::Epic);
        const engine::AudioClipPtr& main = legend && s->catchLegend ? s->catchLegend : s->catchFanfare;
        PlaySound(main, s->coin, 1, 0.05f);
    }
    if (QualityIndex(hooked_) >= static_cast<int>(ItemQuality::Rare) && gm && gm->Cam())
        if (FXManager* fx = Fx()) {
            engine::Transform& camNode = gm->Cam()->transform();
            fx->Spawn(fx->confetti, camNode.Position() + camNode.Forward() * 2.0f, 0.6f);
        }
    Caught.Invoke(hooked_, hookedWeight_, record);
    if (gm && gm->UI()) gm->UI()->ShowCatch(hooked_, hookedWeight_, record);
}

// --- Rig --------------------------------------------------------------------------------------

void FishingController::ResetLure() {
    // Returns the fight and cast values to rest and hangs the lure just below the rod tip. It
    // drops hooked_ as well, so code that still needs the fish must run first.
    lateral_ = 0;
    distance_ = 4;
    charge_ = 0;
    tension_ = 0;
    castT_ = 0;
    hooked_ = nullptr;
    SetLurePos(RodTipPos() - kUp * 0.8f);
}

void FishingController::ShowRig(bool on) {
    if (rodPivot) rodPivot->gameObject().SetActive(on);
    if (lure) lure->gameObject().SetActive(on);
    if (line) line->gameObject().SetActive(on);
    // Hidden in both cases, because the fish appears only when Land() turns it on.
    if (fishVisual) fishVisual->gameObject().SetActive(false);
}

glm::vec3 FishingController::RodTipPos() const { return rodTip ? rodTip->Position() : seatPos_; }

// lurePos_ mirrors the lure, so the fishing logic keeps working when no lure object is assigned.
glm::vec3 FishingController::LurePos() const { return lure ? lure->Position() : lurePos_; }

void FishingController::SetLurePos(const glm::vec3& p) {
    lurePos_ = p;
    if (lure) lure->SetPosition(p);
}

// Turns distance_ and lateral_ into a point on the moving waves, with the offset bobbing or
// sinking the lure. Each call closes 35 percent of the gap, so a jump of 1 shrinks to 0.65 and
// then about 0.42, which smooths twitches and turns.
void FishingController::PlaceLure(float offset) {
    const glm::vec3 target = seatPos_ + outward_ * std::max(0.5f, distance_) + right_ * lateral_;
    const glm::vec3 goal(target.x, OceanWaves::Height(target.x, target.z) + offset, target.z);
    const glm::vec3 cur = LurePos();
    SetLurePos(cur + (goal - cur) * 0.35f);
    if (bobberVisual) {
        const float t = static_cast<float>(engine::Time::TimeSinceStart());
        bobberVisual->SetLocalRotation(engine::Euler(8.0f * std::sin(3.0f * t), 0, 8.0f * std::cos(2.3f * t)));
    }
}

void FishingController::PoseCamera(float dt) {
    RaftTile* tile = seat_.Get();
    if (!tile) return;
    // Recomputed each frame because the tile moves with the raft. The lure, which is placed from
    // seatPos_, follows along.
    seatPos_ = tile->transform().Position() + outward_ * 0.75f;
    camSway_ += dt;
    const glm::vec3 eye = seatPos_ + kUp * (eyeHeight + 0.03f * std::sin(0.9f * camSway_));
    glm::vec3 target;
    if (current_ == State::Ready || current_ == State::Charging) {
        target = seatPos_ + outward_ * 14.0f + kUp * 0.6f;
    } else {
        // Limited so that a lure at the player's feet does not tip the view straight down and a
        // far one does not flatten it.
        const float d = std::clamp(distance_, 6.0f, 18.0f);
        target = seatPos_ + outward_ * d + right_ * (0.5f * lateral_) - kUp * 0.5f;
    }
    const glm::quat desired = engine::LookRotation(target - eye, kUp);
    // The first pose snaps into place, as there is nothing to blend from. Later ones close a share
    // of the gap based on elapsed time, about 6 percent at 60 frames per second.
    camRot_ = camRot_ ? engine::Slerp(*camRot_, desired, 1.0f - std::exp(-4.0f * dt)) : desired;
    glm::quat rot = *camRot_;
    // The roll goes on a copy. Written into camRot_, it would feed into the next blend and build
    // up.
    if (current_ == State::Fighting) rot = rot * engine::Euler(0, 0, -4.0f * rodSide_ - 2.0f * fishDir_ * tension_);
    camShown_ = rot;
    GameManager* gm = Hub();
    if (gm && gm->Cam()) gm->Cam()->SetFirstPersonPose(eye, rot, CameraController::kFishingFieldOfView);

    if (rodPivot) {
        float lift = 0;
        if (current_ == State::Fighting) lift = 25.0f * tension_;
        // A full charge swings the pitch from -25 to -75, while full tension in a fight brings it
        // to 0.
        if (current_ == State::Charging) lift = -50.0f * charge_;
        const float pitch = -25.0f + lift + (current_ == State::Biting ? 10.0f : 0.0f);
        // The offset is in view space, which keeps the rod at the lower right of the picture
        // wherever the camera looks.
        rodPivot->SetPosition(eye + rot * glm::vec3(0.32f, -0.42f, 0.45f));
        rodPivot->SetRotation(rot * engine::Euler(pitch, 28.0f * rodSide_ - 8.0f, -12.0f * rodSide_));
    }
}

void FishingController::PoseLine() {
    const glm::vec3 tip = RodTipPos();
    const glm::vec3 end = LurePos();
    float sag = 0.6f;
    if (current_ == State::Casting) sag = 0.2f;
    // A tight line is nearly straight: the sag falls from 0.8 at no tension to 0.02 at full
    // tension.
    if (current_ == State::Fighting) sag = 0.8f - 0.78f * Clamp01(tension_);
    const float len = glm::length(end - tip);
    linePoints_.resize(12);
    for (int i = 0; i < 12; ++i) {
        const float s = static_cast<float>(i) / 11.0f;
        // The sine is zero at both ends, so the line stays attached to tip and lure. The length
        // factor flattens the curve below a length of about 6.7, so a short line does not droop in
        // a deep loop.
        linePoints_[i] = glm::mix(tip, end, s) - kUp * (sag * std::sin(s * kPi) * std::min(1.0f, 0.15f * len));
    }
    if (line && rodTip && lure) line->SetPositions(linePoints_);
}

}  // namespace game
