/*
 * Runs a pirate ship through three states: it sails to a standing point off the raft, turns its
 * side to the raft and fires, then sinks. Init fixes that point from the spawn position, so the
 * ship must be placed first. Update moves and turns it in the first two states and lays the result
 * on the waves; each shot carries a callback that brings the hit back to OnRaftHit. OnDeath ends
 * this steering and hands the ship to a tween, which releases it when done.
 */
#include "Combat/PirateShip.h"

#include <algorithm>
#include <cmath>

#include "Combat/CombatFx.h"
#include "Combat/Projectile.h"
#include "Core/GameManager.h"
#include "Core/IHubRaft.h"
#include "Core/IHubUI.h"
#include "Floating/FloatingSpawner.h"
#include "Ocean/OceanWaves.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftTile.h"
#include "Util/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

namespace {

// The flat unit direction from a to b; zero when they stand on each other.
glm::vec3 FlatDir(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 d(b.x - a.x, 0.0f, b.z - a.z);
    // Normalising a zero vector would give NaN, so near-equal points yield zero and callers then
    // get no offset at all.
    return glm::dot(d, d) > 1e-8f ? glm::normalize(d) : glm::vec3(0.0f);
}

// Turns an angle (degrees) towards a target by at most maxDelta, along the
// shorter way; snaps when closer than the step.
float MoveTowardsAngle(float current, float target, float maxDelta) {
    // Goes through the 0/360 seam: from 350 towards 10 the difference is 20, so a step of 5 gives
    // 355. The result is not wrapped; a snap there returns 370, which is the same heading.
    const float diff = engine::DeltaAngle(current, target);
    if (std::abs(diff) <= maxDelta) return current + diff;
    return current + (diff > 0 ? maxDelta : -maxDelta);
}

// Spherical interpolation between two unit directions.
glm::vec3 SlerpDir(const glm::vec3& a, const glm::vec3& b, float t) {
    // Takes the rotation that carries a onto b and applies just the share t of it, so the result
    // stays a unit vector.
    const glm::quat full = engine::FromToRotation(a, b);
    return engine::Slerp(glm::quat(1, 0, 0, 0), full, t) * a;
}

}  // namespace

glm::vec3 PirateShip::RaftRoot() const {
    GameManager* hub = GameManager::I();
    IHubRaft* raft = hub ? hub->RaftLink() : nullptr;
    return raft ? raft->RootPosition() : glm::vec3(0.0f);
}

void PirateShip::Init(float hpMul) {
    Enemy::Init(hpMul);
    state_ = S::Approach;
    GameManager* hub = GameManager::I();
    IHubRaft* raft = hub ? hub->RaftLink() : nullptr;
    const glm::vec3 root = RaftRoot();
    const glm::vec3 pos = transform().Position();
    const glm::vec3 out = FlatDir(root, pos);
    // The point lies on the line from the raft to the spawn place, so the ship sails straight in.
    // It is fixed here and does not follow later changes of the raft's radius.
    standPos_ = root + out * ((raft ? raft->Radius() : 0.0f) + standOff);
    // Counts down in the siege alone, so the first shot comes about two seconds after arrival,
    // whatever the length of the approach.
    fireTimer_ = 2.0f;
    smoothedNormal_ = glm::vec3(0, 1, 0);
    // Yaw 0 looks along +z, hence atan2 of x over z; the negated offset makes the ship start with
    // its bow towards the raft.
    yaw_ = std::atan2(-(pos.x - root.x), -(pos.z - root.z)) * engine::kRad2Deg;
}

void PirateShip::Update() {
    Enemy::Update();
    const float dt = engine::Time::DeltaTime();
    // 1.
    if (flag)
        flag->SetLocalRotation(engine::AngleAxis(
            12.0f * std::sin(4.0f * static_cast<float>(engine::Time::TimeSinceStart())), glm::vec3(0, 1, 0)));
    // 2.
    if (state_ == S::Sinking) return;
    glm::vec3 pos = transform().Position();
    if (state_ == S::Approach) {  // 3.
        const glm::vec2 delta(standPos_.x - pos.x, standPos_.z - pos.z);
        const float distance = glm::length(delta);
        if (distance < 0.5f) {
            state_ = S::Siege;
        } else {
            // The step is capped at the distance left, so a long frame cannot overshoot. The
            // distance is at least 0.5 in this branch, so the divisions below never meet zero.
            const float step = std::min(speed * dt, distance);
            pos.x += delta.x / distance * step;
            pos.z += delta.y / distance * step;
            const float heading = std::atan2(delta.x, delta.y) * engine::kRad2Deg;
            yaw_ = MoveTowardsAngle(yaw_, heading, 90.0f * dt);
        }
    } else if (state_ == S::Siege) {  // 4.
        const glm::vec3 root = RaftRoot();
        const float toRaft = std::atan2(root.x - pos.x, root.z - pos.z) * engine::kRad2Deg;
        // A quarter turn away from the raft's direction, so the ship lies broadside while it
        // fires.
        yaw_ = MoveTowardsAngle(yaw_, toRaft + 90.0f, 40.0f * dt);
        fireTimer_ -= dt;
        if (fireTimer_ <= 0.0f) {
            // Restarted whether or not Fire succeeds, so a turn without a tile or muzzle is
            // skipped. The spread is 20 percent either way: an interval of 5 gives 4 to 6 seconds.
            fireTimer_ = fireInterval * engine::Random::Range(0.8f, 1.2f);
            Fire();
        }
    }
    // 5. Ride the waves.
    glm::vec3 normal(0, 1, 0);
    const float height = OceanWaves::Height(pos.x, pos.z, normal);
    // Follows the wave normal with a delay to soften choppy water: at 60 frames per second about
    // 1/30 of the gap closes per frame. The clamp matters for frames longer than half a second.
    smoothedNormal_ = glm::normalize(SlerpDir(smoothedNormal_, normal, engine::Clamp01(2.0f * dt)));
    const glm::vec3 up(0, 1, 0);
    // Leans by 80 percent of the smoothed slope, so a 10 degree wave tilts the ship 8 degrees.
    const glm::quat tilt = engine::FromToRotation(up, SlerpDir(up, smoothedNormal_, 0.8f));
    // Yaw is applied first and the tilt after it in world space, so the lean follows the water
    // whichever way the bow points.
    transform().SetPositionAndRotation({pos.x, height - 0.1f, pos.z}, tilt * engine::AngleAxis(yaw_, up));
}

bool PirateShip::Fire() {
    GameManager* hub = GameManager::I();
    RaftGrid* raft = hub ? hub->Raft() : nullptr;
    RaftTile* tile = raft ? raft->RandomTile() : nullptr;
    if (!tile || muzzles.empty() || !cannonball) return false;
    engine::Transform* muzzle = muzzles[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(muzzles.size())))];
    if (!muzzle) return false;
    const glm::vec3 from = muzzle->Position();
    // Ship and tile may both be gone when the ball lands, so the callback holds weak handles.
    // Without the ship the hit has no effect here; without the tile it still counts.
    engine::Weak<PirateShip> self(this);
    engine::Weak<RaftTile> target(tile);
    // The aim is the tile's position at the moment of firing, raised by 0.3.
    Projectile* ball = Projectile::FireAt(cannonball, from, tile->transform().Position() + glm::vec3(0, 0.3f, 0), 4.0f,
                                          [self, target](const glm::vec3& at) {
                                              if (PirateShip* s = self.Get()) s->OnRaftHit(target.Get(), at);
                                          });
    if (!ball) return false;
    CombatFx::Effect("muzzle", from, 1.0f);
    CombatFx::Sound("cannon", 0.8f, 0.1f);
    if (visual) Tween::Punch(visual, 0.08f, 0.25f);
    return true;
}

void PirateShip::OnRaftHit(RaftTile* tile, const glm::vec3& at) {
    CombatFx::Effect("explosion", at, 1.0f);
    CombatFx::Sound("explosion", 0.8f, 0.1f);
    CombatFx::Shake(0.3f, 0.35f);
    if (tile) tile->Shake(1.5f);
    StealFromPlayer(ResourceType::Wood, 0.03, 5, at);
    // Taken one unit to the side so that the two losses do not appear on the same spot.
    StealFromPlayer(ResourceType::Scrap, 0.03, 2, at + glm::vec3(1.0f, 0.0f, 0.0f));
}

void PirateShip::OnDeath() {
    // 1.
    state_ = S::Sinking;
    GameManager* hub = GameManager::I();
    const double mul = hub ? hub->ItemValueMultiplier() : 1.0;
    // Noted before the sinking starts; the reward, the chest and the path of the sinking all start
    // from this spot.
    const glm::vec3 pos = transform().Position();
    Cost reward;
    reward.gold = 30.0 * mul;
    GiveReward(reward, pos + glm::vec3(0, 2, 0));
    if (hub && hub->HasSave()) hub->Save().piratesKilled += 1;
    CombatFx::Sound("explosion", 1.0f, 0.05f);
    CombatFx::Sound("enemyDie", 1.0f, 0.05f);
    CombatFx::Shake(0.5f, 0.6f);
    if (IHubUI* ui = hub ? hub->UILink() : nullptr) ui->ShowToast(kSunkToast, kSunkToastSeconds);
    // 2. Four explosions over the hull, each where the ship then is.
    engine::Transform* self = &transform();
    for (int i = 0; i < 4; ++i) {
        const float x = engine::Random::Range(-2.0f, 2.0f);
        const float y = engine::Random::Range(0.5f, 2.0f);
        const float z = engine::Random::Range(-1.0f, 1.0f);
        const glm::vec3 offset(x, y, z);
        // Starts at 0, 0.25, 0.5 and 0.75 seconds, all within the three seconds of sinking. The
        // offset is turned with the ship when each one fires, so it stays on the hull as it rolls.
        Tween::After(
            0.25f * static_cast<float>(i),
            [self, offset] { CombatFx::Effect("explosion", self->Position() + self->Rotation() * offset, 1.2f); },
            false, this);
    }
    // 3.
    if (treasureChest && hub && hub->Spawner())
        hub->Spawner()->Spawn(treasureChest, pos + 4.0f * FlatDir(pos, RaftRoot()));
    // 4.
    const glm::quat startRot = transform().Rotation();
    engine::Weak<PirateShip> me(this);
    Tween::Run(
        3.0f,
        [self, pos, startRot](float k) {
            // The squared term makes the ship go down slowly at first: halfway through it has
            // dropped 1.5 of 6 units, while pitch and roll have reached half of their 25 and 35
            // degrees.
            self->SetPositionAndRotation(pos - glm::vec3(0.0f, 6.0f * k * k, 0.0f),
                                         startRot * engine::Euler(25.0f * k, 0.0f, 35.0f * k));
        },
        Ease::Linear,
        [me] {
            if (PirateShip* s = me.Get()) s->Release();
        },
        0.0f, false, this);
}

}  // namespace game
