/*
 * Flies a hook out along an arc, gathers floating items where it lands and hauls them back for
 * collection. Throw resets the data of a trip, then Update advances the state machine, with Land
 * and Arrive closing the outward and return legs. LateUpdate redraws the rope once the hook has
 * moved. The haul is held through weak references, since items may be destroyed while being reeled
 * in.
 */
#include "Player/Hook.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Core/GameManager.h"
#include "Floating/FloatingItem.h"
#include "Floating/FloatingSpawner.h"
#include "Floating/Loot.h"
#include "Floating/SeaLinks.h"
#include "Ocean/OceanWaves.h"
#include "Util/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"

namespace game {

namespace {

float HorizontalDistance(const glm::vec3& a, const glm::vec3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

void Sound(const char* name, float volume, float spread) {
    if (SeaLinks::I().playSound) SeaLinks::I().playSound(name, volume, spread);
}

}  // namespace

void Hook::Awake() {
    if (!attachPoint) attachPoint = &transform();
    // UpdateRope divides by the point count minus one, so a rope needs two points.
    if (ropeSegments < 2) ropeSegments = 2;
    if (rope) rope->SetPositionCount(ropeSegments);
    SetVisible(false);
}

void Hook::SetVisible(bool visible) {
    if (hookVisual) hookVisual->gameObject().SetActive(visible);
    if (rope) rope->SetVisible(visible);
}

// The result is not stored, so a spawner that changes is picked up at the next landing. The scene
// search runs only when neither the field nor the hub supplies one.
FloatingSpawner* Hook::FindSpawner() {
    if (spawner) return spawner;
    GameManager* hub = GameManager::I();
    if (hub && hub->Spawner()) return hub->Spawner();
    return scene().FindObjectOfType<FloatingSpawner>();
}

void Hook::Throw(Origin origin, const glm::vec3& to, float radius, float reelMul) {
    origin_ = std::move(origin);
    start_ = origin_ ? origin_() : transform().Position();
    target_ = {to.x, 0.0f, to.z};
    t_ = 0;
    state_ = State::Flying;
    grabRadius_ = radius;
    reelSpeed_ = baseReelSpeed * reelMul;
    const float d = HorizontalDistance(start_, target_);
    // The floor on the speed avoids dividing by zero. At speed 30 a throw of 15 units lasts 0.5 +
    // 0.18 = 0.68 s and its arc rises 0.12 * 15 + 1 = 2.8.
    flightDur_ = d / std::max(flightSpeed, 0.001f) + 0.18f;
    arcHeight_ = 0.12f * d + 1.0f;
    // Nothing of the previous throw carries over (spin, punch, haul).
    caught_.clear();
    settleTimer_ = 0;
    if (hookVisual) {
        Tween::KillOwner(hookVisual);
        hookVisual->SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    transform().SetPosition(start_);
    SetVisible(true);
    UpdateRope();
}

void Hook::Update() {
    const float dt = engine::Time::DeltaTime();
    switch (state_) {
    case State::Idle: break;
    case State::Flying: {
        t_ += dt / flightDur_;
        const float k = engine::Clamp01(t_);
        // The wave height is sampled anew each frame so the hook meets the moving surface. The arc
        // term 4k(1 - k) is 0 at both ends and 1 at k = 0.5, so it never shifts the start or the
        // landing point.
        const glm::vec3 end(target_.x, OceanWaves::Height(target_.x, target_.z), target_.z);
        transform().SetPosition(start_ + (end - start_) * k + glm::vec3(0, 4.0f * arcHeight_ * k * (1.0f - k), 0));
        if (hookVisual)
            hookVisual->SetLocalRotation(hookVisual->LocalRotation() * engine::AngleAxis(720.0f * dt, {1, 0, 0}));
        if (k >= 1.0f) Land();
        break;
    }
    case State::Settling: {
        settleTimer_ -= dt;
        glm::vec3 p = transform().Position();
        p.y = OceanWaves::Height(p.x, p.z) - 0.1f;
        transform().SetPosition(p);
        if (settleTimer_ <= 0) state_ = State::Reeling;
        break;
    }
    case State::Reeling: Reel(dt); break;
    }
}

void Hook::LateUpdate() {
    if (state_ != State::Idle) UpdateRope();
}

void Hook::Land() {
    const glm::vec3 at = transform().Position();
    const SeaLinks& links = SeaLinks::I();
    if (links.spawnEffect) links.spawnEffect("splashSmall", at, 0.8f);
    Sound("splashSmall", 0.7f, 0.15f);

    caught_.clear();
    if (FloatingSpawner* sp = FindSpawner()) {
        sp->ItemsInRadius(at, grabRadius_, Found);
        for (size_t i = 0; i < Found.size(); ++i) {
            const float fi = static_cast<float>(i);
            // Successive items sit 2.4 radians apart at a radius growing with the square root of
            // the index: item 0 hangs in the centre, item 4 at 0.7, and from item 12 on the radius
            // stays at 1.2.
            const float c = std::min(0.35f * std::sqrt(fi), 1.2f);
            Found[i]->AttachTo(attachPoint, {std::cos(2.4f * fi) * c, -0.2f - 0.05f * fi, std::sin(2.4f * fi) * c});
            caught_.emplace_back(Found[i]);
        }
        // The list is shared between hooks and holds raw pointers, so it is emptied as soon as the
        // items are kept weakly in caught_.
        Found.clear();
    }
    const bool any = !caught_.empty();
    if (links.spawnRing)
        links.spawnRing(at, grabRadius_, any ? glm::vec4(1, 0.95f, 0.4f, 1) : glm::vec4(1, 1, 1, 0.6f));
    if (any) {
        Sound("hookReel", 0.7f, 0.05f);
        if (hookVisual) Tween::Punch(hookVisual, 0.5f, 0.25f);
        if (caught_.size() >= 2 && links.showCombo) links.showCombo(static_cast<int>(caught_.size()), at);
    }
    state_ = State::Settling;
    settleTimer_ = any ? 0.12f : 0.05f;
}

void Hook::Reel(float dt) {
    const glm::vec3 o = origin_ ? origin_() : start_;
    glm::vec3 p = transform().Position();
    const float d = HorizontalDistance(p, o);
    const float step = reelSpeed_ * dt * (caught_.empty() ? 1.6f : 1.0f);
    // Counting the coming step into the threshold stops the hook from jumping past the hand on a
    // long frame, and the 0.4 keeps the division by d below away from zero.
    if (d <= step + 0.4f) {
        Arrive(o);
        return;
    }
    const glm::vec3 toward(o.x - p.x, 0.0f, o.z - p.z);
    p += toward / d * step;
    // Lifts the hook from the water to the hand over the last stretch: b is 0 from 4 units out and
    // 1 within 1 unit. At d = 2.5, b is 0.5 and its square puts the hook a quarter of the way up.
    const float b = engine::Clamp01((4.0f - d) / 3.0f);
    const float surface = OceanWaves::Height(p.x, p.z) + 0.05f;
    p.y = surface + (o.y - surface) * b * b;
    transform().SetPosition(p);
    // Scaling the chance by dt keeps the foam near six puffs per second at any usual frame rate.
    if (d > 1.5f && !caught_.empty() && engine::Random::Value() < 6.0f * dt)
        if (SeaLinks::I().spawnEffect) SeaLinks::I().spawnEffect("wakeFoam", p, 0.6f);
}

void Hook::Arrive(const glm::vec3& o) {
    const int n = static_cast<int>(caught_.size());
    // The bonus counts what was caught at landing, before lost items are skipped: three caught
    // with one lost still pays 1.2 on the other two.
    const float bonus = static_cast<float>(Loot::HaulBonus(n));
    // Move the haul out first: collecting may reuse pool instances.
    std::vector<engine::Weak<FloatingItem>> haul = std::move(caught_);
    // A moved-from vector has no guaranteed contents, so it is cleared explicitly.
    caught_.clear();
    for (const auto& w : haul) {
        FloatingItem* item = w.Get();
        // Skip items destroyed on the way, or taken from the hook by anything else.
        if (!item || item->Current() != FloatingItem::State::Hooked || item->transform().Parent() != attachPoint) continue;
        Loot::Collect(item, o, true, bonus);
    }
    // Becoming idle only after the loop keeps this hook from being thrown again by anything that
    // runs during collection.
    state_ = State::Idle;
    SetVisible(false);
}

void Hook::UpdateRope() {
    if (!rope) return;
    const glm::vec3 o = origin_ ? origin_() : start_;
    const glm::vec3 a = attachPoint ? attachPoint->Position() : transform().Position();
    // The factor s(1 - s) peaks at 0.25, so the middle of the rope drops by 0.15 in flight and
    // 0.45 otherwise.
    const float sag = state_ == State::Flying ? 0.6f : 1.8f;
    const int n = std::max(2, ropeSegments);
    ropePoints_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float s = static_cast<float>(i) / static_cast<float>(n - 1);
        ropePoints_[static_cast<size_t>(i)] = o + (a - o) * s - glm::vec3(0, sag * s * (1.0f - s), 0);
    }
    rope->SetPositions(ropePoints_);
}

}  // namespace game
