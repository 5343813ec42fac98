#pragma once
// RecordingUI: a stand-in UI hub that records what the game asks it to
// show, for tests that run without the real UI.

#include <functional>
#include <string>
#include <vector>

#include "Core/IHubUI.h"
#include "engine/core/Component.h"

namespace test {

class RecordingUI : public engine::Component, public game::IHubUI {
public:
    struct Banner {
        std::string title;
        std::string subtitle;
        game::BannerStyle style;
    };
    struct Toast {
        std::string message;
        float duration;
    };

    // Every call in order, as "Title", "Offline", "Banner", "Gift", "Toast", "Fly".
    std::vector<std::string> calls;
    std::vector<Banner> banners;
    std::vector<int> gifts;
    std::vector<Toast> toasts;
    std::function<void()> titleStart;
    game::Cost offlineReward;
    std::function<void(float)> offlineClaim;

    void ShowTitle(std::function<void()> onStart) override {
        calls.push_back("Title");
        titleStart = std::move(onStart);
    }
    void ShowOffline(const game::Cost& reward, std::function<void(float)> claim) override {
        calls.push_back("Offline");
        offlineReward = reward;
        offlineClaim = std::move(claim);
    }
    void ShowBanner(const std::string& title, const std::string& subtitle, game::BannerStyle style) override {
        calls.push_back("Banner");
        banners.push_back({title, subtitle, style});
    }
    void ShowLevelUpGift(int level) override {
        calls.push_back("Gift");
        gifts.push_back(level);
    }
    void ShowToast(const std::string& message, float duration) override {
        calls.push_back("Toast");
        toasts.push_back({message, duration});
    }
    void FlyResource(game::ResourceType, double, const glm::vec3&) override { calls.push_back("Fly"); }
};

}  // namespace test
