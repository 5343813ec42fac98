#pragma once
// PanelsGame: the UI test game (real interface, stand-in raft) started from
// a returning player's save — prologue seen, tutorial done — with the
// start-up notices played out, for the achievement and research panels.

#include <functional>
#include <string>

#include "Core/SaveSystem.h"
#include "Core/TutorialController.h"
#include "Data/GameConfig.h"
#include "UI/Toast.h"
#include "UITestGame.h"

namespace test {

class PanelsGame : public UITestGame {
public:
    // `configure` changes the hub's configuration at every build (before Awake).
    explicit PanelsGame(std::function<void(game::GameConfig&)> configure = {})
        : UITestGame(Options(std::move(configure))) {}

    static HeadlessGame::Options Options(std::function<void(game::GameConfig&)> configure) {
        HeadlessGame::Options o = UITestGame::MakeOptions();
        auto base = o.afterBuild;
        o.afterBuild = [base, configure](engine::Scene& s) {
            base(s);
            if (configure)
                if (auto* hub = s.FindObjectOfType<game::GameManager>(true)) configure(hub->config);
        };
        return o;
    }

    // A returning player's save on raft level 3 with a little of everything.
    static game::SaveData ReturningSave() {
        game::SaveData save = game::SaveSystem::NewGame(game::GameConfig::Load());
        save.storySeen = {"prologue"};
        save.tutorialStep = game::TutorialController::StepDone;
        save.resources = {500, 500, 500, 500};
        save.raftLevel = 3;
        // Feature announcements already seen, so no hint covers the panels.
        save.diveIntroShown = true;
        save.relicIntroShown = true;
        return save;
    }

    // Writes `save`, begins the game and lets the start-up toasts play out.
    void BeginWith(const game::SaveData& save) {
        WriteSaveFile(save, WallClock());
        Begin();
        StepSeconds(8.0f);
        sounds.clear();
    }

    // The toast on screen, or "" when none shows.
    std::string ToastText() {
        game::Toast* t = UI().toast;
        return t && t->Current() ? *t->Current() : std::string();
    }
    bool Heard(const std::string& role) const {
        for (const std::string& s : sounds)
            if (s == role) return true;
        return false;
    }
};

}  // namespace test
