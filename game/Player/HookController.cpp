/*
 * Turns pointer presses into hook throws and harpoon shots. Update passes the gates in
 * InputBlocked first, then sends a new press to HandleTap or times a held one for repeat throws.
 * TryThrow picks a free hook and hands it a callback for the hero's hand, while Attack launches a
 * harpoon under its own cooldown. Upgrade and relic values are read at the moment of use, so
 * changes apply from the next throw; without a hub they fall back to 1 and 0.
 */
#include "Player/HookController.h"

#include <algorithm>
#include <cmath>

#include "Core/GameManager.h"
#include "Core/IHubRaft.h"
#include "Core/IHubRelics.h"
#include "Floating/SeaLinks.h"
#include "Player/Hero.h"
#include "Player/Hook.h"
#include "Util/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace game {

namespace {

const SeaLinks& L() { return SeaLinks::I(); }

// A link that is not set counts as "no", so an absent system does not block input.
bool Ask(const std::function<bool()>& f) { return f && f(); }

float RelicBonus(RelicStat stat) {
    GameManager* hub = GameManager::I();
    IHubRelics* relics = hub ? hub->RelicLink() : nullptr;
    return relics ? relics->Bonus(stat) : 0.0f;
}

float Upgrade(UpgradeType t) {
    GameManager* hub = GameManager::I();
    return hub ? hub->UpgradeValue(t) : 1.0f;
}

void Sound(const char* name, float volume, float spread) {
    if (L().playSound) L().playSound(name, volume, spread);
}

}  // namespace

void HookController::Start() {
    if (!cam) cam = engine::Camera::Main();
    FindHero();
}

Hero* HookController::FindHero() {
    if (!hero) hero = scene().FindObjectOfType<Hero>();
    return hero;
}

int HookController::TouchCount() { return engine::Input::TouchCount(); }

// With the default base range a raft of radius 5 reaches 21 units; without a raft the reach is 16.
float HookController::MaxRange() const {
    GameManager* hub = GameManager::I();
    IHubRaft* raft = hub ? hub->RaftLink() : nullptr;
    return (raft ? raft->Radius() : 0.0f) + baseRange;
}

float HookController::GrabRadius() const {
    return Upgrade(UpgradeType::HookRadius) * (1.0f + RelicBonus(RelicStat::HookRadius));
}

int HookController::HookCount() const {
    if (hooks.empty()) return 0;
    const float v = Upgrade(UpgradeType::HookCount);
    // Half to even: 2.5 gives 2, 3.5 gives 4.
    const float n = std::isfinite(v) ? std::nearbyint(v) : 1.0f;
    // The limits are compared as floats before the cast, because converting a float too large for
    // int is undefined. With four hooks authored, a value of 0 gives 1 and a value of 9 gives 4.
    const int count = n < 1.0f ? 1 : (n > static_cast<float>(hooks.size()) ? static_cast<int>(hooks.size()) : static_cast<int>(n));
    return count;
}

bool HookController::AnyHookIdle() const {
    const int n = HookCount();
    for (int i = 0; i < n; ++i)
        if (hooks[static_cast<size_t>(i)] && hooks[static_cast<size_t>(i)]->IsIdle()) return true;
    return false;
}

bool HookController::InputBlocked() const {
    GameManager* hub = GameManager::I();
    if (!hub || !hub->Started()) return true;
    if (Ask(L().modalOpen)) return true;
    if (Ask(L().buildModeActive)) return true;
    // Build mode already reads as inactive in the frame that left it, so without this check the
    // same press could also throw a hook.
    if (L().buildExitFrame && L().buildExitFrame() == engine::Time::FrameCount()) return true;
    if (Ask(L().diveActive)) return true;
    if (Ask(L().storyPlaying)) return true;
    if (Ask(L().fishingBusy)) return true;
    return TouchCount() >= 2;
}

void HookController::Update() {
    const float dt = engine::Time::DeltaTime();
    // Runs ahead of the gates so the cooldown also expires while input is blocked.
    attackTimer_ -= dt;
    if (InputBlocked()) {
        // Marks a press still held when the gate opens as dead: closing a popup with the finger
        // down must not start repeat throws. Only a new press clears the mark.
        pressBlocked_ = true;
        return;
    }
    if (engine::Input::GetMouseButtonDown(engine::MouseButton::Left)) {
        holdTimer_ = 0;
        pressBlocked_ = Ask(L().pointerOverUI);
        if (!pressBlocked_) HandleTap(engine::Input::PointerPosition());
        return;
    }
    if (!engine::Input::GetMouseButton(engine::MouseButton::Left) || pressBlocked_) return;
    holdTimer_ += dt;
    if (holdTimer_ < holdDelay) return;
    repeatTimer_ -= dt;
    if (repeatTimer_ > 0) return;
    // Set before the point is tested, so a hold over the raft or off the water also waits a full
    // interval before the next try.
    repeatTimer_ = holdRepeat;
    glm::vec3 point;
    if (!TryGetWaterPoint(engine::Input::PointerPosition(), point)) return;
    if (L().isOnRaft && L().isOnRaft(point, 0.3f)) return;
    // The result is ignored on purpose of the hold path: with no hook free it waits silently,
    // whereas a tap shows the refusal.
    TryThrow(point, false);
}

void HookController::HandleTap(const glm::vec2& screen) {
    if (cam) {
        const engine::Ray ray = cam->ScreenPointToRay(screen);
        // 1. An enemy under the finger.
        if (L().enemyUnderRay)
            if (engine::Component* enemy = L().enemyUnderRay(ray)) {
                Attack(enemy);
                return;
            }
        // 2. The raft.
        const RaftTap tap = L().tapRaft ? L().tapRaft(ray) : RaftTap::None;
        if (tap != RaftTap::None) {
            if (tap == RaftTap::HeroTile) {
                if (Hero* h = FindHero()) Tween::Punch(&h->transform(), 0.3f, 0.35f);
            } else if (tap == RaftTap::Other && L().tryTapNpc) {
                L().tryTapNpc(screen);
            }
            // Any hit on the raft ends the tap here, so it cannot also throw at the water behind
            // the tile.
            return;
        }
    }
    // 3. Open water.
    glm::vec3 point;
    if (!TryGetWaterPoint(screen, point)) return;
    if (L().isOnRaft && L().isOnRaft(point, 0.05f)) return;
    // 4. An enemy near the point, else a throw.
    if (L().findEnemy)
        if (engine::Component* enemy = L().findEnemy(point, 2.5f, true)) {
            Attack(enemy);
            return;
        }
    if (!TryThrow(point, false))
        if (Hero* h = FindHero()) h->ShowBusy();
}

bool HookController::TryGetWaterPoint(const glm::vec2& screen, glm::vec3& point) const {
    point = glm::vec3(0.0f);
    if (!cam) return false;
    const engine::Ray ray = cam->ScreenPointToRay(screen);
    if (std::fabs(ray.direction.y) < 1e-6f) return false;
    // Solves origin.y + distance * direction.y = 0: from height 20 with direction.y = -0.8 the
    // distance is 25.
    const float distance = -ray.origin.y / ray.direction.y;
    // Written as a negated comparison so that NaN is rejected too.
    if (!(distance > 0) || !std::isfinite(distance)) return false;
    point = ray.origin + ray.direction * distance;
    return true;
}

bool HookController::TryThrow(const glm::vec3& p, bool autoThrow) {
    if (Ask(L().diveActive)) return false;
    Hook* hook = nullptr;
    const int n = HookCount();
    for (int i = 0; i < n && !hook; ++i)
        if (Hook* h = hooks[static_cast<size_t>(i)]; h && h->IsIdle()) hook = h;
    if (!hook) return false;

    Hero* h = FindHero();
    const glm::vec3 centre = h ? h->transform().Position() : glm::vec3(0.0f);
    glm::vec3 point = p;
    glm::vec3 off(point.x - centre.x, 0.0f, point.z - centre.z);
    const float dist = std::sqrt(off.x * off.x + off.z * off.z);
    const float range = MaxRange();
    // Pulls a far point in along its own direction: with a range of 16, a tap 40 units away lands
    // 16 away. The division is reached only when dist exceeds the range.
    if (dist > range) point = centre + off / dist * range;

    // The hook keeps the callback after this call returns, so the hero is held weakly; if it is
    // destroyed, the rope ends at the spot saved here.
    engine::Weak<Hero> weakHero(h);
    const glm::vec3 fallback = centre + glm::vec3(0, 1.6f, 0);
    hook->Throw(
        [weakHero, fallback] {
            Hero* hh = weakHero.Get();
            return hh ? hh->HandPosition() : fallback;
        },
        point, GrabRadius(), Upgrade(UpgradeType::ReelSpeed) * (1.0f + RelicBonus(RelicStat::ReelSpeed)));
    if (h) h->PlayThrow(point);
    Sound("hookThrow", autoThrow ? 0.4f : 0.8f, 0.1f);
    return true;
}

void HookController::Attack(engine::Component* enemy) {
    // A shot during the cooldown is dropped, not queued, and HandleTap does not turn it into a
    // throw.
    if (!enemy || attackTimer_ > 0) return;
    attackTimer_ = attackCooldown;
    Hero* h = FindHero();
    const glm::vec3 target = enemy->transform().Position();
    if (h) h->PlayThrow(target);
    const glm::vec3 from = h ? h->HandPosition() : glm::vec3(0, 1.6f, 0);
    const float damage = Upgrade(UpgradeType::HookPower) * (1.0f + RelicBonus(RelicStat::EnemyDamage));
    if (L().launchHarpoon) L().launchHarpoon(enemy, from, damage, 0.5f);
    Sound("harpoon", 0.7f, 0.1f);
}

}  // namespace game
