#pragma once
// WiredGame: the real game scene, begun past the tutorial and the prologue
// on a 3 × 3 raft of the given level with plenty of every resource, on a
// 1280 × 720 screen, with the screen points of the things the wiring tests
// press.

#include <string>
#include <vector>

#include "Core/GameManager.h"
#include "HeadlessGame.h"
#include "Player/Hook.h"
#include "Player/HookController.h"
#include "UI/HUD.h"
#include "UI/UIManager.h"
#include "UI/UIPopup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIScreen.h"

namespace test {

class WiredGame : public HeadlessGame {
public:
    explicit WiredGame(int raftLevel = 1) {
        engine::Input::Reset();
        engine::Input::SetScreenSize({1280, 720});
        game::UIPopup::SetOpenCount(0);
        game::SaveData s;
        for (int x = -1; x <= 1; ++x)
            for (int y = -1; y <= 1; ++y) s.tiles.push_back({x, y});
        s.raftLevel = raftLevel;
        s.tutorialStep = 6;
        s.storySeen = {"prologue"};
        s.resources.wood = 5000;
        s.resources.scrap = 5000;
        s.resources.food = 5000;
        s.resources.gold = 5000;
        WriteSaveFile(s, WallClock() - 10);
        Start();
        Step();
        Hub().BeginGame();
        Step(90);  // the camera settles into play
    }
    ~WiredGame() {
        engine::Input::Reset();
        game::UIPopup::SetOpenCount(0);
    }

    game::UIManager& UI() { return *Hub().UI(); }
    game::HookController& Hooks() { return *Scene().FindObjectOfType<game::HookController>(true); }

    // Whether any hook has left the hero.
    bool AnyHookOut() {
        for (game::Hook* h : Hooks().hooks)
            if (h && !h->IsIdle()) return true;
        return false;
    }
    // The centre of a UI element on screen.
    static glm::vec2 CentreOf(const engine::GameObject& ui) {
        return engine::RectTransform::Of(const_cast<engine::GameObject&>(ui)).ScreenRect().Center();
    }
    glm::vec2 BuildButton() { return CentreOf(UI().Hud()->buildButton->gameObject()); }
    // A point of open water in view, off the deck and within the hooks' reach.
    static glm::vec2 OpenWater() { return {640.0f, 720.0f * 0.7f}; }
    // Where a world point shows on screen.
    static glm::vec2 OnScreen(const glm::vec3& world) {
        const glm::vec3 p = engine::Camera::Main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // An active label of the scene shows exactly this text.
    bool Shows(const std::string& text) {
        for (engine::TextLabel* l : Scene().FindObjectsOfType<engine::TextLabel>())
            if (l->gameObject().ActiveInHierarchy() && l->Text() == text) return true;
        return false;
    }
};

}  // namespace test
