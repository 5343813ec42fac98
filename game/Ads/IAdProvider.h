#pragma once
// IAdProvider: an ad back end. While ads are switched off
// (AdService::NoAds) nothing asks a provider to show anything.

#include <functional>

#include "Ads/AdPlacement.h"

namespace game {

class IAdProvider {
public:
    virtual ~IAdProvider() = default;
    virtual bool IsRewardedReady(AdPlacement placement) const = 0;
    virtual bool IsInterstitialReady() const = 0;
    // onFinished(true) when the ad was watched to the end.
    virtual void ShowRewarded(AdPlacement placement, std::function<void(bool watched)> onFinished) = 0;
    virtual void ShowInterstitial(std::function<void()> onClosed) = 0;
};

}  // namespace game
