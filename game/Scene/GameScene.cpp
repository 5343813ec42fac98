#include "Scene/GameScene.h"

#include "engine/core/Scene.h"

namespace game {

void GameScene::Install(engine::Scene& scene) { scene.SetBuilder(&GameScene::Build); }

void GameScene::Build(engine::Scene& scene) { scene.CreateObject("GameManager"); }

}  // namespace game
