// brinevale: the desktop player.
#include "engine/core/Scene.h"
#include "Scene/GameScene.h"

int main() {
    engine::Scene scene;
    game::GameScene::Install(scene);
    scene.Load();
    return 0;
}
