/*
 * Simulates an ad with an overlay, a countdown and a close button. Both Show methods store their
 * callback and enter Begin, which freezes game time; Update advances the countdown, and OnClose
 * restores time, hides the overlay and reports back. active_ marks the span between Begin and
 * OnClose, and rewarded_ selects the texts, the closing rule and the callback.
 */
#include "Ads/MockAdProvider.h"

#include <algorithm>
#include <cmath>

#include "Util/Tween.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace game {

void MockAdProvider::Awake() {
    if (engine::Button* b = closeButton.Get()) {
        engine::Weak<MockAdProvider> self(this);
        b->OnClick().AddListener([self] {
            if (MockAdProvider* me = self.Get()) me->OnClose();
        });
    }
    // The overlay stays hidden until Begin shows it.
    if (engine::GameObject* r = root.Get()) r->SetActive(false);
}

bool MockAdProvider::IsRewardedReady(AdPlacement) const { return !active_; }
bool MockAdProvider::IsInterstitialReady() const { return !active_; }

// Call this only while IsRewardedReady is true: a second call would replace the waiting callback
// and restart the countdown.
void MockAdProvider::ShowRewarded(AdPlacement, std::function<void(bool)> onFinished) {
    rewardedDone_ = std::move(onFinished);
    rewarded_ = true;
    if (engine::TextLabel* t = kindText.Get()) t->SetText(kRewardedKind);
    Begin(rewardedSeconds);
}

void MockAdProvider::ShowInterstitial(std::function<void()> onClosed) {
    interstitialDone_ = std::move(onClosed);
    rewarded_ = false;
    if (engine::TextLabel* t = kindText.Get()) t->SetText(kInterstitialKind);
    Begin(interstitialSkipAfter);
}

void MockAdProvider::Begin(float seconds) {
    duration_ = seconds;
    active_ = true;
    elapsed_ = 0;
    // The scale must be read before it is set to 0, because OnClose restores it.
    prevTimeScale_ = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0);
    if (engine::GameObject* r = root.Get()) {
        r->SetActive(true);
        r->transform().SetAsLastSibling();
    }
    if (engine::CanvasGroup* g = group.Get()) {
        g->SetAlpha(0);
        Tween::Fade(g, 1.0f, 0.2f, {}, true);
    }
    // Refreshing now replaces texts and progress left from the previous ad before the first
    // Update.
    Refresh();
}

void MockAdProvider::Update() {
    if (!active_) return;
    // Game time stands still during the ad, so only unscaled time can move the countdown.
    elapsed_ += engine::Time::UnscaledDeltaTime();
    if (engine::GameObject* c = creative.Get()) {
        // A gentle pulse between 0.97 and 1.03 of full size.
        float s = 1.0f + 0.03f * std::sin(2.5f * static_cast<float>(engine::Time::UnscaledTime()));
        c->transform().SetLocalScale(glm::vec3(s));
    }
    Refresh();
}

void MockAdProvider::Refresh() {
    // A zero duration shows a full bar instead of dividing by zero.
    if (engine::Image* p = progress.Get()) p->SetFillAmount(duration_ > 0 ? std::clamp(elapsed_ / duration_, 0.0f, 1.0f) : 1.0f);
    float left = std::max(0.0f, duration_ - elapsed_);
    // Rounding up keeps the count at 1 until the time is really over: 2.1 seconds left shows 3.
    int leftWhole = static_cast<int>(std::ceil(left));
    if (engine::TextLabel* t = countdownText.Get()) t->SetText(left > 0 ? engine::Format("{0}", leftWhole) : "");
    if (engine::TextLabel* t = closeText.Get()) {
        if (rewarded_) t->SetText(left <= 0 ? kClaim : kSkip);
        else t->SetText(left <= 0 ? std::string(kCloseAd) : engine::Format(kCloseIn, leftWhole));
    }
    // A rewarded ad can be closed early, which reports false; an interstitial stays locked until
    // its time is up.
    if (engine::Button* b = closeButton.Get()) b->SetInteractable(left <= 0 || rewarded_);
}

void MockAdProvider::OnClose() {
    if (!active_) return;
    bool completed = duration_ <= elapsed_;
    if (!rewarded_ && !completed) return;  // an interstitial stays until its delay is over
    // Cleared first, so another click during the fade-out returns at the top.
    active_ = false;
    // If time was already stopped when the ad began, it resumes at 1, so the game is not left
    // frozen.
    engine::Time::SetTimeScale(prevTimeScale_ > 0 ? prevTimeScale_ : 1.0f);
    // The fade callback captures this weak copy rather than the component, so it works even if
    // either object is destroyed meanwhile.
    engine::Weak<engine::GameObject> overlay = root;
    if (engine::CanvasGroup* g = group.Get()) {
        Tween::Fade(g, 0.0f, 0.15f, [overlay] {
            if (engine::GameObject* o = overlay.Get()) o->SetActive(false);
        }, true);
    } else if (engine::GameObject* o = overlay.Get()) {
        o->SetActive(false);
    }
    if (rewarded_) {
        // The callback is moved out and the member cleared before the call, so a callback that
        // starts another ad can store a new one without it being wiped afterwards.
        auto done = std::move(rewardedDone_);
        rewardedDone_ = nullptr;
        if (done) done(completed);
    } else {
        auto done = std::move(interstitialDone_);
        interstitialDone_ = nullptr;
        if (done) done();
    }
}

void MockAdProvider::DebugComplete() {
    if (!active_) return;
    // With elapsed_ equal to duration_, OnClose counts the ad as completed, so both kinds close
    // and a rewarded one reports true.
    elapsed_ = duration_;
    OnClose();
}

}  // namespace game
