#pragma once
// StageSets: the low-poly set pieces of the cutscenes, built in code under
// a CutsceneStage root, each when a shot first needs it. Each set piece is
// one child named after the stage name the story's shots use; its origin is
// the point the shots' camera offsets are measured from, at sea level.
// Sea-level pieces stand on the real ocean, which the story player centres
// on the stage while a cutscene runs.

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class StageSets {
public:
    // The stage names built here, in building order (the content checks
    // hold the story's shots to them).
    static const std::vector<std::string>& Names();
    // Builds the set piece named `name` under `stageRoot`; false (nothing
    // built) for a name that is not one of Names(). The game builds each
    // piece the first time a shot shows it (CutsceneStage::buildSet): a
    // player sees a few sets in a session, and building all ten held up
    // every start.
    static bool BuildSet(engine::Scene& scene, engine::GameObject& stageRoot, const std::string& name);
};

}  // namespace game
