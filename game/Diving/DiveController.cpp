/*
 * Runs a dive as a cycle of states: Surface, Descending, Diving, Ascending and back to Surface.
 * StartDive checks the refusals, resets the counters, lays out loot and swaps the hero for the
 * diver; Update then moves the state on, and Finish undoes the swap, reports the result and saves.
 * Loot moves from loot_ to flying_ when the diver comes near, and is granted in OnCollected. A
 * bank listener adds up income between StartDive and Finish, so it must be removed exactly when
 * the dive ends or this component dies.
 */
#include "Diving/DiveController.h"

#include <algorithm>
#include <cmath>

#include "Audio/AudioManager.h"
#include "Audio/SoundLibrary.h"
#include "Build/BuildController.h"
#include "Build/BuildLinks.h"
#include "Combat/EnemyDirector.h"
#include "Core/CameraController.h"
#include "Core/GameEvents.h"
#include "Core/GameManager.h"
#include "Core/TutorialController.h"
#include "Diving/DiveZone.h"
#include "Diving/Diver.h"
#include "Diving/Seabed.h"
#include "Diving/SeabedLoot.h"
#include "FX/FXManager.h"
#include "Floating/Loot.h"
#include "Floating/SeaLinks.h"
#include "Player/Hero.h"
#include "Relics/RelicManager.h"
#include "Story/StoryManager.h"
#include "UI/HUD.h"
#include "UI/UILinks.h"
#include "UI/UIManager.h"
#include "Util/PrefabPool.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace game {

namespace {

GameManager* Hub() { return GameManager::I(); }

// Gives 0 without a hub or relic link, so callers can add it or use it in 1 + bonus without a
// special case.
float RelicBonus(RelicStat s) {
    GameManager* hub = Hub();
    return hub && hub->RelicLink() ? hub->RelicLink()->Bonus(s) : 0.0f;
}

}  // namespace

// --- Set-up ------------------------------------------------------------------------

void DiveController::Awake() {
    zone_ = scene().FindObjectOfType<DiveZone>(true);
    if (diverPrefab) {
        // One diver is created here and reused by every dive. It stays inactive between dives,
        // which is also how DiverPosition knows there is nothing to report.
        engine::GameObject* go = scene().Instantiate(*diverPrefab, &transform());
        if (go) {
            go->SetActive(false);
            diver_ = engine::Weak<Diver>(go->GetComponent<Diver>());
        }
    }
}

void DiveController::Start() { LinkGates(); }

// Hands other systems callbacks instead of a pointer to this component. Each captures a weak
// reference, so once the controller is gone they answer false or 0, or do nothing.
void DiveController::LinkGates() {
    engine::Weak<DiveController> self(this);
    auto active = [self] {
        DiveController* d = self.Get();
        return d && d->Active();
    };
    SeaLinks::I().diveActive = active;
    BuildLinks::I().diveActive = active;
    UILinks& ui = UILinks::I();
    ui.diveActive = active;
    ui.diveUnlocked = [self] {
        DiveController* d = self.Get();
        return d && d->Unlocked();
    };
    ui.diveCooldownFraction = [self] {
        DiveController* d = self.Get();
        return d ? d->CooldownFraction() : 0.0f;
    };
    ui.diveCooldownSeconds = [self] {
        DiveController* d = self.Get();
        return d ? d->Cooldown() : 0.0f;
    };
    ui.startDive = [self] {
        if (DiveController* d = self.Get()) d->StartDive();
    };
    ui.refillDive = [self] {
        if (DiveController* d = self.Get()) d->RefillNow();
    };
    GameManager* hub = Hub();
    if (StoryManager* story = hub ? hub->Story() : nullptr) story->diveActive = active;
}

void DiveController::OnDestroy() {
    // The listener captures a raw this, so it must not outlive the component when the scene closes
    // in the middle of a dive.
    if (bankHandle_ >= 0 && Hub() && Hub()->HasSave()) Hub()->Bank().Changed.Remove(bankHandle_);
    bankHandle_ = -1;
}

// --- Properties --------------------------------------------------------------------

bool DiveController::Unlocked() const {
    // The test switch bypasses both the save and the raft level requirement.
    if (forceUnlocked_) return true;
    GameManager* hub = Hub();
    return hub && hub->HasSave() && hub->RaftLevelIndex() >= hub->Config().diveUnlockLevel;
}

// Share of the cooldown still to wait: 7 s left of 35 gives 0.2, and 0 means ready. A configured
// cooldown of zero or less also gives 0, which avoids the division.
float DiveController::CooldownFraction() const {
    GameManager* hub = Hub();
    const float total = hub ? hub->Config().diveCooldown : 0.0f;
    if (!(total > 0)) return 0;
    return std::clamp(cooldown_ / total, 0.0f, 1.0f);
}

// Measured in seconds, since DivingStep subtracts the frame time from it. StartDive reads it once,
// so a bonus gained during a dive counts from the next one.
float DiveController::OxygenCapacity() const {
    GameManager* hub = Hub();
    const float base = hub ? hub->Config().diveBaseOxygen : 25.0f;
    const float upgrade = hub && hub->HasSave() ? hub->UpgradeValue(UpgradeType::DiveOxygen) : 0.0f;
    return base + upgrade + RelicBonus(RelicStat::DiveOxygen);
}

Diver* DiveController::GetDiver() const { return diver_.Get(); }

std::optional<glm::vec3> DiveController::DiverPosition() const {
    Diver* d = diver_.Get();
    if (!d || !d->gameObject().ActiveInHierarchy()) return std::nullopt;
    return d->transform().Position();
}

// --- Starting ------------------------------------------------------------------------

bool DiveController::CanDive(std::string& reason) const {
    // Refusals are tested in a fixed order and the first that applies supplies the message; on
    // success the reason stays empty.
    reason.clear();
    GameManager* hub = Hub();
    if (!Unlocked()) {
        reason = engine::Format(kLocked, hub ? hub->Config().diveUnlockLevel : 2);
        return false;
    }
    if (Active()) {
        reason = kBusy;
        return false;
    }
    if (cooldown_ > 0) {
        // Rounded up, so 4.2 s reads as 5 and the message can't say 0 while the dive is still
        // refused.
        reason = engine::Format(kRefilling, static_cast<int64_t>(std::ceil(cooldown_)));
        return false;
    }
    if (EnemyDirector* enemies = hub ? hub->Enemies() : nullptr) {
        if (!enemies->Active().empty()) {
            reason = kEnemies;
            return false;
        }
    }
    return true;
}

void DiveController::ForceUnlockedForTest() {
    // Only the level lock and the cooldown are lifted; a running dive or active enemies still
    // refuse a start.
    forceUnlocked_ = true;
    cooldown_ = 0;
}

void DiveController::StartDive() {
    GameManager* hub = Hub();
    std::string reason;
    if (!CanDive(reason)) {
        if (UIManager* ui = hub ? hub->UI() : nullptr) ui->ShowToast(reason, 2);
        Sound("error", 1, 0.05f);
        return;
    }
    // Build mode is closed only once the dive is accepted, so a refused attempt leaves it as it
    // was.
    if (BuildController* build = hub ? hub->Build() : nullptr) build->Exit(true);

    state_ = State::Descending;
    flying_.clear();
    oxygen_ = maxOxygen_ = OxygenCapacity();
    collectedCount_ = relicCount_ = 0;
    gained_ = Cost{};
    warnTimer_ = 0;
    pressBlocked_ = false;
    // The handle check prevents a second registration, which would count every gain twice.
    if (hub && hub->HasSave() && bankHandle_ < 0) {
        bankHandle_ = hub->Bank().Changed.Add([this](ResourceType t, double change) {
            // Only increases count: +10 followed by -4 leaves 10 gained. Income from any source
            // during the dive is included, not just loot.
            if (change > 0) gained_[t] += change;
        });
    }

    if (zone_) zone_->SetVisible(true);
    LayoutLoot();

    Hero* hero = scene().FindObjectOfType<Hero>(true);
    const glm::vec3 h = hero ? hero->transform().Position() : glm::vec3(0.0f);
    if (Diver* d = diver_.Get()) {
        d->gameObject().SetActive(true);
        // The diver enters slightly below the hero and 1.5 units along negative z, then heads for
        // a fixed point above the seabed; reaching it ends the descent.
        d->Place(h + glm::vec3(0, -0.6f, -1.5f));
        d->SetTarget({0, Seabed::Height(0, 4) + swimHeight + 1, 4});
    }
    if (hero) {
        // Remembered so that Finish can reactivate this same object.
        hidden_ = engine::Weak<engine::GameObject>(&hero->gameObject());
        hero->gameObject().SetActive(false);
    }
    if (CameraController* cam = hub ? hub->Cam() : nullptr)
        cam->FollowDiver(diver_.Get() ? &diver_.Get()->transform() : nullptr);
    if (UIManager* ui = hub ? hub->UI() : nullptr) ui->SetDiving(true);
    if (FXManager* fx = hub ? hub->FX() : nullptr) fx->Spawn(fx->splashBig, {h.x, 0, h.z - 1.5f}, 1);
    Sound("diveIn", 1, 0.05f);
    if (AudioManager* audio = hub ? hub->Audio() : nullptr) audio->SetUnderwater(true);
    // Counted at the start of the dive; the first hint in TestIntro ends on this count as well.
    if (hub && hub->HasSave()) hub->Save().dives += 1;
}

// --- Loot layout -----------------------------------------------------------------

glm::vec3 DiveController::RandomSpot(float minR, float maxR) {
    const float angle = engine::Random::Value() * 6.2831853f;
    // The square root shifts spots outward, where a ring has more area. For radii 5 to 24, a draw
    // of 0.25 gives 5 + 19 * 0.5 = 14.5.
    const float dist = minR + (maxR - minR) * std::min(1.0f, std::sqrt(engine::Random::Value()));
    const float x = std::cos(angle) * dist, z = std::sin(angle) * dist;
    return {x, Seabed::Height(x, z), z};
}

// Returns the pieces still lying on the seabed to the pool. Those on their way to the diver are in
// flying_ and are not touched here.
void DiveController::ReleaseLoot() {
    for (auto& w : loot_)
        if (SeabedLoot* piece = w.Get()) PrefabPool::Release(engine::Weak<engine::GameObject>(&piece->gameObject()));
    loot_.clear();
}

void DiveController::LayoutLoot() {
    ReleaseLoot();
    GameManager* hub = Hub();
    if (!hub) return;
    const int level = hub->HasSave() ? hub->RaftLevelIndex() : 1;
    std::vector<const FloatingItemDefinition*> candidates;
    float total = 0;
    const FloatingItemDefinition* chest = nullptr;
    for (const auto& d : hub->Config().floatingItems) {
        // Looked up before the filters below, which would drop a relic item from the ordinary
        // draw.
        if (d->id == relicChestId) chest = d.get();
        if (!d->underwater || d->isRelic || d->minLevel > level) continue;
        candidates.push_back(d.get());
        total += d->weight;
    }
    // The + 1 makes lootCount.y itself a possible result, as Range leaves out its upper bound.
    const int n = engine::Random::Range(lootCount.x, lootCount.y + 1);
    // A positive total also guarantees at least one candidate, which front() below needs.
    if (total > 0) {
        for (int i = 0; i < n; ++i) {
            // Weighted draw: with weights 5, 3 and 2 and r = 6, subtracting 5 leaves 1 and
            // subtracting 3 leaves -2, so the second item is picked. The first candidate stands in
            // if rounding keeps r above zero to the end.
            float r = engine::Random::Value() * total;
            const FloatingItemDefinition* pick = candidates.front();
            for (const FloatingItemDefinition* c : candidates) {
                r -= c->weight;
                if (r <= 0) {
                    pick = c;
                    break;
                }
            }
            Place(*pick, RandomSpot(5, 24), std::nullopt);
        }
    }
    if (!chest) return;
    const float b = RelicBonus(RelicStat::RelicLuck);
    const float u1 = engine::Random::Value(), u2 = engine::Random::Value();
    // One chest is certain and two independent rolls may each add another, giving one to three.
    // Without relic luck the chances are 50% and 18%; a bonus of 0.5 raises them to 65% and 28%.
    const int chests = 1 + (u1 < 0.5f + 0.3f * b ? 1 : 0) + (u2 < 0.18f + 0.2f * b ? 1 : 0);
    for (int i = 0; i < chests; ++i) {
        std::optional<RelicQuality> q;
        if (RelicManager* relics = hub->Relics()) q = relics->RollQuality(true, RelicQuality::Blue);
        Place(*chest, RandomSpot(10, 24), q);
    }
}

// Puts one pooled piece on the seabed and records it in loot_. A definition without a template is
// skipped, so fewer pieces than drawn may appear.
void DiveController::Place(const FloatingItemDefinition& def, const glm::vec3& at,
                           std::optional<RelicQuality> quality) {
    const engine::Template* tmpl = lootTemplate ? lootTemplate(def) : nullptr;
    if (!tmpl) return;
    SeabedLoot* piece = PrefabPool::Get<SeabedLoot>(tmpl, at, glm::quat(1, 0, 0, 0),
                                                    zone_ ? zone_->LootContainer() : nullptr);
    if (!piece) return;
    piece->Init(&def);
    // Set for ordinary loot too, with no value, because a pooled piece may have carried a quality
    // in earlier use.
    piece->SetQuality(quality);
    loot_.emplace_back(piece);
}

// --- Per frame -----------------------------------------------------------------------

void DiveController::Update() {
    const float dt = engine::Time::DeltaTime();
    // The cooldown runs only at the surface, never during a dive.
    if (state_ == State::Surface && cooldown_ > 0) cooldown_ = std::max(0.0f, cooldown_ - dt);
    TestIntro();
    Diver* d = diver_.Get();
    switch (state_) {
    case State::Surface: break;
    case State::Descending:
        // A missing diver counts as having arrived, here and in the ascent, so the dive can't get
        // stuck in a state. Oxygen isn't used until Diving begins.
        if (!d || d->DistanceToTarget() < 1.2f) state_ = State::Diving;
        break;
    case State::Diving: DivingStep(dt); break;
    case State::Ascending:
        // Ascend aims at y = 1, so the diver passes this threshold before reaching its target.
        if (!d || d->transform().Position().y > -1) Finish();
        break;
    }
}

bool DiveController::ModalOpen() const {
    GameManager* hub = Hub();
    UIManager* ui = hub ? hub->UI() : nullptr;
    return ui && ui->IsModalOpen();
}

void DiveController::DivingStep(float dt) {
    // An open modal pauses oxygen use, steering and collecting together, so reading it costs no
    // air.
    if (ModalOpen()) return;
    oxygen_ -= dt;
    if (oxygen_ <= kWarnBelow) {
        warnTimer_ -= dt;
        // The timer starts the dive at 0, so the first warning sounds as soon as oxygen reaches
        // the threshold and then repeats about once a second.
        if (warnTimer_ <= 0) {
            warnTimer_ = 1;
            Sound("oxygenWarning", 0.6f, 0);
        }
    }
    if (oxygen_ <= 0) {
        oxygen_ = 0;
        Ascend();
        // Leaving here keeps Steer from replacing the ascent target that Ascend has just set.
        return;
    }
    Steer();
    CollectNear();
}

void DiveController::Steer() {
    // Steering needs a single finger; with more touches down the diver keeps its present target.
    if (engine::Input::TouchCount() > 1) return;
    const bool down = engine::Input::GetMouseButtonDown(engine::MouseButton::Left);
    const bool held = engine::Input::GetMouseButton(engine::MouseButton::Left);
    if (!held && !down) return;
    const glm::vec2 screen = engine::Input::PointerPosition();
    // Decided when the press begins and kept while it is held, so a drag that starts on the UI
    // doesn't steer after sliding off it.
    if (down) pressBlocked_ = UIManager::IsPointerOverUI(screen);
    if (pressBlocked_) return;
    GameManager* hub = Hub();
    CameraController* cc = hub ? hub->Cam() : nullptr;
    engine::Camera* cam = cc ? cc->Cam() : nullptr;
    if (!cam) return;
    glm::vec3 hit;
    if (Seabed::Raycast(cam->ScreenPointToRay(screen), hit)) SteerTo(hit);
}

void DiveController::SteerTo(const glm::vec3& seabedPoint) {
    Diver* d = diver_.Get();
    if (!d) return;
    glm::vec2 p(seabedPoint.x, seabedPoint.z);
    const float r = glm::length(p);
    // A point outside the steering circle is pulled back along its direction to the rim: at twice
    // the radius, both coordinates are halved. The seabed height is then sampled at the corrected
    // point, not the tapped one.
    if (r > kSteerRadius) p *= kSteerRadius / r;
    d->SetTarget({p.x, Seabed::Height(p.x, p.y) + swimHeight, p.y});
}

void DiveController::CollectNear() {
    Diver* d = diver_.Get();
    if (!d) return;
    const glm::vec3 at = d->transform().Position();
    engine::Weak<DiveController> self(this);
    // Walks backwards so that erasing an entry doesn't shift those still to be visited.
    for (size_t i = loot_.size(); i-- > 0;) {
        SeabedLoot* piece = loot_[i].Get();
        if (!piece) {
            loot_.erase(loot_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (piece->Taken || glm::length(piece->transform().Position() - at) >= collectRadius) continue;
        loot_.erase(loot_.begin() + static_cast<std::ptrdiff_t>(i));
        // Moved between the lists before Collect is called, so the callback finds the piece in
        // flying_ even if it runs at once, and ReleaseLoot can't return it to the pool in
        // mid-flight.
        flying_.emplace_back(piece);
        piece->Collect(&d->transform(), [self](SeabedLoot* p) {
            if (DiveController* c = self.Get()) c->OnCollected(p);
        });
    }
}

// Completes one pickup: counts it, grants its value and gives the piece back to the pool. Release
// comes last because position, definition and quality are still read from the piece.
void DiveController::OnCollected(SeabedLoot* piece) {
    flying_.erase(std::remove_if(flying_.begin(), flying_.end(),
                                 [piece](const engine::Weak<SeabedLoot>& w) { return w.Get() == piece; }),
                  flying_.end());
    collectedCount_ += 1;
    if (piece->Def && piece->Def->isRelic) relicCount_ += 1;
    Sound("bubble", 0.8f, 0.15f);
    const glm::vec3 at = piece->transform().Position();
    GameManager* hub = Hub();
    if (FXManager* fx = hub ? hub->FX() : nullptr) fx->Spawn(fx->bubbleBurst, at, 1);
    // A config value of 2.5 with a relic bonus of 0.2 multiplies the loot by 3.
    const double mul = (hub ? hub->Config().diveLootValue : 2.5f) * (1 + RelicBonus(RelicStat::DiveLoot));
    if (piece->Def) Loot::Grant(piece->Def, at, mul, piece->Quality());
    PrefabPool::Release(engine::Weak<engine::GameObject>(&piece->gameObject()));
}

// --- Stings and surfacing ----------------------------------------------------------

void DiveController::Sting(const glm::vec3& point) {
    // A sting only takes oxygen; ending the dive is left to the zero test in DivingStep.
    oxygen_ = std::max(kStingFloor, oxygen_ - kStingCost);
    Sound("zap", 1, 0.05f);
    GameManager* hub = Hub();
    if (FXManager* fx = hub ? hub->FX() : nullptr) fx->Spawn(fx->zap, point, 1);
    if (UIManager* ui = hub ? hub->UI() : nullptr) {
        ui->Flash({0.5f, 1, 1, 0.2f}, 0.5f);
        ui->FloatText(point + glm::vec3(0, 1, 0), kStung, {0.6f, 1, 1, 1}, 1.1f);
    }
    if (CameraController* cam = hub ? hub->Cam() : nullptr) cam->Shake(0.25f, 0.3f);
}

void DiveController::Ascend() {
    // Lets only a descending or diving state turn upward, so repeated calls don't replay the sound
    // or reset the target.
    if (state_ != State::Descending && state_ != State::Diving) return;
    state_ = State::Ascending;
    if (Diver* d = diver_.Get()) {
        const glm::vec3 p = d->transform().Position();
        // Heads back toward the middle while rising: from x = 10, z = 5 the target is x = 3, z =
        // 0.5.
        d->SetTarget({0.3f * p.x, 1, 0.3f * p.z - 1});
    }
    Sound("diveOut", 1, 0.05f);
}

void DiveController::Finish() {
    GameManager* hub = Hub();
    state_ = State::Surface;
    // The wait is counted from surfacing, not from the start of the dive.
    cooldown_ = hub ? hub->Config().diveCooldown : 35.0f;
    // Pieces still flying to the diver are granted before the count stops.
    std::vector<engine::Weak<SeabedLoot>> flying;
    // The list is emptied first because completing a piece can run OnCollected, which erases from
    // flying_ and would upset a loop over it.
    flying.swap(flying_);
    for (auto& w : flying)
        if (SeabedLoot* piece = w.Get()) piece->CompleteNow();
    if (bankHandle_ >= 0 && hub && hub->HasSave()) hub->Bank().Changed.Remove(bankHandle_);
    // Marks the listener as gone, so the next StartDive registers a new one.
    bankHandle_ = -1;
    ReleaseLoot();

    if (Diver* d = diver_.Get()) d->gameObject().SetActive(false);
    if (engine::GameObject* hero = hidden_.Get()) hero->SetActive(true);
    hidden_ = {};
    if (zone_) zone_->SetVisible(false);
    if (CameraController* cam = hub ? hub->Cam() : nullptr) cam->FollowDiver(nullptr);
    UIManager* ui = hub ? hub->UI() : nullptr;
    if (ui) ui->SetDiving(false);
    if (AudioManager* audio = hub ? hub->Audio() : nullptr) audio->SetUnderwater(false);
    Hero* heroC = scene().FindObjectOfType<Hero>(true);
    if (FXManager* fx = hub ? hub->FX() : nullptr)
        fx->Spawn(fx->splashBig, heroC ? heroC->transform().Position() : glm::vec3(0.0f), 0.8f);

    // A showSummary callback, when set, replaces the UI's own summary.
    if (showSummary)
        showSummary(gained_, collectedCount_, relicCount_);
    else if (ui)
        ui->ShowDiveSummary(gained_, collectedCount_, relicCount_);
    GameEvents::RaiseDiveFinished();
    // Saving comes last, so the loot granted above and changes made by listeners during the event
    // can be part of the save.
    if (hub) hub->SaveNow();
}

// --- Unlock announcement -------------------------------------------------------------

void DiveController::TestIntro() {
    GameManager* hub = Hub();
    // Checked every frame until all conditions hold. The flag lives in the save, so the
    // announcement is made once per save and not once per session.
    if (!hub || !hub->HasSave() || hub->Save().diveIntroShown || !hub->Started() || !Unlocked()) return;
    TutorialController* tut = hub->Tutorial();
    // Waits for a running tutorial or an open modal to finish; the flag is still unset, so a later
    // frame tries again.
    if ((tut && !tut->Done()) || ModalOpen()) return;
    hub->Save().diveIntroShown = true;
    UIManager* ui = hub->UI();
    if (ui) ui->ShowBanner(kIntroTitle, kIntroSubtitle, BannerStyle::Storm);
    if (!tut) return;
    engine::Weak<DiveController> self(this);
    engine::Weak<UIManager> uiw(ui);
    // The button is looked up through a weak reference whenever it is asked for, as the UI may be
    // gone by then. The hint is done once a dive is running or has ever been made.
    tut->ShowHint(
        kHintButton, nullptr,
        [uiw]() -> engine::RectTransform* {
            UIManager* u = uiw.Get();
            return u && u->hud ? u->hud->DiveButton() : nullptr;
        },
        [self] {
            DiveController* d = self.Get();
            GameManager* h = GameManager::I();
            return !d || d->Active() || (h && h->HasSave() && h->Save().dives > 0);
        });
    // Done after two collected pieces, or as soon as no dive is running.
    tut->ShowHint(kHintSwim, nullptr, nullptr, [self] {
        DiveController* d = self.Get();
        return !d || !d->Active() || d->Collected() > 1;
    });
}

// --- Automation -------------------------------------------------------------------

void DiveController::DebugSwimTo(const glm::vec3& point) {
    // Works only in the Diving state and, unlike SteerTo, doesn't limit the point to the steering
    // circle.
    if (state_ != State::Diving) return;
    if (Diver* d = diver_.Get()) d->SetTarget({point.x, Seabed::Height(point.x, point.z) + swimHeight, point.z});
}

std::optional<glm::vec3> DiveController::NearestLoot() const {
    std::optional<glm::vec3> from = DiverPosition();
    std::optional<glm::vec3> best;
    float bestD = 0;
    for (const auto& w : loot_) {
        SeabedLoot* piece = w.Get();
        if (!piece || piece->Taken) continue;
        const glm::vec3 p = piece->transform().Position();
        // Without a visible diver, distances are measured from the world origin instead.
        const float d = from ? glm::length(p - *from) : glm::length(p);
        if (!best || d < bestD) {
            best = p;
            bestD = d;
        }
    }
    return best;
}

// --- Feedback ---------------------------------------------------------------------

void DiveController::Sound(const char* which, float volume, float spread) const {
    GameManager* hub = Hub();
    AudioManager* audio = hub ? hub->Audio() : nullptr;
    if (!audio) return;
    // A name the sound library doesn't know plays nothing.
    if (const SoundLibrary::Clip* clip = audio->sounds.Field(which)) audio->Play(*clip, volume, spread);
}

}  // namespace game
