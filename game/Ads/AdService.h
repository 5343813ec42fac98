#pragma once
// AdService: the reward-offer service of the scene, reached as AdService::I().
//
// Ads are switched off in this build (NoAds): ShowRewarded grants the
// reward at once, raises RewardGranted and counts the grant in the save's
// adsWatched; nothing is shown, the game is never paused and the provider
// is never asked. TryInterstitial does nothing. The pacing values and the
// provider are kept for a future ad back end.
//
// The save is the hub's (GameManager::I()->Save()); tests may bind their
// own with UseSave.

#include <functional>
#include <string>

#include "Ads/AdPlacement.h"
#include "Ads/IAdProvider.h"
#include "Ads/PlatformConfig.h"
#include "Core/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class MockAdProvider;
class SaveData;

class AdService : public engine::Component {
public:
    static constexpr bool NoAds = true;

    // --- Authored values -------------------------------------------------
    float firstInterstitialAfter = 240;
    float interstitialInterval = 180;
    float graceAfterRewarded = 90;
    engine::Weak<MockAdProvider> mockProvider;
    PlatformConfig platform;

    // The service of the live scene; nullptr when there is none.
    static AdService* I();

    // Grants the reward at once (see the header comment).
    void ShowRewarded(AdPlacement placement, std::function<void()> reward);
    // Does nothing while ads are off.
    void TryInterstitial(const std::string& reason);
    // An ad is on screen; always false while ads are off.
    bool Showing() const { return showing_; }
    bool RewardedReady(AdPlacement) const { return true; }
    // The provider in use; null means the mock provider.
    void SetProvider(IAdProvider* p);
    IAdProvider* Provider() const;

    // Raised with the placement after each grant.
    Event<AdPlacement>& RewardGranted() { return rewardGranted_; }

    float SessionTime() const { return sessionTime_; }
    float LastRewarded() const { return lastRewarded_; }

    // The save cooldowns and the grant count live in: the one bound with
    // UseSave, else the hub's; nullptr when neither exists.
    static SaveData* ActiveSave();
    // Binds a save (tests); nullptr goes back to the hub's.
    static void UseSave(SaveData* save);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    IAdProvider* provider_ = nullptr;
    bool providerIsMock_ = true;
    float sessionTime_ = 0;
    float lastInterstitial_ = -9999;
    float lastRewarded_ = -9999;
    bool showing_ = false;
    Event<AdPlacement> rewardGranted_;

    static inline engine::Weak<AdService> instance_;
    static inline SaveData* boundSave_ = nullptr;
};

}  // namespace game
