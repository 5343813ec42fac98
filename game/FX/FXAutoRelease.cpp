/*
 * Restarts a pooled effect's particle systems and counts its lifetime down on scaled time, handing
 * the object to the pool once nothing is left.
 */
#include "FX/FXAutoRelease.h"

#include "Util/PrefabPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

namespace game {

void FXAutoRelease::Awake() {
    // An effect placed without Spawn still ends after its lifetime.
    timer_ = lifetime;
}

void FXAutoRelease::Collect() {
    if (collected_) return;
    // Gathered once per instance, so systems added under the effect after the first Play are not
    // restarted.
    collected_ = true;
    std::vector<engine::ParticleSystem*> found;
    gameObject().GetComponentsInChildren<engine::ParticleSystem>(found, true);
    systems_.clear();
    for (engine::ParticleSystem* p : found) systems_.emplace_back(p);
}

void FXAutoRelease::Play() {
    Collect();
    timer_ = lifetime;
    // Every system is emptied before the first one starts.
    for (const auto& w : systems_)
        if (engine::ParticleSystem* p = w.Get()) p->Clear(false);
    for (const auto& w : systems_)
        if (engine::ParticleSystem* p = w.Get()) p->Play(false);
}

void FXAutoRelease::SetRing(float radius, const glm::vec4& color) {
    engine::ParticleSystem* ring = ringSystem.Get();
    if (!ring) return;
    // Equal minimum and maximum leave no random spread: radius 1.5 always gives size 3.
    ring->startSizeMin = ring->startSizeMax = 2.0f * radius;
    ring->startColor = ring->startColor2 = color;
    ring->Clear();
    ring->Play();
}

void FXAutoRelease::Update() {
    timer_ -= engine::Time::DeltaTime();
    if (timer_ <= 0.0f) PrefabPool::Release(engine::Weak<engine::GameObject>(&gameObject()));
}

}  // namespace game
