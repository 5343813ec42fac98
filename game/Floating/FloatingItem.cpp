/*
 * Runs one floating item through its states, with Update stepping only the drifting and pulled
 * ones. Init starts a life, AttachTo and PullTo take the item out of the drift, and Despawn ends
 * it by leaving the spawner's list and returning to the pool. Position and spin are applied to the
 * root while wave tilt goes to the visual child, so neither disturbs the other. References to the
 * spawner and the pull target are weak and are checked at each use.
 */
#include "Floating/FloatingItem.h"

#include <cmath>
#include <utility>

#include "Floating/FloatingSpawner.h"
#include "Floating/SeaLinks.h"
#include "Ocean/OceanWaves.h"
#include "Util/PrefabPool.h"
#include "Util/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace game {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// The centre of the 2 m cell under a point when no raft answers.
glm::vec3 GridCellCentre(const glm::vec3& p) {
    // Cells are centred on even coordinates: x = 3.1 gives 1.55, rounds to 2 and yields a centre
    // at 4.
    return {2.0f * std::nearbyint(p.x / 2.0f), 0.0f, 2.0f * std::nearbyint(p.z / 2.0f)};
}

}  // namespace

void FloatingItem::Init(const FloatingItemDefinition* definition, const glm::vec3& drift, FloatingSpawner* owner) {
    // Whatever a previous life left behind goes first.
    Tween::KillOwner(this);
    if (visual) Tween::KillOwner(visual);
    Tween::KillOwner(&transform());
    pullTarget_.Reset();
    pullDone_ = nullptr;
    pullT_ = 0;
    pullDur_ = 1;

    def_ = definition;
    velocity_ = drift;
    state_ = State::Drifting;
    spawner_.Reset(owner);
    spin_ = engine::Random::Range(-20.0f, 20.0f);
    // The range of 10 exceeds a full sine cycle (about 6.28), so items spawned together do not bob
    // in step.
    bobPhase_ = engine::Random::Value() * 10.0f;
    life_ = 0;
    transform().SetRotation(engine::AngleAxis(engine::Random::Range(0.0f, 360.0f), kUp));
    transform().SetLocalScale(glm::vec3(1.0f));
    if (visual) {
        visual->SetLocalPosition(glm::vec3(0.0f));
        visual->SetLocalRotation(glm::quat(1, 0, 0, 0));
        Tween::Scale(visual, glm::vec3(0.0f), glm::vec3(1.0f), 0.6f, Ease::OutBack);
    }
}

void FloatingItem::AttachTo(engine::Transform* node, const glm::vec3& localOffset) {
    // The state changes even when node is null; the item then stops drifting and stays where it
    // is.
    state_ = State::Hooked;
    if (!node) return;
    transform().SetParent(node, true);
    // Read after the reparenting, so the start is in the node's space, the same space as
    // localOffset.
    const glm::vec3 from = transform().LocalPosition();
    engine::Weak<FloatingItem> self(this);
    Tween::Run(
        0.2f,
        [self, from, localOffset](float v) {
            if (FloatingItem* it = self.Get())
                it->transform().SetLocalPosition(from + (localOffset - from) * engine::Clamp01(v));
        },
        Ease::OutQuad, {}, 0.0f, false, this);
    Tween::Punch(visual ? visual : &transform(), 0.35f, 0.3f);
}

void FloatingItem::PullTo(engine::Transform* target, float duration, std::function<void()> done) {
    state_ = State::Pulled;
    // With a null target the pull rises and comes back down to its starting point.
    pullTarget_.Reset(target ? &target->gameObject() : nullptr);
    pullStart_ = transform().Position();
    pullT_ = 0;
    // A zero or negative duration ends the pull on its first step.
    pullDur_ = duration > 0.0001f ? duration : 0.0001f;
    // Replaces any callback still waiting from an earlier pull, which then never runs.
    pullDone_ = std::move(done);
}

void FloatingItem::Despawn() {
    state_ = State::Gone;
    Tween::KillOwner(this);
    if (visual) Tween::KillOwner(visual);
    Tween::KillOwner(&transform());
    // A pull cut short by Despawn drops its callback without running it.
    pullDone_ = nullptr;
    pullTarget_.Reset();
    FloatingSpawner* sp = spawner_.Get();
    if (sp) {
        sp->Unregister(this);
        // Moves the item out from under a hook's node before it goes to the pool, so the pooled
        // instance does not stay tied to that hook.
        if (engine::Transform* c = sp->Container()) transform().SetParent(c, true);
    }
    spawner_.Reset();
    if (gameObject().ActiveSelf()) PrefabPool::Release(engine::Weak<engine::GameObject>(&gameObject()));
}

void FloatingItem::Update() {
    const float dt = engine::Time::DeltaTime();
    if (state_ == State::Pulled)
        PullStep(dt);
    else if (state_ == State::Drifting)
        DriftStep(dt);
}

void FloatingItem::DriftStep(float dt) {
    life_ += dt;
    glm::vec3 p = transform().Position() + velocity_ * dt;

    // Keep off the deck: pushed outward from the centre of the cell under it.
    const SeaLinks& links = SeaLinks::I();
    if (links.isOnRaft && links.isOnRaft(p, radius)) {
        const glm::vec3 c = links.cellCentre ? links.cellCentre(p) : GridCellCentre(p);
        glm::vec3 off(p.x - c.x, 0.0f, p.z - c.z);
        glm::vec3 dir(0.0f);
        // Within about 3 cm of the centre the offset is too short to normalise, so the item is
        // pushed sideways to its drift instead. With no horizontal drift either, dir stays zero
        // and there is no push.
        if (glm::dot(off, off) < 0.001f) {
            const glm::vec3 side = glm::cross(velocity_, kUp);
            if (glm::dot(side, side) > 1e-12f) dir = glm::normalize(side);
        } else {
            dir = glm::normalize(off);
        }
        // 2.5 units per second, so a frame of 0.02 s moves the item 0.05 outward on top of its
        // drift.
        p += dir * 2.5f * dt;
    }

    glm::vec3 n;
    const float h = OceanWaves::Height(p.x, p.z, n);
    const float t = static_cast<float>(engine::Time::TimeSinceStart());
    transform().SetPosition({p.x, h + floatOffset + 0.04f * std::sin(2.0f * t + bobPhase_), p.z});
    transform().SetRotation(engine::AngleAxis(spin_ * dt, kUp) * transform().Rotation());

    if (visual) {
        // The tilt is applied after the yaw, in world space, so the lean follows the wave
        // whichever way the item has spun.
        const glm::quat tilt = engine::Slerp(glm::quat(1, 0, 0, 0), engine::FromToRotation(kUp, n), tiltAmount);
        visual->SetRotation(tilt * transform().Rotation());
    }
}

void FloatingItem::PullStep(float dt) {
    pullT_ += dt / pullDur_;
    engine::GameObject* targetObj = pullTarget_.Get();
    // If the target disappears during the pull, the item heads back to its starting point and the
    // callback still runs.
    const glm::vec3 target = targetObj ? targetObj->transform().Position() : pullStart_;
    const float k = engine::Clamp01(pullT_);
    // The ease covers the ground slowly at first while the sine adds height: halfway through time
    // the item is a quarter of the way along and 1.2 up. The sine is back to zero at k = 1, so the
    // pull ends on the target.
    const glm::vec3 pos =
        pullStart_ + (target - pullStart_) * Tween::Evaluate(Ease::InQuad, k) + kUp * (1.2f * std::sin(k * engine::kPi));
    transform().SetPosition(pos);
    if (pullT_ >= 1.0f) {
        state_ = State::Gone;
        // Moved to a local first because the callback may call Despawn or PullTo, both of which
        // overwrite pullDone_; running the member in place could destroy the function during its
        // own call.
        std::function<void()> done = std::move(pullDone_);
        pullDone_ = nullptr;
        if (done) done();
    }
}

}  // namespace game
