#pragma once
// MockAdProvider: a simulated on-screen ad (an overlay in the scene).
//
// Showing an ad freezes the game (time scale 0), fades the overlay in and
// counts down; a rewarded ad may be skipped at any time (reporting not
// watched) and reports watched once its time is up; an interstitial can be
// closed only after its skip delay. Closing restores the time scale. While
// ads are switched off nothing asks it to show; DebugComplete lets the
// automation runner finish an open ad.

#include <functional>

#include "Ads/IAdProvider.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class TextLabel;
}  // namespace engine

namespace game {

class MockAdProvider : public engine::Component, public IAdProvider {
public:
    static constexpr const char* kRewardedKind = "广告 · 激励视频";
    static constexpr const char* kInterstitialKind = "广告 · 插屏";
    static constexpr const char* kClaim = "领取奖励";
    static constexpr const char* kSkip = "跳过（无奖励）";
    static constexpr const char* kCloseAd = "关闭广告";
    static constexpr const char* kCloseIn = "{0} 秒后可关闭";

    // --- Authored parts (any may be absent) ------------------------------
    engine::Weak<engine::GameObject> root;
    engine::Weak<engine::CanvasGroup> group;
    engine::Weak<engine::TextLabel> kindText;
    engine::Weak<engine::TextLabel> countdownText;
    engine::Weak<engine::Image> progress;  // filled to the elapsed share
    engine::Weak<engine::Button> closeButton;
    engine::Weak<engine::TextLabel> closeText;
    engine::Weak<engine::GameObject> creative;  // the pulsing picture
    float rewardedSeconds = 6;
    float interstitialSkipAfter = 3;

    // IAdProvider.
    bool IsRewardedReady(AdPlacement placement) const override;
    bool IsInterstitialReady() const override;
    void ShowRewarded(AdPlacement placement, std::function<void(bool watched)> onFinished) override;
    void ShowInterstitial(std::function<void()> onClosed) override;

    // Finishes an open ad as if watched to the end and closes it.
    void DebugComplete();
    // The close button's action.
    void OnClose();

    bool Active() const { return active_; }

    void Awake() override;
    void Update() override;

private:
    void Begin(float seconds);
    void Refresh();

    std::function<void(bool)> rewardedDone_;
    std::function<void()> interstitialDone_;
    float duration_ = 0;
    float elapsed_ = 0;
    bool active_ = false;
    bool rewarded_ = false;
    float prevTimeScale_ = 1;
};

}  // namespace game
