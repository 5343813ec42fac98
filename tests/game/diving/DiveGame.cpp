/*
 * Starts the assembled game from a save written to disk and drives dives in it step by step. The
 * save has to exist before Start, and play has begun and settled before the dive controller is
 * hooked. Finished dives then leave two records: summaries through showSummary and a count through
 * DiveFinished. The event is static and its handler captures this, so the destructor removes it.
 */
#include "DiveGame.h"

#include "Core/GameEvents.h"
#include "Core/GameManager.h"
#include "Core/SaveSystem.h"
#include "Core/TutorialController.h"
#include "Data/GameConfig.h"
#include "Diving/DiveController.h"
#include "gtest/gtest.h"

namespace test {

game::SaveData DiveGame::Save(int level, bool introShown) {
    game::SaveData save = game::SaveSystem::NewGame(game::GameConfig::Load());
    save.storySeen = {"prologue"};
    save.tutorialStep = game::TutorialController::StepDone;
    save.raftLevel = level;
    save.diveIntroShown = introShown;
    return save;
}

DiveGame::DiveGame(int level, bool introShown, bool hookSummary) {
    WriteSaveFile(Save(level, introShown), WallClock() - 10);
    Start();
    Step();
    Hub().BeginGame();
    StepSeconds(3.0f);
    if (hookSummary && Hub().Dive())
        Hub().Dive()->showSummary = [this](const game::Cost& c, int items, int relics) {
            summaries.push_back({c, items, relics});
        };
    finishedHandle_ = game::GameEvents::DiveFinished.Add([this] { ++finishedEvents; });
}

DiveGame::~DiveGame() { game::GameEvents::DiveFinished.Remove(finishedHandle_); }

game::DiveController& DiveGame::Dive() {
    game::DiveController* d = Hub().Dive();
    if (!d) ADD_FAILURE() << "no dive controller in the scene";
    return *d;
}

bool DiveGame::DiveDown() {
    Dive().StartDive();
    // At most 60 * 20 = 1200 steps, so a descent that never ends returns false instead of hanging
    // the test.
    for (int i = 0; i < 60 * 20 && Dive().state() == game::DiveController::State::Descending; ++i) Step();
    return Dive().Diving();
}

void DiveGame::StepUntilSurface(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && Dive().Active(); ++i) Step();
}

}  // namespace test
