#pragma once
// TitleGame: the headless game scene with its title screen.
//
// When the game scene brings its own UI hub, its title screen is used; in
// a scene without one, a stand-in UI (TitleOnlyUI) is added that shows a
// TitleScreen from ShowTitle and records toasts, so the hub's start-up runs
// exactly as in the game.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/IHubUI.h"
#include "HeadlessGame.h"
#include "UI/TitleScreen.h"
#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace game::test {

// A UI hub that has nothing but the title screen.
class TitleOnlyUI : public engine::Component, public IHubUI {
public:
    TitleScreen* title = nullptr;
    std::vector<std::string> toasts;

    void ShowTitle(std::function<void()> onStart) override {
        if (title) title->Show(std::move(onStart));
    }
    void ShowOffline(const Cost&, std::function<void(float)>) override {}
    void ShowBanner(const std::string&, const std::string&, BannerStyle) override {}
    void ShowLevelUpGift(int) override {}
    void ShowToast(const std::string& message, float) override { toasts.push_back(message); }
    void FlyResource(ResourceType, double, const glm::vec3&) override {}
};

struct TitleGame {
    explicit TitleGame(::test::HeadlessGame::Options o = {}) {
        auto user = o.afterBuild;
        o.afterBuild = [this, user](engine::Scene& s) {
            if (user) user(s);
            if (!s.FindObjectOfType<IHubUI>(true)) {
                auto* standIn = s.CreateObject("TitleOnlyUI")->AddComponent<TitleOnlyUI>();
                standIn->title = TitleScreen::Create(s);
            }
        };
        game = std::make_unique<::test::HeadlessGame>(std::move(o));
    }

    // Builds the scene and steps its first frame (the hub shows the title).
    void Start() {
        game->Start();
        game->Step();
    }
    TitleScreen* Title() { return game->Scene().FindObjectOfType<TitleScreen>(true); }

    // A tap at a screen point, as the player would make it.
    void TapAt(glm::vec2 p) {
        engine::Input::FeedPointer(p);
        engine::Input::FeedMouseButton(engine::MouseButton::Left, true);
        game->Step();
        engine::Input::FeedMouseButton(engine::MouseButton::Left, false);
        game->Step();
    }

    std::unique_ptr<::test::HeadlessGame> game;
};

}  // namespace game::test
