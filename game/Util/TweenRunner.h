#pragma once
// TweenRunner: the one scene component that advances every tween.
//
// It runs in the normal per-frame phase with execution order -50: after the
// game hub's frame work (-100) and before every component of the default
// order. Its object, "TweenRunner", is kept across scene reloads. Ensure()
// (called by every Tween start) finds a runner in the current scene or
// creates one; a second runner that appears anyway removes itself.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class TweenRunner : public engine::Component {
public:
    // The live runner, found or created in engine::Scene::Current();
    // nullptr only when there is no scene.
    static TweenRunner* I();
    static void Ensure() { I(); }

    int ExecutionOrder() const override { return -50; }
    void Awake() override;
    void Update() override;

private:
    static inline engine::Weak<TweenRunner> instance;
};

}  // namespace game
