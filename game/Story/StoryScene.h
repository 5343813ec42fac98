#pragma once
// StoryScene: the story's part of the game scene, built in code.
//
// Build makes the "StoryManager" object with the library read from the
// content folder (problems logged as warnings), the "CutsceneStage" far
// out at sea (kStagePosition) with every set piece, and the cutscene view
// on top of the scene's UI canvas (the UIManager's object; without one the
// story plays with no view), and the raft figures of content/figures.json
// under the raft root (when the scene has a raft). Returns the manager.

#include <glm/vec3.hpp>

namespace engine {
class Scene;
}

namespace game {

class StoryManager;

class StoryScene {
public:
    // Far from the raft, so the sets never show in play.
    static constexpr glm::vec3 kStagePosition{600.0f, 0.0f, 600.0f};

    static StoryManager* Build(engine::Scene& scene);
};

}  // namespace game
