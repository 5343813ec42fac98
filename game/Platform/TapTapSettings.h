#pragma once
// TapTapSettings: the store platform's settings asset,
// "<content>/Channel/TapTapSettings.json".
//
// The shipped asset names the client id and token of the desktop stand-in
// (LocalTapSdk); they are not secrets. A real platform token must come from
// a setting outside the repository (a build-time or deployment value) and
// is never committed.
//
// Load() keeps the first asset it could read; a missing or broken file
// gives none (with a clear message for a broken one) and is tried again
// by the next Load().

#include <string>

#include "engine/core/Json.h"

namespace game {

class TapTapSettings {
public:
    static constexpr const char* ResourcePath = "Channel/TapTapSettings";

    std::string clientId;
    std::string clientToken;
    bool enableLog = false;
    std::string miniGameAppId;
    // Address of the privacy-policy page (http or https).
    std::string privacyPolicyUrl;

    template <class V>
    void Fields(V& v) {
        v("clientId", clientId);
        v("clientToken", clientToken);
        v("enableLog", enableLog);
        v("miniGameAppId", miniGameAppId);
        v("privacyPolicyUrl", privacyPolicyUrl);
    }

    // The cached asset, loading it when there is none yet; nullptr when
    // the file is missing or unreadable.
    static const TapTapSettings* Load();
    // Parses an asset's text; false with a message on malformed input.
    static bool Parse(const std::string& text, TapTapSettings& out, std::string* error = nullptr);
    // Forgets the cached asset (tests, content reloads).
    static void Unload();
};

}  // namespace game
