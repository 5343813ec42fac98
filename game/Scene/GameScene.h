#pragma once
// GameScene: the game's scene, built in code (we have no editor).
//
// Build() creates the hub and every manager, sets their tuning values and
// registers the templates; a scene reload runs it again.

namespace engine {
class Scene;
}

namespace game {

class GameScene {
public:
    // Installs the builder on the scene (it runs on Load and every reload).
    static void Install(engine::Scene& scene);
    // The builder itself.
    static void Build(engine::Scene& scene);
};

}  // namespace game
