#pragma once
// SizedScreenGame: the real headless game scene on a screen of a chosen
// size, with the UI globals (open-popup count, links, screen size) clean
// before and after each test. The layout tests run it at several sizes,
// mostly from BeginPastTutorial.

#include <glm/vec2.hpp>

#include <functional>

#include "Core/Cost.h"
#include "Core/GameManager.h"
#include "Core/SaveData.h"
#include "Core/SaveSystem.h"
#include "Data/GameConfig.h"
#include "HeadlessGame.h"
#include "UI/Toast.h"
#include "UI/TitleScreen.h"
#include "UI/UILinks.h"
#include "UI/UIManager.h"
#include "UI/UIPopup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Input.h"
#include "engine/ui/UIScreen.h"

namespace test {

class SizedScreenGame : public HeadlessGame {
public:
    explicit SizedScreenGame(glm::vec2 size) {
        game::UIPopup::SetOpenCount(0);
        engine::Input::SetScreenSize(size);
        engine::UIScreen::SetSize(size);
        engine::UIScreen::ClearSafeArea();
    }
    ~SizedScreenGame() {
        game::UIPopup::SetOpenCount(0);
        game::UILinks::Reset();
        engine::UIScreen::ClearSize();
    }

    // A saved game past the tutorial and every chapter up to ch5, at a raft
    // level with the given resources (and whatever `edit` adds), started
    // into gameplay with the title hidden and the start-up notices gone.
    void BeginPastTutorial(int raftLevel, const game::Cost& resources,
                           const std::function<void(game::SaveData&, const game::GameConfig&)>& edit = {}) {
        const game::GameConfig cfg = game::GameConfig::Load();
        game::SaveData save = game::SaveSystem::NewGame(cfg);
        save.tutorialStep = 6;
        save.raftLevel = raftLevel;
        save.storySeen = {"prologue", "ch1", "ch2", "ch3", "ch4", "ch5"};
        save.resources = resources;
        if (edit) edit(save, cfg);
        WriteSaveFile(save, WallClock());
        Start();
        Step();
        if (auto* title = Scene().FindObjectOfType<game::TitleScreen>(true)) title->gameObject().SetActive(false);
        Hub().BeginGameplay();
        StepSeconds(1.0f);
        for (int i = 0; i < 40 && UI().toast->Current(); ++i) StepSeconds(0.5f);
    }
    game::UIManager& UI() { return *Scene().FindObjectOfType<game::UIManager>(true); }
};

}  // namespace test
