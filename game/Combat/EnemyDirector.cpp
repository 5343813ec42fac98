/*
 * Keeps the list of enemies as weak handles and, frame by frame, turns two countdowns into sharks
 * and pirate ships. Update passes through its gates in order: gameplay running, then music, then
 * the tutorial, dive and story block, then the timers. A spawn goes through Take, which fetches a
 * pooled object, initialises it and lists it; the targeting queries, the music choice and the
 * pirate limit all read that same list. Start arms the timers and hooks into the story, while
 * LinkSea hands the queries to the sea code as callbacks.
 */
#include "Combat/EnemyDirector.h"

#include <cmath>

#include "Audio/AudioManager.h"
#include "Combat/CombatLinks.h"
#include "Combat/Enemy.h"
#include "Combat/HitCollider.h"
#include "Combat/PirateShip.h"
#include "Combat/Projectile.h"
#include "Combat/Shark.h"
#include "Combat/CombatFx.h"
#include "Core/GameManager.h"
#include "Core/IHubRaft.h"
#include "Core/IHubUI.h"
#include "Core/TutorialController.h"
#include "Core/WeatherDirector.h"
#include "Floating/SeaLinks.h"
#include "Story/StoryManager.h"
#include "UI/UILinks.h"
#include "UI/UIPopup.h"
#include "Util/PrefabPool.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

namespace {

// Calling an empty std::function throws, so an unset link is tested first and answers false.
bool Ask(const std::function<bool()>& f) { return f && f(); }

// Height is left out, so ships and sharks riding the waves do not drift in and out of range.
float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

// --- State and queries ------------------------------------------------------

std::vector<Enemy*> EnemyDirector::Active() const {
    // The raw pointers are resolved at this moment, so use the result at once and do not keep it
    // across frames.
    std::vector<Enemy*> out;
    out.reserve(active_.size());
    for (const engine::Weak<Enemy>& w : active_)
        if (Enemy* e = w.Get()) out.push_back(e);
    return out;
}

// A ship that is still listed but no longer alive does not count, so the battle theme can end and
// a new ship can come while the old one sinks.
bool EnemyDirector::AnyPirate() const {
    for (const engine::Weak<Enemy>& w : active_)
        if (Enemy* e = w.Get(); e && e->IsPirate() && e->Alive()) return true;
    return false;
}

// One pass over the list that keeps the best candidate so far; returns nullptr when nobody
// qualifies.
Enemy* EnemyDirector::FindTarget(const glm::vec3& pos, float range, bool includePirates) const {
    Enemy* best = nullptr;
    float bestDistance = 0.0f;
    for (const engine::Weak<Enemy>& w : active_) {
        Enemy* e = w.Get();
        if (!e || !e->Alive()) continue;
        if (e->IsPirate() && !includePirates) continue;
        float d = FlatDistance(pos, e->transform().Position());
        // Distances run to a ship's centre, so the hull is taken off: a ship 12 away counts as 9.5
        // and is in reach at range 10, and it beats a shark at 9.8.
        if (e->IsPirate()) d = std::max(0.0f, d - kPirateHullAllowance);
        // Written as a negation so that a NaN distance is rejected too, as every comparison with
        // NaN is false.
        if (!(d < range)) continue;
        if (!best || d < bestDistance) {
            best = e;
            bestDistance = d;
        }
    }
    return best;
}

// The same search as FindTarget, but ordered by distance along the ray, so of two overlapping
// enemies the one in front takes the tap.
Enemy* EnemyDirector::EnemyUnderRay(const engine::Ray& ray) const {
    Enemy* best = nullptr;
    float bestDistance = 0.0f;
    for (const engine::Weak<Enemy>& w : active_) {
        Enemy* e = w.Get();
        if (!e || !e->Alive() || !e->hitCollider) continue;
        float d = 0.0f;
        if (!e->hitCollider->Raycast(ray, kTapRayLength, d)) continue;
        if (!best || d < bestDistance) {
            best = e;
            bestDistance = d;
        }
    }
    return best;
}

glm::vec3 EnemyDirector::RandomEdgeSpawn(float extra) const {
    GameManager* hub = GameManager::I();
    IHubRaft* raft = hub ? hub->RaftLink() : nullptr;
    // Without a raft the world origin with radius 0 stands in, so the spawn point is simply extra
    // units from the origin.
    const glm::vec3 root = raft ? raft->RootPosition() : glm::vec3(0.0f);
    const float radius = raft ? raft->Radius() : 0.0f;
    // 90 degrees is straight along +z. At the limits the sine is still about 0.42, so with radius
    // 5 and extra 20 the point lies 25 away and at least 10.5 along +z.
    const float angle = engine::Random::Range(25.0f, 155.0f) * engine::kDeg2Rad;
    return root + glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * (radius + extra);
}

// --- Spawning ------------------------------------------------------------------

template <class T>
T* EnemyDirector::Take(const engine::Template* tmpl, float extra) {
    if (!tmpl) return nullptr;
    // The object is placed at the edge before Init runs, and that order matters: PirateShip::Init
    // works out its standing point and heading from the position it finds.
    engine::GameObject* go = PrefabPool::Get(tmpl, RandomEdgeSpawn(extra), glm::quat(1, 0, 0, 0), container);
    T* enemy = go ? go->GetComponent<T>() : nullptr;
    if (!enemy) {
        // A template without the component is authored wrong; give it back.
        if (go) PrefabPool::Release(engine::Weak<engine::GameObject>(go));
        return nullptr;
    }
    GameManager* hub = GameManager::I();
    enemy->Init(hub ? hub->LevelData().enemyHpMul : 1.0f);
    // This also sweeps out lapsed handles, and a reused enemy moves to the end, which keeps the
    // list in spawn order.
    Unregister(enemy);  // a reused instance is never listed twice
    active_.emplace_back(enemy);
    return enemy;
}

Shark* EnemyDirector::SpawnShark() {
    Shark* shark = Take<Shark>(sharkTemplate, 20.0f);
    if (!shark) return nullptr;
    CombatFx::Sound("sharkWarning", 0.8f, 0.0f);
    GameManager* hub = GameManager::I();
    // The shark is already listed and heard by now; without a save just the message and the seen
    // flag are skipped.
    if (!hub || !hub->HasSave()) return shark;
    IHubUI* ui = hub->UILink();
    if (hub->Save().seenShark) {
        if (ui) ui->ShowToast(kSharkToast, kSharkToastSeconds);
    } else {
        // Set even when there is no UI to show the banner, so later sharks on this save get the
        // short toast.
        hub->Save().seenShark = true;
        if (ui) ui->ShowBanner(kSharkTitle, kSharkSubtitle, BannerStyle::Danger);
    }
    return shark;
}

PirateShip* EnemyDirector::SpawnPirate() {
    PirateShip* ship = Take<PirateShip>(pirateTemplate, 32.0f);
    if (!ship) return nullptr;
    CombatFx::Sound("pirateHorn", 1.0f, 0.05f);
    GameManager* hub = GameManager::I();
    if (!hub || !hub->HasSave()) return ship;
    // The subtitle is picked from the old value of seenPirate, so the flag must be set after this
    // call; the other way round the first-time text would never show.
    if (IHubUI* ui = hub->UILink())
        ui->ShowBanner(kPirateTitle, hub->Save().seenPirate ? kPirateSubtitle : kPirateFirstSubtitle,
                       BannerStyle::Danger);
    hub->Save().seenPirate = true;
    return ship;
}

void EnemyDirector::Unregister(Enemy* enemy) {
    if (!enemy) return;
    // Compares ids instead of pointers, and drops each handle whose enemy is gone in the same
    // pass, so the list does not fill up with lapsed entries.
    const engine::ObjectId id = enemy->Id();
    std::erase_if(active_, [id](const engine::Weak<Enemy>& w) { return w.Id() == id || !w.Get(); });
}

// --- Links -------------------------------------------------------------------------

void EnemyDirector::LinkSea(SeaLinks& sea) {
    // The callbacks hold a weak handle because the links may outlive the director; once it is gone
    // the searches answer nullptr and a launch does nothing.
    engine::Weak<EnemyDirector> self(this);
    sea.enemyUnderRay = [self](const engine::Ray& ray) -> engine::Component* {
        EnemyDirector* d = self.Get();
        return d ? d->EnemyUnderRay(ray) : nullptr;
    };
    sea.findEnemy = [self](const glm::vec3& p, float range, bool pirates) -> engine::Component* {
        EnemyDirector* d = self.Get();
        return d ? d->FindTarget(p, range, pirates) : nullptr;
    };
    sea.launchHarpoon = [self](engine::Component* target, const glm::vec3& from, float damage, float arc) {
        EnemyDirector* d = self.Get();
        // The sea code knows targets just as plain components. The cast gives nullptr for a null
        // target or a component that is no Enemy, and then no harpoon is fired.
        auto* enemy = dynamic_cast<Enemy*>(target);
        if (!d || !enemy) return;
        Projectile::Fire(d->harpoonTemplate, from, enemy, damage, arc);
    };
}

// --- Every frame -----------------------------------------------------------------

void EnemyDirector::Start() {
    // Replaces the member's initial value with the authored delay, so firstSharkDelay has to be
    // set before Start.
    sharkTimer_ = firstSharkDelay;
    pirateTimer_ = kFirstPirateDelay;
    // The story holds its chapters back while enemies are about.
    GameManager* hub = GameManager::I();
    if (StoryManager* story = hub ? hub->Story() : nullptr; story && !story->enemyActive) {
        engine::Weak<EnemyDirector> self(this);
        story->enemyActive = [self] {
            EnemyDirector* d = self.Get();
            if (!d) return false;
            for (Enemy* e : d->Active())
                if (e->Alive()) return true;
            return false;
        };
    }
}

bool EnemyDirector::PopupOpen() const { return UIPopup::OpenCount() > 0 || Ask(CombatLinks::I().modalOpen); }

int EnemyDirector::TutorialStep() const {
    GameManager* hub = GameManager::I();
    if (!hub || !hub->HasSave()) return 0;
    // The live step; the save holds it only as of the last save.
    if (TutorialController* tutorial = hub->Tutorial()) return tutorial->Step();
    return hub->Save().tutorialStep;
}

// Two links can report the same activity; either one answering true is enough.
bool EnemyDirector::DiveActive() { return Ask(SeaLinks::I().diveActive) || Ask(UILinks::I().diveActive); }

bool EnemyDirector::StoryPlaying() {
    GameManager* hub = GameManager::I();
    if (StoryManager* story = hub ? hub->Story() : nullptr; story && story->Playing()) return true;
    return Ask(SeaLinks::I().storyPlaying) || Ask(UILinks::I().storyPlaying);
}

bool EnemyDirector::FishingBusy() { return Ask(SeaLinks::I().fishingBusy) || Ask(UILinks::I().fishingActive); }

// Without a save the tutorial step reads as 0, which blocks spawning for any positive
// tutorialStepBeforeEnemies.
bool EnemyDirector::Blocked() const {
    return TutorialStep() < tutorialStepBeforeEnemies || DiveActive() || StoryPlaying();
}

void EnemyDirector::UpdateMusic() {
    GameManager* hub = GameManager::I();
    const bool battle = AnyPirate() || (hub && hub->Weather() && hub->Weather()->Stormy());
    const bool changed = battle != battleMusic_;
    // Updated before the audio check, so BattleMusic() stays right even without an audio manager.
    battleMusic_ = battle;
    AudioManager* audio = hub ? hub->Audio() : nullptr;
    if (!audio) return;
    const engine::AudioClipPtr& wanted = battle ? audio->sounds.musicBattle : audio->sounds.musicMain;
    if (changed) {
        audio->PlayMusic(wanted);
        return;
    }
    // Others put the main theme back when they are done (leaving the
    // fishing seat, the end of a cutscene) without knowing what the sea is
    // like. The two surface themes are the director's to choose, so it
    // corrects them; any other music (a dive, a cutscene's own, fishing)
    // belongs to whoever started it and is left alone.
    const engine::AudioSource* current = audio->CurrentMusic();
    const engine::AudioClipPtr playing = current ? current->Clip() : nullptr;
    if (!playing || !wanted || playing == wanted) return;
    if (playing == audio->sounds.musicMain || playing == audio->sounds.musicBattle) audio->PlayMusic(wanted);
}

void EnemyDirector::Update() {
    // The first gate lies ahead of the music step too, so the theme is not touched during fishing.
    // A storm that began meanwhile is seen as a change on the first frame that gets through.
    GameManager* hub = GameManager::I();
    // 1.
    if (!hub || !hub->HasSave() || !hub->Started() || paused_ || FishingBusy()) return;
    // 2.
    UpdateMusic();
    // 3.
    if (Blocked()) return;
    const float dt = engine::Time::DeltaTime();
    // 4.
    sharkTimer_ -= dt;
    if (sharkTimer_ <= 0.0f && !PopupOpen()) {
        const glm::vec2 iv = hub->LevelData().sharkInterval;
        // Drawn afresh instead of added to the overdue value: a timer at -8 with a draw of 160
        // restarts at 160, so waiting behind a popup is not made up for. It restarts even if the
        // spawn then fails.
        sharkTimer_ = engine::Random::Range(iv.x, iv.y);
        SpawnShark();
    }
    // 5.
    if (!hub->LevelData().pirates) return;
    // Reached just on levels with pirates, so on others the countdown keeps its value.
    pirateTimer_ -= dt;
    if (pirateTimer_ <= 0.0f && !PopupOpen()) {
        // Restarted before the check for a living ship; this is what makes a turn lost instead of
        // postponed.
        pirateTimer_ = engine::Random::Range(pirateInterval.x, pirateInterval.y);
        if (!AnyPirate()) SpawnPirate();
    }
}

}  // namespace game
