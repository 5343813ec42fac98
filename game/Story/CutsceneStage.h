#pragma once
// CutsceneStage: the root of the cutscene set pieces, placed far from the
// raft. Each child object is one set piece, known by its object name; a
// shot shows exactly the child of its stage name (none when no child has
// it). The stage hides itself when the scene is set up; the story player
// activates it for the length of a cutscene.

#include <string>

#include "engine/core/Component.h"

namespace game {

class CutsceneStage : public engine::Component {
public:
    // Activates exactly the children named `set`, deactivates the others.
    void Show(const std::string& set);
    // The name of the set piece last shown ("" before any).
    const std::string& Shown() const { return shown_; }

    void Awake() override;

private:
    std::string shown_;
};

}  // namespace game
