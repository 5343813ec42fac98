#pragma once
// CutsceneStage: the root of the cutscene set pieces, placed far from the
// raft. Each child object is one set piece, known by its object name; a
// shot shows exactly the child of its stage name (none when no child has
// it). A piece is built the first time a shot asks for it (buildSet), so
// the start of the game does not wait for sets the player may never see.
// The stage hides itself when the scene is set up; the story player
// activates it for the length of a cutscene.

#include <functional>
#include <set>
#include <string>

#include "engine/core/Component.h"

namespace game {

class CutsceneStage : public engine::Component {
public:
    // Builds the set piece named `set` under the stage; false when there is
    // no such piece. Asked once per name, for a name no child has yet.
    std::function<bool(engine::Scene& scene, engine::GameObject& stage, const std::string& set)> buildSet;

    // Activates exactly the children named `set` (built first when none
    // is), deactivates the others.
    void Show(const std::string& set);
    // The name of the set piece last shown ("" before any).
    const std::string& Shown() const { return shown_; }

    void Awake() override;

private:
    std::string shown_;
    std::set<std::string> asked_;  // names buildSet was asked for
};

}  // namespace game
