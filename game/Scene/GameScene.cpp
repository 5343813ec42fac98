#include "Scene/GameScene.h"

#include "Core/GameManager.h"
#include "Data/GameConfig.h"
#include "Util/TweenRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace game {

void GameScene::Install(engine::Scene& scene) { scene.SetBuilder(&GameScene::Build); }

void GameScene::Build(engine::Scene& scene) {
    // Shared services first.
    TweenRunner::Ensure();

    // The hub. Problems in the content are logged as warnings and the
    // affected values keep their defaults.
    engine::GameObject* hubObject = scene.CreateObject("GameManager");
    GameManager* hub = hubObject->AddComponent<GameManager>();
    hub->config = GameConfig::Load();
    hub->autosaveInterval = kAutosaveInterval;
    // No title screen exists in this scene yet, so a run of the app starts
    // playing on its first frame.
    hub->beginWithoutTitle = true;

    // Each manager joins here with its object, tuning values and templates.
}

}  // namespace game
