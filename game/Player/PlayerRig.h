#pragma once
// PlayerRig: builds the hero and the hooks of the scene in code.
//
// The hero is a FigureBuilder person with a Hero component driving its
// CharacterAnimator; it stands at `at` (the deck of the raft's centre
// cell) under `parent`. The hooks are root objects, each a Hook with a
// rope (world-space line), a small metal hook model and an attach point;
// CreateHooks puts them on a new "Hooks" object's HookController.

#include <string>

#include "engine/core/MathUtil.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace game {

class Hero;
class Hook;
class HookController;

class PlayerRig {
public:
    static Hero* CreateHero(engine::Scene& scene, engine::Transform* parent, const glm::vec3& at);
    static Hook* CreateHook(engine::Scene& scene, const std::string& name);
    // A HookController with `count` hooks (at least 1).
    static HookController* CreateHooks(engine::Scene& scene, int count);
};

}  // namespace game
