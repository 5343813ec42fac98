#pragma once
// TapSdkOptions: what the game passes to the store platform's start-up.

#include <cstdint>
#include <string>

namespace game {

struct TapSdkOptions {
    // Core options.
    std::string clientId;
    std::string clientToken;
    int32_t region = 0;             // the platform's China region
    int32_t screenOrientation = 1;  // the platform's code for the game's orientation
    bool enableLog = false;
    // The compliance module's options.
    bool complianceShowSwitchAccount = true;
    bool complianceUseAgeRange = false;
};

}  // namespace game
