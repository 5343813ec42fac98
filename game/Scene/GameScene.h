#pragma once
// GameScene: the game's scene, built in code (we have no editor).
//
// Build() plays the part of the authored scene: it creates the hub and
// every manager, sets their tuning values and registers the templates. A
// scene reload (GameManager::ResetProgress) runs it again, so everything it
// makes is made fresh, apart from objects kept across reloads (the tween
// runner). The authored configuration is read from the content folder
// (engine::Files::ContentDir()) on every build.
//
// Built in this order (each on its own objects): the tween runner (kept
// across reloads) and the hub; the world (camera, sun, sky, sea, lighting,
// weather, graphics options); the raft with build mode, the hero, hooks and
// salvage; audio, effects and reward offers; research and achievements; the
// UI; relics; survivors; the story; the tutorial; enemies; the developer
// tools; expeditions; diving; fishing. Last, SceneWiring fills every link
// between them (the links objects and the managers' hooks), as the links
// reach managers made by every step before, and a WiringCheck object logs
// any link still empty on the first frame.

namespace engine {
class Scene;
}

namespace game {

class GameManager;

class GameScene {
public:
    // Tuning values of the hub.
    static constexpr float kAutosaveInterval = 20;
    // The simulated ad's canvas draws over the interface's.
    static constexpr int kAdSortingOrder = 500;

    // Installs the builder on the scene (it runs on Load and every reload).
    static void Install(engine::Scene& scene);
    // The builder itself.
    static void Build(engine::Scene& scene);
    // Only the shared services and the hub, with its configuration loaded
    // (tests that bring their own stand-ins for the managers start here).
    static GameManager* BuildHub(engine::Scene& scene);

private:
    // Camera, sun, sky and sea.
    static void BuildWorld(engine::Scene& scene);
    // Audio, effects and the reward service with its simulated ad.
    static void BuildServices(engine::Scene& scene);
    static void BuildAdOverlay(engine::Scene& scene);
};

}  // namespace game
