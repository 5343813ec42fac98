#pragma once
// StageSets: the low-poly set pieces of the cutscenes, built in code under
// a CutsceneStage root. Each set piece is one child named after the stage
// name the story's shots use; its origin is the point the shots' camera
// offsets are measured from, at sea level. Sea-level pieces stand on the
// real ocean, which the story player centres on the stage while a
// cutscene runs.

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class StageSets {
public:
    // The stage names built here, in building order.
    static const std::vector<std::string>& Names();
    // Builds every set piece under `stageRoot` (all active; the stage
    // shows one at a time).
    static void Build(engine::Scene& scene, engine::GameObject& stageRoot);
};

}  // namespace game
