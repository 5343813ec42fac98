#pragma once
// GiftsGame: the UI test game (real interface, stand-in raft) started from
// a save of a returning player — prologue seen, tutorial done — so that
// gameplay begins at once and the offline earnings, if any, are offered.

#include <string>

#include "Data/GameConfig.h"
#include "Core/SaveSystem.h"
#include "Core/TutorialController.h"
#include "UI/Toast.h"
#include "UITestGame.h"

namespace test {

class GiftsGame : public UITestGame {
public:
    using UITestGame::UITestGame;

    // A returning player's save: the given balances and production rates.
    static game::SaveData ReturningSave(const game::Cost& resources, const game::Cost& perSecond = {}) {
        game::SaveData save = game::SaveSystem::NewGame(game::GameConfig::Load());
        save.storySeen = {"prologue"};
        save.tutorialStep = game::TutorialController::StepDone;
        save.resources = resources;
        save.productionPerSec = perSecond;
        return save;
    }

    // Writes `save` as left `offlineSeconds` ago and begins the game.
    void BeginWith(const game::SaveData& save, int64_t offlineSeconds) {
        WriteSaveFile(save, WallClock() - offlineSeconds);
        Begin();
    }

    double Balance(game::ResourceType t) { return Hub().Bank().Get(t); }
    game::Cost Balances() { return Hub().Bank().ToCost(); }
    // The toast on screen, or "" when none shows.
    std::string ToastText() {
        game::Toast* t = UI().toast;
        return t && t->Current() ? *t->Current() : std::string();
    }
};

}  // namespace test
