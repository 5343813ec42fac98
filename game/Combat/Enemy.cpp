/*
 * Runs the life of a raft attacker: Init opens it, Damage wears it down with feedback, and the
 * subclass's OnDeath, called from there, ends it. The alive flag gates damage, and the life
 * counter tells one use of a pooled object from the next. Rewards and thefts go through the hub's
 * bank and do nothing without a loaded save, while Release takes the enemy out of the director and
 * returns it to the pool.
 */
#include "Combat/Enemy.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Combat/CombatFx.h"
#include "Combat/EnemyDirector.h"
#include "Combat/HealthBar.h"
#include "Combat/HitCollider.h"
#include "Core/GameEvents.h"
#include "Core/GameManager.h"
#include "Core/IHubRelics.h"
#include "Core/IHubUI.h"
#include "Core/NumberFormat.h"
#include "Data/ResourceInfo.h"
#include "Raft/RaftGrid.h"
#include "Util/PrefabPool.h"
#include "Util/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace game {

namespace {

constexpr glm::vec4 kDamageColor{1.0f, 0.35f, 0.25f, 1.0f};
constexpr glm::vec4 kWallColor{0.7f, 0.9f, 1.0f, 1.0f};
constexpr glm::vec4 kStolenColor{1.0f, 0.3f, 0.25f, 1.0f};

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

int Enemy::FlashId() {
    static const int id = engine::Renderer::FlashId();
    return id;
}

float Enemy::HpFor(float baseHp, float hpMul) {
    // A bad multiplier is replaced before it is used, and a product that overflows gives 1 hit
    // point. With baseHp 3 and a multiplier of 1.5, 4.5 becomes 4.
    if (!std::isfinite(hpMul) || hpMul <= 0.0f) hpMul = 1.0f;
    const float raw = baseHp * hpMul;
    // nearbyint rounds halves to the even neighbour (4.5 → 4).
    const float hp = std::isfinite(raw) ? std::nearbyint(raw) : 1.0f;
    return std::max(1.0f, hp);
}

void Enemy::Init(float hpMul) {
    // Raised first, so a handle that stored the previous number no longer matches.
    ++life_;
    hp_ = maxHp_ = HpFor(baseHp, hpMul);
    alive_ = true;
    flash_ = 0.0f;
    ApplyFlash();
    if (hitCollider) hitCollider->SetEnabled(true);
    if (healthBar) healthBar->ResetBar();
    // A reused object may still carry its previous death or a punch.
    Tween::KillOwner(static_cast<engine::Object*>(this));
    if (visual) {
        Tween::KillOwner(visual);
        // The pose is reset after the tweens are killed, since a punch still running would write
        // over it.
        visual->SetLocalScale(glm::vec3(1.0f));
        visual->SetLocalRotation(glm::quat(1, 0, 0, 0));
        visual->SetLocalPosition(glm::vec3(0.0f));
    }
}

void Enemy::Update() {
    // Once the flash has reached 0 and that 0 has been written, idle frames cost nothing more.
    if (flash_ <= 0.0f) return;
    // At 7 per second a full flash fades in about 0.14 s.
    flash_ = std::max(0.0f, flash_ - 7.0f * engine::Time::DeltaTime());
    ApplyFlash();
}

glm::vec3 Enemy::AimPoint() const {
    if (aimPoint) return aimPoint->Position();
    return transform().Position() + glm::vec3(0.0f, 0.5f, 0.0f);
}

void Enemy::ApplyFlash() {
    for (engine::Renderer* r : flashRenderers)
        if (r) r->SetFloat(FlashId(), flash_ * 0.85f);
}

void Enemy::Damage(float dmg, const glm::vec3& at) {
    // A NaN would pass into the hit points and make every later death test false, so it is turned
    // away here.
    if (!alive_ || !std::isfinite(dmg)) return;
    dmg = std::max(0.0f, dmg);
    // 1.
    flash_ = 1.0f;
    // May fall below 0; the bar's share is clamped further down.
    hp_ -= dmg;
    ApplyFlash();
    // 2.
    if (visual) Tween::Punch(visual, 0.18f, 0.2f);
    // 3.
    CombatFx::FloatText(at + glm::vec3(0.0f, 0.8f, 0.0f), NumberFormat::Short(std::ceil(static_cast<double>(dmg))),
                        kDamageColor, 1.1f);
    // 4.
    CombatFx::Sound("hit", 0.8f, 0.15f);
    CombatFx::HitStop(0.035f);
    // 5.
    if (healthBar) healthBar->Set(engine::Clamp01(maxHp_ > 0 ? hp_ / maxHp_ : 0.0f));
    // 6.
    OnDamaged();
    // 7.
    if (hp_ <= 0.0f && alive_) {
        // Cleared before the calls below, so damage dealt from inside them is ignored and the
        // enemy dies once. OnDeath finishes before listeners hear of the kill.
        alive_ = false;
        if (hitCollider) hitCollider->SetEnabled(false);
        if (healthBar) healthBar->Hide();
        OnDeath();
        GameEvents::RaiseEnemyKilled(this);
    }
}

void Enemy::GiveReward(const Cost& reward, const glm::vec3& at) {
    GameManager* hub = GameManager::I();
    if (!hub || !hub->HasSave()) return;
    const double bonus = hub->RelicLink() ? hub->RelicLink()->Bonus(RelicStat::EnemyReward) : 0.0;
    const Cost paid = reward * (1.0 + bonus);
    for (ResourceType t : ResourceInfo::All) {
        // A reward of 10 with a bonus of 0.15 gives 11.5 and pays 12.
        const double amount = std::ceil(paid[t]);
        // Written as a negation so that NaN is skipped along with zero and negative amounts.
        if (!(amount > 0)) continue;
        hub->Bank().Add(t, amount);
        if (IHubUI* ui = hub->UILink()) ui->FlyResource(t, amount, at);
    }
}

double Enemy::StealFromPlayer(ResourceType t, double percent, double min, const glm::vec3& at) {
    GameManager* hub = GameManager::I();
    if (!hub || !hub->HasSave()) return 0;
    // 1.–3.
    RaftGrid* raft = hub->Raft();
    // Without a raft the theft goes ahead at full strength.
    const double defense = raft ? static_cast<double>(raft->Defense()) : 0.0;
    const bool walled = raft && raft->IsWalled(raft->WorldToCoord(at));
    const Theft theft = TheftAfterDefense(t, defense, walled, percent, min);
    if (theft.wallText) CombatFx::FloatText(at + glm::vec3(0.0f, 1.8f, 0.0f), kWallBlocked, kWallColor, 0.9f);
    percent = theft.percent;
    min = theft.min;
    // 4.
    const double stolen = hub->Bank().Steal(t, percent, min);
    // 5.
    if (stolen > 0)
        CombatFx::FloatText(at + glm::vec3(0.0f, 1.2f, 0.0f),
                            "-<sprite name=\"" + Lower(ResourceInfo::Key(t)) + "\">" + NumberFormat::Short(stolen),
                            kStolenColor, 1.0f);
    return stolen;
}

Enemy::Theft Enemy::TheftAfterDefense(ResourceType t, double defense, bool walled, double percent, double min) {
    // Defence is a share: held to [0, 1], so a theft never turns into a gift.
    double d = std::isfinite(defense) ? defense : 0.0;
    // A wall raises a weak defence and never lowers a strong one. Defence 0.3 on a walled cell
    // becomes 0.9, so a theft of 20 percent with a minimum of 10 shrinks to 2 percent and 1.
    if (walled) d = std::max(d, 0.9);
    d = std::clamp(d, 0.0, 1.0);
    Theft out{percent, min, false};
    if (d > 0) {
        out.percent *= 1.0 - d;
        out.min *= 1.0 - d;
        out.wallText = t == ResourceType::Wood && d >= 0.5;
    }
    return out;
}

void Enemy::Release() {
    GameManager* hub = GameManager::I();
    // The director lets go first, so it does not keep an enemy that the pool may hand out again.
    // Callers should not use the enemy after this.
    if (EnemyDirector* director = hub ? hub->Enemies() : nullptr) director->Unregister(this);
    PrefabPool::Release(engine::Weak<engine::GameObject>(&gameObject()));
}

}  // namespace game
