#include "Util/TweenRunner.h"

#include "Util/Tween.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace game {

TweenRunner* TweenRunner::I() {
    if (TweenRunner* r = instance.Get()) return r;
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return nullptr;
    if (TweenRunner* found = scene->FindObjectOfType<TweenRunner>()) {
        instance.Reset(found);
        return found;
    }
    engine::GameObject* go = scene->CreateObject("TweenRunner");
    scene->KeepAcrossReload(go);
    // Awake may be held back by a scene build in progress; the handle is set
    // now so a second Ensure in the same build finds this runner.
    TweenRunner* r = go->AddComponent<TweenRunner>();
    instance.Reset(r);
    return r;
}

void TweenRunner::Awake() {
    TweenRunner* live = instance.Get();
    if (live && live != this) {
        scene().Destroy(this);
        return;
    }
    instance.Reset(this);
}

void TweenRunner::Update() { Tween::AdvanceAll(engine::Time::DeltaTime(), engine::Time::UnscaledDeltaTime()); }

}  // namespace game
