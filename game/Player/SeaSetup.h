#pragma once
// SeaSetup: puts the sea's components into the game scene and links them.
//
// Build creates the salvage spawner, the hero (under heroParent, standing
// on the walking surface of the hero cell at its origin) and the hook
// controller with kHooks hooks, and gives the raft grid its hero. Their
// links (SeaLinks) are filled by the scene's wiring (SceneWiring).

#include "engine/core/MathUtil.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace game {

class FloatingSpawner;
class Hero;
class HookController;

class SeaSetup {
public:
    // One per level of the hook-count upgrade (1 + 4 levels).
    static constexpr int kHooks = 5;

    struct Parts {
        FloatingSpawner* spawner = nullptr;
        Hero* hero = nullptr;
        HookController* hooks = nullptr;
    };
    static Parts Build(engine::Scene& scene, engine::Transform* heroParent = nullptr);
};

}  // namespace game
