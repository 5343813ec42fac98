#pragma once
// EnemyDirector: decides when sharks and pirate ships come, keeps the list
// of live enemies, switches between the main and the battle music and
// answers target searches (GameManager::I()->Enemies()).
//
// Timers (scaled time) start at firstSharkDelay and kFirstPirateDelay when
// the director starts; nothing is saved but the seen flags. Each frame:
//   1. nothing before gameplay has started, while Paused() (the fishing
//      seat) or while fishing is busy;
//   2. the music is the battle theme while a pirate ship is alive or a
//      storm blows, else the main theme: switched when that changes, and
//      put right when someone else left the other surface theme playing
//      (music that is neither theme — a dive, a cutscene — is left alone);
//   3. the timers stand still while the tutorial step is below
//      tutorialStepBeforeEnemies, a dive runs or a cutscene plays;
//   4. sharks: when the timer is due and no popup is open, a shark comes
//      and the timer restarts from the level's sharkInterval. A due timer
//      keeps running below 0 while a popup is open, so the shark arrives
//      in the first frame without one;
//   5. pirates (only on levels with pirates): the same with pirateInterval,
//      but a turn that falls while a ship is afloat is lost: at most one
//      ship lives at a time.
// Enemies come from the raft's +z half, RandomEdgeSpawn(extra) away.
//
// The tutorial step is the tutorial controller's (the save's without one).
// A cutscene plays while the story manager says so; dives, cutscenes and
// fishing are also read from SeaLinks and UILinks (empty = not active). A
// popup counts as open while UIPopup::OpenCount() > 0 or
// CombatLinks::modalOpen answers true. At Start the director answers the
// story manager's enemyActive link when nobody else does.
//
// The list holds weak handles: an enemy destroyed without releasing itself
// (a reload) simply drops out of it.
//
// For turrets and taps:
//   Enemy* e = director->FindTarget(turretPos, range, true);
//   Projectile::Fire(tmpl, muzzlePos, e, damage, 0.6f);

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

namespace engine {
class Template;
class Transform;
}  // namespace engine

namespace game {

class Enemy;
class PirateShip;
class SeaLinks;
class Shark;

class EnemyDirector : public engine::Component {
public:
    // Texts shown to the player.
    static constexpr const char* kSharkToast = "<sprite name=\"shark\"> 鲨鱼来了！快点击它！";
    static constexpr float kSharkToastSeconds = 2.0f;
    static constexpr const char* kSharkTitle = "鲨鱼来袭！";
    static constexpr const char* kSharkSubtitle = "点击鲨鱼用鱼叉攻击它\n建造鱼叉塔可以自动防御";
    static constexpr const char* kPirateTitle = "海盗来袭！";
    static constexpr const char* kPirateFirstSubtitle = "疯狂点击海盗船，或建造加农炮防御\n击沉后会掉落大宝箱！";
    static constexpr const char* kPirateSubtitle = "击沉它，夺取宝箱！";
    // Seconds before the first pirate turn (not drawn from the interval).
    static constexpr float kFirstPirateDelay = 60.0f;
    // Flat distance taken off a pirate ship in target searches (its hull).
    static constexpr float kPirateHullAllowance = 2.5f;
    // Tap rays reach this far.
    static constexpr float kTapRayLength = 500.0f;

    // --- Authored (set by the scene builder before Awake) -----------------
    const engine::Template* sharkTemplate = nullptr;
    const engine::Template* pirateTemplate = nullptr;
    // The player's harpoon shot (the tap attack through SeaLinks).
    const engine::Template* harpoonTemplate = nullptr;
    engine::Transform* container = nullptr;  // parent of spawned enemies
    float firstSharkDelay = 70.0f;
    glm::vec2 pirateInterval{150.0f, 220.0f};
    int tutorialStepBeforeEnemies = 5;

    // --- State ----------------------------------------------------------------
    // Live (registered) enemies in spawn order, dying ones included.
    std::vector<Enemy*> Active() const;
    bool Paused() const { return paused_; }
    void SetPaused(bool on) { paused_ = on; }
    float SharkTimer() const { return sharkTimer_; }
    float PirateTimer() const { return pirateTimer_; }
    bool BattleMusic() const { return battleMusic_; }

    // --- Queries ----------------------------------------------------------------
    // The nearest alive enemy whose flat distance (a ship's less 2.5, never
    // below 0) is strictly below range; ties go to the earlier one.
    Enemy* FindTarget(const glm::vec3& pos, float range, bool includePirates) const;
    // The alive enemy whose hit collider the ray meets first within 500.
    Enemy* EnemyUnderRay(const engine::Ray& ray) const;
    bool AnyPirate() const;
    // Raft root + (cos a, 0, sin a) × (raft radius + extra), a in [25°, 155°].
    glm::vec3 RandomEdgeSpawn(float extra) const;

    // --- Spawning ---------------------------------------------------------------
    // Each takes an enemy from the pool, starts it at the level's enemyHpMul
    // and announces it; nullptr without a template or a scene.
    Shark* SpawnShark();
    PirateShip* SpawnPirate();
    void Unregister(Enemy* enemy);

    // Fills SeaLinks' enemy slots (tap ray, target search, harpoon launch).
    void LinkSea(SeaLinks& sea);

    // --- Component phases -------------------------------------------------------
    void Start() override;
    void Update() override;

private:
    bool PopupOpen() const;
    bool Blocked() const;
    int TutorialStep() const;
    static bool DiveActive();
    static bool StoryPlaying();
    static bool FishingBusy();
    void UpdateMusic();
    template <class T>
    T* Take(const engine::Template* tmpl, float extra);

    std::vector<engine::Weak<Enemy>> active_;
    float sharkTimer_ = 70.0f;
    float pirateTimer_ = kFirstPirateDelay;
    bool battleMusic_ = false;
    bool paused_ = false;
};

}  // namespace game
