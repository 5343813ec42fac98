#pragma once
// ITapSdk: the store platform's account SDK and minors' compliance service,
// as the game uses them.
//
// Two implementations: LocalTapSdk, the desktop stand-in a player uses
// (there is no store platform on the desktop), and the scriptable fake of
// the tests. Every call and answer happens on the main thread; answers
// arrive later (never inside the call that asked), as a platform's would.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ITapInitListener.h"
#include "Platform/TapAccountResult.h"
#include "Platform/TapError.h"
#include "Platform/TapSdkOptions.h"
#include "engine/core/Task.h"

namespace game {

class ITapSdk {
public:
    using ComplianceFn = std::function<void(int32_t code, const std::string& extra)>;

    virtual ~ITapSdk() = default;

    // Start-up: listeners hear its outcome; Init begins it.
    virtual void AddInitListener(std::shared_ptr<ITapInitListener> listener) = 0;
    virtual void RemoveInitListener(const std::shared_ptr<ITapInitListener>& listener) = 0;
    virtual void Init(const TapSdkOptions& options) = 0;

    // Account service.
    // The account signed in earlier on this device, or none.
    virtual engine::Task<TapAccountResult> GetCachedAccount() = 0;
    // Signs in with the scopes; a player who cancels gets a Cancelled error.
    virtual engine::Task<TapAccountResult> Login(const std::vector<std::string>& scopes) = 0;
    virtual void Logout() = 0;

    // Compliance service.
    // The one result callback (a later registration replaces it).
    virtual void SetComplianceCallback(ComplianceFn callback) = 0;
    // Runs the checks for the account; the outcome comes to the callback.
    // An error when the check could not be started.
    virtual std::optional<TapError> StartCompliance(const std::string& openId) = 0;
    virtual void ExitCompliance() = 0;
};

}  // namespace game
