#pragma once
// SettingsTestGame: the whole headless game scene — real UI, raft grid,
// build mode, camera and story — begun as the title's start button begins
// it, on a 1280 × 720 screen, with every interface sound request recorded
// and the graphics options and the key-value store fresh for each test.
//
//   SettingsTestGame g;                       // started, playing
//   g.UI().ShowSettings();
//   g.Press(g.Panel().resetButton);

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Build/BuildController.h"
#include "Core/CameraController.h"
#include "Core/GameManager.h"
#include "Core/GraphicsOptions.h"
#include "HeadlessGame.h"
#include "Data/BuildingDefinition.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftLinks.h"
#include "UI/FreeSupplyButton.h"
#include "UI/ModeBar.h"
#include "UI/SettingsPanel.h"
#include "UI/Toast.h"
#include "UI/UILinks.h"
#include "UI/UIManager.h"
#include "UI/UIPopup.h"
#include "UI/UISound.h"
#include "UI/ViewTools.h"
#include "engine/core/Input.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIScreen.h"

namespace test {

class SettingsTestGame : public HeadlessGame {
public:
    struct Sound {
        std::string role;
        float volume;
        float pitch;
    };
    struct Setup {
        // Runs on the hub's configuration at every build, before Awake.
        std::function<void(game::GameConfig&)> configure;
        // Runs on the scene at every build, after the game's builder.
        std::function<void(engine::Scene&)> scene;
        // Before the scene is built (GraphicsOptions seams and the like).
        std::function<void()> before;
        // A save file left by a previous run (written before the build).
        std::optional<game::SaveData> save;
    };

    explicit SettingsTestGame(Setup setup = {}) : HeadlessGame(MakeOptions(setup)) {
        game::UIPopup::SetOpenCount(0);
        game::GraphicsOptions::Reset();
        engine::Prefs::Reload();
        engine::Prefs::DeleteAll();
        engine::Input::Reset();
        engine::Input::SetScreenSize({1280, 720});
        engine::UIScreen::SetSize({1280, 720});
        engine::UIScreen::ClearSafeArea();
        game::UISound::SetListener(
            [this](const std::string& role, float volume, float pitch) { sounds.push_back({role, volume, pitch}); });
        if (setup.before) setup.before();
        if (setup.save) WriteSaveFile(*setup.save, WallClock() - 30);
        Start();
        Step();
        Hub().BeginGame();
        Step();
        if (auto* cam = Scene().FindObjectOfType<game::CameraController>()) cam->titleMode = false;
        Step();
        sounds.clear();
    }
    ~SettingsTestGame() {
        game::RaftLinks::Reset();
        game::UISound::SetListener({});
        game::UILinks::Reset();
        game::GraphicsOptions::Reset();
        game::UIPopup::SetOpenCount(0);
        engine::Input::Reset();
        engine::UIScreen::ClearSize();
        engine::UIScreen::ClearSafeArea();
    }

    static Options MakeOptions(const Setup& setup) {
        Options o;
        o.afterBuild = [configure = setup.configure, scene = setup.scene](engine::Scene& s) {
            if (auto* hub = s.FindObjectOfType<game::GameManager>(true))
                if (configure) configure(hub->config);
            if (scene) scene(s);
        };
        return o;
    }

    game::UIManager& UI() { return *Scene().FindObjectOfType<game::UIManager>(true); }
    game::SettingsPanel& Panel() { return *UI().settingsPanel; }
    game::ModeBar& Bar() { return *UI().modeBar; }
    game::ViewTools& Tools() { return *UI().viewTools; }
    game::FreeSupplyButton& Supply() { return *UI().freeSupply; }
    game::RaftGrid& Raft() { return *Hub().Raft(); }
    game::BuildController& Build() { return *Hub().Build(); }
    game::CameraController& Cam() { return *Hub().Cam(); }

    // Makes upper storeys possible: all research done and a central tower
    // of `height` storeys on a free deck tile. False when none could stand.
    bool AllowStoreys(int height) {
        game::RaftLinks::I().hasTech = [](game::TechFeature) { return true; };
        const game::BuildingDefinition* tower = nullptr;
        for (const auto& d : Hub().Config().buildings)
            if (d->kind == game::BuildingKind::Tower) tower = d.get();
        if (!tower) return false;
        for (const auto& t : Hub().Save().tiles) {
            glm::ivec2 cell{t.x, t.y};
            if (!Raft().CanPlaceBuilding(tower, cell, 0)) continue;
            return Raft().PlaceBuilding(tower, cell, height, false, true, 0) != nullptr;
        }
        return false;
    }

    // Presses a button as a tap would (its click listeners run).
    static void Press(engine::Button* b) {
        ASSERT_NE(b, nullptr);
        b->Click();
    }
    static std::string TextOf(const engine::TextLabel* l) { return l ? l->Text() : std::string("<none>"); }
    std::string ToastText() {
        game::Toast* t = UI().toast;
        return t && t->Current() ? *t->Current() : std::string();
    }
    // Steps frames until `text` is the toast on screen (toasts queue behind
    // one another); false when it does not come within `seconds`.
    bool SawToast(const std::string& text, float seconds = 10) {
        for (float t = 0; t < seconds; t += 0.1f) {
            if (ToastText() == text) return true;
            Step(1, 0.1f);
        }
        return ToastText() == text;
    }

    std::vector<std::string> SoundRoles() const {
        std::vector<std::string> out;
        for (const Sound& s : sounds) out.push_back(s.role);
        return out;
    }

    // Every interface sound asked for, in order.
    std::vector<Sound> sounds;
};

}  // namespace test
