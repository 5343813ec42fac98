#pragma once
// TurretBuilding: the harpoon thrower and the cannon. Once the game has
// started it keeps a target among the enemies in range, turns its head
// toward it and fires a projectile every fireInterval seconds.
//
// The cooldown runs down also without a target, so a turret that has
// waited fires in the first frame it has one. A target is kept while it
// lives (the same life of its pooled object) and stays within Range + 1 m
// in 3D; otherwise the nearest enemy within Range is taken (pirate ships
// only when `targetsPirates`). Without a target the head scans slowly.
// A turret with no head still fires; with no muzzle its shots start
// 1.5 m above the building. Nothing of it is saved.

#include <cstdint>
#include <string>

#include "Buildings/Building.h"
#include "engine/core/Object.h"

namespace engine {
class Template;
}

namespace game {

class Enemy;

class TurretBuilding : public Building {
public:
    static constexpr const char* kStatsText = "射程 {0:0.#} 米  伤害 {1:0.#}\n每 {2:0.#} 秒攻击一次{3}";
    static constexpr const char* kPirates = "（可攻击海盗船）";
    static constexpr const char* kSharksOnly = "（只攻击鲨鱼）";
    static constexpr float kCannonArc = 3.5f;
    static constexpr float kHarpoonArc = 0.6f;

    // --- Authored parts and tuning -------------------------------------------
    engine::Transform* turret = nullptr;  // the turning head; the visual when not authored
    engine::Transform* muzzle = nullptr;  // where shots start
    // The shot (a Projectile template); none fires nothing but keeps the rhythm.
    const engine::Template* projectilePrefab = nullptr;
    bool targetsPirates = true;
    bool isCannon = false;     // a cannon, else a harpoon thrower
    float turnSpeed = 360.0f;  // degrees per second

    void Init(const BuildingDefinition* def, RaftTile* tile, int level) override;
    void Update() override;
    std::string StatsText(int level) const override;

    // range + 1.5 × (level − 1) metres.
    float Range(int level) const;
    // LevelMulFor(level) × damage × (1 + EnemyDamage relic bonus + the
    // staffed watchtowers' aura); the bonus only with the game hub.
    float Damage(int level) const;
    // One shot at the current target (nothing without one).
    void Fire();

    // --- State -------------------------------------------------------------------
    // The current target while it is the same live enemy; else nullptr.
    Enemy* Target() const;
    float Cooldown() const { return cooldown_; }
    void SetCooldown(float s) { cooldown_ = s; }

private:
    bool KeepsTarget(const Enemy& e) const;

    float cooldown_ = 0;
    engine::Weak<Enemy> target_;
    uint32_t targetLife_ = 0;
};

}  // namespace game
