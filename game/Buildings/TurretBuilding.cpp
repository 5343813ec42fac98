/*
 * Each frame Update runs the cooldown down, settles which enemy to shoot at, turns the head and
 * calls Fire once the wait is over. The choice goes into target_ and targetLife_ before the shot,
 * because Fire takes no argument and reads it back through Target. Range and Damage are worked out
 * afresh on each call from the definition and the level, so a level change counts from the next
 * search or shot.
 */
#include "Buildings/TurretBuilding.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "Combat/CombatFx.h"
#include "Combat/Enemy.h"
#include "Combat/EnemyDirector.h"
#include "Combat/Projectile.h"
#include "Core/GameManager.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftLinks.h"
#include "Util/Tween.h"
#include "engine/core/Format.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void TurretBuilding::Init(const BuildingDefinition* def, RaftTile* tile, int level) {
    Building::Init(def, tile, level);
    // Code-built turrets are one model: it turns as a whole, and the shot
    // leaves from the barrel's end in front of it.
    if (!turret) turret = visual;
    if (!muzzle && turret) {
        // The muzzle is a child of the head, so the point where shots start swings round with it.
        engine::GameObject* m = scene().CreateObject("Muzzle", turret);
        m->transform().SetLocalPosition({0.0f, 0.9f, 0.9f});
        muzzle = &m->transform();
    }
}

float TurretBuilding::Range(int level) const {
    if (!def_) return 0;
    return def_->range + 1.5f * static_cast<float>(level - 1);
}

float TurretBuilding::Damage(int level) const {
    if (!def_) return 0;
    float bonus = 0;
    if (GameManager* hub = GameManager::I()) {
        bonus = RaftLinks::I().RelicBonus(RelicStat::EnemyDamage);
        if (RaftGrid* grid = hub->Raft()) bonus += grid->AuraTotal("watchtower");
    }
    // The bonuses are summed before they multiply: damage 10, a level factor of 1.5, relics 0.1
    // and aura 0.2 give 10 × 1.5 × 1.3 = 19.5.
    return LevelMulFor(level) * def_->damage * (1.0f + bonus);
}

Enemy* TurretBuilding::Target() const {
    Enemy* e = target_.Get();
    return e && e->Life() == targetLife_ ? e : nullptr;
}

bool TurretBuilding::KeepsTarget(const Enemy& e) const {
    if (!e.Alive()) return false;
    // The extra metre keeps a target at the edge from being dropped and found again: with a range
    // of 10, one at 10.5 m is kept but would not be newly chosen.
    return glm::distance(e.transform().Position(), transform().Position()) <= Range(level_) + 1.0f;
}

void TurretBuilding::Update() {
    Building::Update();
    GameManager* hub = GameManager::I();
    if (!hub || !RaftLinks::I().Started() || !def_) return;
    const float dt = engine::Time::DeltaTime();
    cooldown_ -= dt;

    Enemy* target = Target();
    if (!target || !KeepsTarget(*target)) {
        EnemyDirector* director = hub->Enemies();
        target = director ? director->FindTarget(transform().Position(), Range(level_), targetsPirates) : nullptr;
        target_.Reset(target);
        targetLife_ = target ? target->Life() : 0;
    }

    if (target) {
        if (turret) {
            glm::vec3 dir = target->AimPoint() - turret->Position();
            dir.y = 0;
            // Within 0.1 m horizontally there is no steady direction to look along, so the head
            // holds still.
            if (glm::dot(dir, dir) > 0.01f)
                turret->SetRotation(engine::RotateTowards(turret->Rotation(), engine::LookRotation(dir), turnSpeed * dt));
        }
        if (cooldown_ <= 0) {
            cooldown_ = def_->fireInterval;
            Fire();
        }
    } else if (turret) {
        const float t = static_cast<float>(engine::Time::TimeSinceStart());
        // The sweep reaches 60° to each side and takes about 15.7 s (2π / 0.4). Its fastest, 24°
        // per second, is below the 40° limit, so the head can follow it.
        const glm::quat scan = engine::AngleAxis(60.0f * std::sin(0.4f * t), {0.0f, 1.0f, 0.0f});
        turret->SetLocalRotation(engine::RotateTowards(turret->LocalRotation(), scan, 40.0f * dt));
    }
}

void TurretBuilding::Fire() {
    Enemy* target = Target();
    if (!target) return;
    const glm::vec3 origin = muzzle ? muzzle->Position() : transform().Position() + glm::vec3(0.0f, 1.5f, 0.0f);
    Projectile::Fire(projectilePrefab, origin, target, Damage(level_), isCannon ? kCannonArc : kHarpoonArc);
    if (isCannon) {
        CombatFx::Sound("cannon", 0.7f, 0.05f);
        CombatFx::Effect("muzzle", origin, 0.8f);
        Tween::Punch(turret, 0.25f, 0.25f);
    } else {
        CombatFx::Sound("harpoon", 0.6f, 0.05f);
    }
}

std::string TurretBuilding::StatsText(int level) const {
    if (!def_) return {};
    return engine::Format(kStatsText, Range(level), Damage(level), def_->fireInterval,
                          targetsPirates ? kPirates : kSharksOnly);
}

}  // namespace game
