#pragma once
// TutorialTestGame: the headless game scene with its real interface and
// tutorial, a 1280 × 720 screen and clean UI globals (open-popup count,
// links) before and after each test. Begin(step) starts gameplay at a
// saved tutorial step, past the title screen and the prologue.
//
//   TutorialTestGame g;
//   g.Begin(2);                    // playing, tutorial at step 2
//   game::GameEvents::RaiseTileAdded();
//   EXPECT_EQ(g.Tutorial().step, 3);

#include <functional>
#include <string>

#include "Build/BuildController.h"
#include "Core/GameManager.h"
#include "Core/SaveData.h"
#include "Core/SaveSystem.h"
#include "Data/GameConfig.h"
#include "Core/TutorialController.h"
#include "Floating/FloatingSpawner.h"
#include "HeadlessGame.h"
#include "UI/TitleScreen.h"
#include "UI/TutorialMask.h"
#include "UI/TutorialView.h"
#include "UI/UILinks.h"
#include "UI/UIManager.h"
#include "UI/UIPopup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/UIScreen.h"

namespace test {

class TutorialTestGame : public HeadlessGame {
public:
    explicit TutorialTestGame(Options options = {}) : HeadlessGame(std::move(options)) {
        game::UIPopup::SetOpenCount(0);
        engine::Input::SetScreenSize({1280, 720});
        engine::UIScreen::SetSize({1280, 720});
        engine::UIScreen::ClearSafeArea();
    }
    ~TutorialTestGame() {
        game::UIPopup::SetOpenCount(0);
        game::UILinks::Reset();
        engine::Time::SetTimeScale(1);
        engine::UIScreen::ClearSize();
    }

    // Writes a save at `step` (a new game otherwise), builds the scene,
    // steps the first frame, then begins gameplay directly and steps once.
    void Begin(int step, const std::function<void(game::SaveData&)>& edit = {}) {
        game::SaveData save = NewSave();
        save.tutorialStep = step;
        if (edit) edit(save);
        WriteSaveFile(save, WallClock());
        Start();
        Step();
        if (auto* title = Scene().FindObjectOfType<game::TitleScreen>(true)) title->gameObject().SetActive(false);
        Hub().BeginGameplay();
        Step();
    }

    // A new game's save, as the hub would make it.
    static game::SaveData NewSave() { return game::SaveSystem::NewGame(game::GameConfig::Load()); }

    game::TutorialController& Tutorial() { return *Scene().FindObjectOfType<game::TutorialController>(true); }
    game::TutorialView* View() { return Tutorial().view.Get(); }
    game::TutorialMask* Mask() { return Tutorial().mask.Get(); }
    game::UIManager& UI() { return *Scene().FindObjectOfType<game::UIManager>(true); }
    game::BuildController& Build() { return *game::BuildController::Find(); }
    game::FloatingSpawner& Spawner() { return *Hub().Spawner(); }
    bool ViewShown() {
        game::TutorialView* v = View();
        return v && v->gameObject().ActiveSelf() && v->Visible();
    }
    // Enough of every resource for anything the tutorial asks for.
    void MakeRich() {
        for (auto t : {game::ResourceType::Wood, game::ResourceType::Scrap, game::ResourceType::Food,
                       game::ResourceType::Gold})
            Hub().Bank().Add(t, 1e6);
    }
};

}  // namespace test
