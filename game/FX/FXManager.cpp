/*
 * Places pooled effects in the world and drives the global time scale for hit-stops and slow
 * motion. A spawn looks up the template's own rotation and scale, takes a copy from the pool,
 * sizes it and restarts it through FXAutoRelease; rings and relic bursts go through the same path.
 * The two time effects are flags with an end time on the unscaled clock, which Update checks each
 * frame. Both write the one global time scale, so ending either sets it to 1.
 */
#include "FX/FXManager.h"

#include <cmath>

#include "FX/EffectTemplates.h"
#include "FX/FXAutoRelease.h"
#include "Util/PrefabPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace game {

FXManager::FXManager() : relicBursts(kRelicQualities, nullptr) {}

void FXManager::UseDefaultEffects() {
    const EffectTemplates& t = EffectTemplates::I();
    splashSmall = &t.splashSmall;
    splashBig = &t.splashBig;
    collect = &t.collect;
    buildPuff = &t.buildPuff;
    confetti = &t.confetti;
    explosion = &t.explosion;
    hit = &t.hit;
    coinBurst = &t.coinBurst;
    muzzle = &t.muzzle;
    wakeFoam = &t.wakeFoam;
    grabRing = &t.grabRing;
    // The order is the index SpawnRelicBurst uses: quality 2 picks relicGold.
    relicBursts = {&t.relicBlue, &t.relicPurple, &t.relicGold, &t.relicRed};
    bubbleBurst = &t.bubbleBurst;
    zap = &t.zap;
}

// --- Effects -----------------------------------------------------------------

const FXManager::Pose& FXManager::PoseOf(const engine::Template& tmpl) {
    auto it = poses_.find(tmpl.Id());
    if (it != poses_.end()) return it->second;
    // The pool places every copy with the rotation it is given, so the
    // template's own pose is read once from a throwaway copy. It is switched
    // off and marked for destruction inside the build batch, so none of its
    // components is ever set up and nothing of it is drawn.
    Pose pose;
    engine::Scene& s = scene();
    s.BeginBatch();
    if (engine::GameObject* probe = tmpl.Build(s)) {
        pose.rotation = probe->transform().LocalRotation();
        pose.scale = probe->transform().LocalScale();
        probe->SetActive(false);
        s.Destroy(probe);
    }
    s.EndBatch();
    // Stored even when Build gave nothing; the entry then holds the identity rotation and scale 1,
    // and the build is not tried again.
    return poses_.emplace(tmpl.Id(), pose).first->second;
}

engine::GameObject* FXManager::Spawn(const engine::Template* tmpl, const glm::vec3& pos, float scale) {
    if (!tmpl) return nullptr;
    const Pose pose = PoseOf(*tmpl);
    engine::GameObject* go = PrefabPool::Get(tmpl, pos, pose.rotation, &transform());
    if (!go) return nullptr;
    // Worked out from the template's scale, not the copy's current one, so reuse does not
    // compound: 2 spawned at 0.5 gives 1 each time.
    go->transform().SetLocalScale(pose.scale * scale);
    if (auto* fx = go->GetComponent<FXAutoRelease>()) fx->Play();
    return go;
}

engine::GameObject* FXManager::SpawnRing(const glm::vec3& pos, float radius, const glm::vec4& color) {
    engine::GameObject* go = Spawn(grabRing, pos + glm::vec3(0.0f, kRingLift, 0.0f), 1.0f);
    // Spawn has already started the ring with whatever size and colour it carried, so SetRing must
    // come after it and start it again.
    if (go)
        if (auto* fx = go->GetComponent<FXAutoRelease>()) fx->SetRing(radius, color);
    return go;
}

engine::GameObject* FXManager::SpawnRelicBurst(int quality, const glm::vec3& pos) {
    if (quality < 0 || quality >= static_cast<int>(relicBursts.size())) return nullptr;
    return Spawn(relicBursts[static_cast<size_t>(quality)], pos, 1.0f);
}

// --- Time effects ----------------------------------------------------------------

void FXManager::HitStop(float duration) {
    // Without this check a hit-stop would overwrite the slow motion's scale and, on ending, set it
    // to 1.
    if (hitStop_.running || slowMo_.running) return;
    if (!std::isfinite(duration)) {
        engine::Log::Warning("FXManager: hit-stop of a non-finite duration ignored");
        return;
    }
    hitStop_.running = true;
    hitStop_.endsAt = engine::Time::UnscaledTime() + std::max(0.0f, duration);
    engine::Time::SetTimeScale(kHitStopScale);
}

void FXManager::SlowMotion(float scale, float realSeconds) {
    if (!std::isfinite(scale) || !std::isfinite(realSeconds)) {
        engine::Log::Warning("FXManager: slow motion with a non-finite scale or duration ignored");
        return;
    }
    // A running slow motion is replaced without restoring the time scale.
    slowMo_.running = true;
    slowMo_.endsAt = engine::Time::UnscaledTime() + std::max(0.0f, realSeconds);
    engine::Time::SetTimeScale(std::max(0.0f, scale));
}

void FXManager::Update() {
    // SlowMotion accepts scale 0, at which a scaled clock would stand still and the effect would
    // never end.
    const double now = engine::Time::UnscaledTime();
    if (hitStop_.running && now >= hitStop_.endsAt) {
        hitStop_.running = false;
        engine::Time::SetTimeScale(1.0f);
    }
    if (slowMo_.running && now >= slowMo_.endsAt) {
        slowMo_.running = false;
        engine::Time::SetTimeScale(1.0f);
    }
}

void FXManager::EndRoutines() {
    // With nothing running the time scale is left alone, since other code may have set it.
    if (!hitStop_.running && !slowMo_.running) return;
    hitStop_.running = false;
    slowMo_.running = false;
    engine::Time::SetTimeScale(1.0f);
}

void FXManager::OnDisable() { EndRoutines(); }

}  // namespace game
