/*
 * Steers one shark from its spawn point to the raft, around it and against its edge, one state
 * step per frame. Init has to run for each new life, as it resets the state, ring angle, timers
 * and held tile. The swimming states share MoveTowards, which sets the position on the waves and
 * turns the shark through Face. Bite does the stealing, and OnDeath hands the motion over to a
 * tween that releases the object at its end.
 */
#include "Combat/Shark.h"

#include <algorithm>
#include <cmath>

#include "Characters/CharacterAnimator.h"
#include "Combat/CombatFx.h"
#include "Core/GameManager.h"
#include "Core/IHubRaft.h"
#include "Ocean/OceanWaves.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftTile.h"
#include "Util/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace game {

namespace {

// Height is left out: the shark rides the waves below its goals, and a vertical gap could keep the
// arrival checks from passing.
float FlatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

glm::vec3 Shark::RaftRoot() const {
    GameManager* hub = GameManager::I();
    IHubRaft* raft = hub ? hub->RaftLink() : nullptr;
    return raft ? raft->RootPosition() : glm::vec3(0.0f);
}

RaftTile* Shark::TargetTile() const { return targetTile_.Get(); }

float Shark::RingRadius() const {
    GameManager* hub = GameManager::I();
    IHubRaft* raft = hub ? hub->RaftLink() : nullptr;
    // A raft of radius 4 gives a ring of 7.5. Without a raft the ring is still 3.5, so the Circle
    // step has a divisor above zero.
    return (raft ? raft->Radius() : 0.0f) + 3.5f;
}

glm::vec3 Shark::RingPoint(float a) const {
    const float r = RingRadius();
    return RaftRoot() + glm::vec3(std::cos(a) * r, 0.0f, std::sin(a) * r);
}

void Shark::Init(float hpMul) {
    Enemy::Init(hpMul);
    state_ = S::Approach;
    circleTime_ = engine::Random::Range(3.0f, 6.0f);
    // The angle on the ring, measured around the ring's own centre.
    const glm::vec3 rel = transform().Position() - RaftRoot();
    // Uses the same axes as RingPoint (cosine on x, sine on z), so the first goal lies on the line
    // from the raft through the spawn point: an offset of (10, 0) gives angle 0.
    angle_ = std::atan2(rel.z, rel.x);
    // This timer runs only while the shark is parked at a tile, so the first bite comes 0.6 s
    // after arrival and later ones after biteInterval.
    biteTimer_ = 0.6f;
    wag_ = 0.0f;
    targetTile_.Reset();
    if (wake) wake->Play();
}

void Shark::Update() {
    Enemy::Update();
    const float dt = engine::Time::DeltaTime();
    // 1.
    wag_ += dt * (state_ == S::Attack ? 14.0f : 8.0f);
    // wag_ is a running phase, so the faster rate during an attack speeds up the tail without a
    // jump in its angle.
    if (tail) tail->SetLocalRotation(engine::AngleAxis(28.0f * std::sin(wag_), glm::vec3(0, 1, 0)));
    // 2.
    if (state_ == S::Dying) return;
    if (anim) anim->Play(state_ == S::Approach ? CharacterAnimator::Act::SwimFast : CharacterAnimator::Act::Swim);
    switch (state_) {
        case S::Approach: {  // 3.
            const glm::vec3 goal = RingPoint(angle_);
            MoveTowards(goal, 1.3f * swimSpeed);
            if (FlatDistance(transform().Position(), goal) < 0.6f) state_ = S::Circle;
            break;
        }
        case S::Circle: {  // 4.
            // Linear speed over radius gives the turn rate: 4.5 / 7.5 = 0.6 rad/s. The goal runs
            // at swimSpeed and the shark may do 1.5 times that, so it can catch up.
            angle_ += swimSpeed / RingRadius() * dt;
            MoveTowards(RingPoint(angle_), 1.5f * swimSpeed);
            circleTime_ -= dt;
            if (circleTime_ <= 0.0f) {
                GameManager* hub = GameManager::I();
                RaftGrid* raft = hub ? hub->Raft() : nullptr;
                RaftTile* tile = raft ? raft->NearestEdgeTile(transform().Position()) : nullptr;
                targetTile_.Reset(tile);
                // Reloaded whether or not a tile was found: it spaces out retries, and it is also
                // the wait left over when an attack loses its tile.
                circleTime_ = 3.0f;
                if (tile) state_ = S::Attack;
            }
            break;
        }
        case S::Attack: {  // 5.
            RaftTile* tile = targetTile_.Get();
            if (!tile) {
                state_ = S::Circle;
                break;
            }
            const glm::vec3 tilePos = tile->transform().Position();
            glm::vec3 out = tilePos - RaftRoot();
            out.y = 0.0f;
            // A tile right at the raft's centre has no outward side, so +z is used instead of
            // normalizing a zero vector.
            out = glm::dot(out, out) > 1e-8f ? glm::normalize(out) : glm::vec3(0, 0, 1);
            const glm::vec3 goal = tilePos + out * 1.7f;
            if (FlatDistance(transform().Position(), goal) > 0.4f) {
                MoveTowards(goal, swimSpeed);
            } else {
                Face(-out);
                biteTimer_ -= dt;
                if (biteTimer_ <= 0.0f) Bite(out);
            }
            break;
        }
        case S::Dying:
            break;
    }
}

void Shark::MoveTowards(const glm::vec3& goal, float speed) {
    const glm::vec3 pos = transform().Position();
    glm::vec2 delta(goal.x - pos.x, goal.z - pos.z);
    const float distance = glm::length(delta);
    const float step = speed * engine::Time::DeltaTime();
    glm::vec2 flat(pos.x, pos.z);
    // Landing exactly on the goal within one step prevents overshoot and jitter around it.
    if (distance <= step) flat = glm::vec2(goal.x, goal.z);
    else if (distance > 0.0f) flat += delta / distance * step;
    // flat.y holds world z. The wave is sampled at the new spot, so the height matches where the
    // shark now is.
    transform().SetPosition({flat.x, OceanWaves::Height(flat.x, flat.y) - depth, flat.y});
    if (distance > 0.1f) Face(glm::vec3(delta.x, 0.0f, delta.y));
}

void Shark::Face(const glm::vec3& direction) {
    const glm::vec3 flat(direction.x, 0.0f, direction.z);
    if (glm::dot(flat, flat) < 0.0001f) return;
    const glm::quat look = engine::LookRotation(glm::normalize(flat), glm::vec3(0, 1, 0));
    // At 60 frames per second t is 0.1: each frame closes a tenth of the remaining angle, fast at
    // first and gentle at the end.
    transform().SetRotation(engine::Slerp(transform().Rotation(), look, 6.0f * engine::Time::DeltaTime()));
}

void Shark::Bite(const glm::vec3& out) {
    if (anim) anim->PlayOnce(CharacterAnimator::Act::Bite, 1.4f);
    biteTimer_ = biteInterval;
    RaftTile* tile = targetTile_.Get();
    // Without a held tile the bite still steals, using the shark's own position as the place.
    const glm::vec3 at = tile ? tile->transform().Position() : transform().Position();
    if (tile) tile->Shake(1.0f);
    StealFromPlayer(ResourceType::Wood, 0.025, 2, at);
    StealFromPlayer(ResourceType::Food, 0.02, 1, at + glm::vec3(0.8f, 0.0f, 0.0f));
    CombatFx::Sound("sharkBite", 0.9f, 0.1f);
    CombatFx::Shake(0.12f, 0.2f);
    CombatFx::Effect("splashSmall", at + out * 1.2f, 1.0f);
    if (visual) {
        // Owned by the shark, so the step never outlives the visual part.
        engine::Transform* v = visual;
        Tween::Run(
            0.3f,
            [v](float k) {
                glm::vec3 p = v->LocalPosition();
                // The sine goes 0, 1, 0 over the tween, so the lunge reaches 0.6 after 0.15 s and
                // leaves z back at 0.
                p.z = 0.6f * std::sin(engine::kPi * k);
                v->SetLocalPosition(p);
            },
            Ease::Linear, {}, 0.0f, false, this);
    }
}

void Shark::OnDeath() {
    state_ = S::Dying;
    if (wake) wake->Stop();
    GameManager* hub = GameManager::I();
    const double mul = hub ? hub->ItemValueMultiplier() : 1.0;
    const glm::vec3 pos = transform().Position();
    Cost reward;
    reward.food = 10.0 * mul;
    reward.gold = 6.0 * mul;
    GiveReward(reward, pos);
    if (hub && hub->HasSave()) hub->Save().sharksKilled += 1;
    CombatFx::Sound("enemyDie", 1.0f, 0.05f);
    CombatFx::Effect("splashBig", pos, 1.2f);
    CombatFx::Shake(0.2f, 0.3f);
    engine::Transform* v = visual;
    engine::Transform* self = &transform();
    const glm::vec3 start = pos;
    engine::Weak<Shark> me(this);
    Tween::Run(
        1.4f,
        [v, self, start](float k) {
            // The roll is complete at half time, since 2k is capped at 1. The squared k makes the
            // sinking start slowly: 0.625 deep at half time, 2.5 at the end.
            if (v) v->SetLocalRotation(engine::AngleAxis(180.0f * std::min(2.0f * k, 1.0f), glm::vec3(0, 0, 1)));
            self->SetPosition(start - glm::vec3(0.0f, 2.5f * k * k, 0.0f));
        },
        Ease::Linear,
        [me] {
            if (Shark* s = me.Get()) s->Release();
        },
        0.0f, false, this);
}

}  // namespace game
