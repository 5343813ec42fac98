#pragma once
// PlatformConfig: authored ad-unit ids of the mini-game and mobile
// platforms. Kept for a future ad back end; nothing reads it while ads are
// switched off.

#include <string>

namespace game {

struct PlatformConfig {
    std::string wechatAppId;
    std::string wechatRewardedAdUnit;
    std::string wechatInterstitialAdUnit;
    std::string wechatCdn;
    std::string androidRewardedAdUnit;
    std::string androidInterstitialAdUnit;
    std::string iosRewardedAdUnit;
    std::string iosInterstitialAdUnit;

    template <class V>
    void Fields(V& v) {
        v("wechatAppId", wechatAppId);
        v("wechatRewardedAdUnit", wechatRewardedAdUnit);
        v("wechatInterstitialAdUnit", wechatInterstitialAdUnit);
        v("wechatCdn", wechatCdn);
        v("androidRewardedAdUnit", androidRewardedAdUnit);
        v("androidInterstitialAdUnit", androidInterstitialAdUnit);
        v("iosRewardedAdUnit", iosRewardedAdUnit);
        v("iosInterstitialAdUnit", iosInterstitialAdUnit);
    }

    // A real ad-unit id: not blank, begins with "adunit-", longer than 10.
    static bool IsReal(const std::string& id) {
        if (id.find_first_not_of(" \t\r\n") == std::string::npos) return false;
        return id.rfind("adunit-", 0) == 0 && id.size() > 10;
    }
};

}  // namespace game
