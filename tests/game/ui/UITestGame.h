#pragma once
// UITestGame: the headless game scene with its real interface, a stand-in
// raft, a 1280 × 720 screen and clean UI globals (open-popup count, links,
// sound listener) before and after each test.

#include <string>
#include <vector>

#include "Core/GameManager.h"
#include "Core/IHubRaft.h"
#include "HeadlessGame.h"
#include "StubRaft.h"
#include "UI/UILinks.h"
#include "UI/UIManager.h"
#include "UI/UIPopup.h"
#include "UI/UISound.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIScreen.h"

namespace test {

class UITestGame : public HeadlessGame {
public:
    explicit UITestGame(Options options = MakeOptions()) : HeadlessGame(std::move(options)) {
        game::UIPopup::SetOpenCount(0);
        engine::Input::SetScreenSize({1280, 720});
        engine::UIScreen::SetSize({1280, 720});
        engine::UIScreen::ClearSafeArea();
        game::UISound::SetListener([this](const std::string& role, float, float) { sounds.push_back(role); });
    }
    ~UITestGame() {
        game::UISound::SetListener({});
        game::UILinks::Reset();
        engine::UIScreen::ClearSize();
        engine::UIScreen::ClearSafeArea();
    }

    static Options MakeOptions() {
        Options o;
        // The raft's numbers come from the test: a stand-in replaces the
        // scene's raft grid before anything sets up.
        o.afterBuild = [](engine::Scene& s) {
            for (game::IHubRaft* r : s.FindObjectsOfType<game::IHubRaft>(true))
                if (auto* c = dynamic_cast<engine::Component*>(r)) s.Destroy(&c->gameObject());
            s.CreateObject("StubRaft")->AddComponent<StubRaft>();
        };
        return o;
    }

    // Builds, steps the first frame and begins the game.
    void Begin() {
        Start();
        Step();
        Hub().BeginGame();
        Step();
    }
    game::UIManager& UI() { return *Scene().FindObjectOfType<game::UIManager>(true); }
    StubRaft& Raft() { return *Scene().FindObjectOfType<StubRaft>(true); }

    // Every sound role asked for, in order.
    std::vector<std::string> sounds;
};

}  // namespace test
