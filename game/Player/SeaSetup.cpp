/*
 * Creates the spawner, the hero and the hook controller, in that order, and returns them after
 * handing the hero to its users.
 */
#include "Player/SeaSetup.h"

#include "Floating/FloatingSpawner.h"
#include "Player/Hero.h"
#include "Player/HookController.h"
#include "Player/PlayerRig.h"
#include "Raft/RaftGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace game {

SeaSetup::Parts SeaSetup::Build(engine::Scene& scene, engine::Transform* heroParent) {
    Parts parts;
    parts.spawner = scene.CreateObject("FloatingSpawner")->AddComponent<FloatingSpawner>();
    parts.hero = PlayerRig::CreateHero(scene, heroParent, glm::vec3(0.0f));
    parts.hooks = PlayerRig::CreateHooks(scene, kHooks);
    parts.hooks->hero = parts.hero;
    // A scene without a raft grid skips this link and still gets its parts.
    if (RaftGrid* raft = scene.FindObjectOfType<RaftGrid>(true)) raft->hero = &parts.hero->gameObject();
    return parts;
}

}  // namespace game
