#pragma once
// DiveGame: the full game scene started from a returning player's save
// (prologue seen, tutorial done, raft level 2 so diving is unlocked), with
// short-hands for the dive controller.

#include <string>
#include <vector>

#include "Core/Cost.h"
#include "Core/SaveData.h"
#include "HeadlessGame.h"

namespace game {
class DiveController;
}

namespace test {

class DiveGame : public HeadlessGame {
public:
    struct Summary {
        game::Cost gained;
        int items = 0;
        int relics = 0;
    };

    static game::SaveData Save(int level, bool introShown = true);

    // Writes the save, builds the scene, begins play and lets it settle.
    // hookSummary: record the summary instead of opening the real popup.
    explicit DiveGame(int level = 2, bool introShown = true, bool hookSummary = true);
    ~DiveGame();

    game::DiveController& Dive();
    // Starts a dive and steps until it is Diving (false when it never is).
    bool DiveDown();
    // Steps until the dive is back on the surface or `seconds` pass.
    void StepUntilSurface(float seconds = 60);

    std::vector<Summary> summaries;
    int finishedEvents = 0;

private:
    int finishedHandle_ = -1;
};

}  // namespace test
