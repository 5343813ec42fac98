#pragma once
// LocalTapSdk: the desktop stand-in for the store platform.
//
// There is no store platform on the desktop, so this stand-in lets the game
// be played out of the box: start-up always succeeds; sign-in makes (or
// reuses) the local profile of this data folder (LocalProfile), whose
// nickname is the OS user name; the cached account is that profile while it
// is signed in; compliance always answers 500 (play allowed). Answers come
// on the next frame, as a platform's would.

#include <memory>
#include <vector>

#include "Platform/ITapSdk.h"

namespace game {

class LocalTapSdk : public ITapSdk {
public:
    void AddInitListener(std::shared_ptr<ITapInitListener> listener) override;
    void RemoveInitListener(const std::shared_ptr<ITapInitListener>& listener) override;
    void Init(const TapSdkOptions& options) override;

    engine::Task<TapAccountResult> GetCachedAccount() override;
    engine::Task<TapAccountResult> Login(const std::vector<std::string>& scopes) override;
    void Logout() override;

    void SetComplianceCallback(ComplianceFn callback) override;
    std::optional<TapError> StartCompliance(const std::string& openId) override;
    void ExitCompliance() override;

private:
    // The answer on the next frame.
    static engine::Task<TapAccountResult> Later(TapAccountResult result);

    std::vector<std::shared_ptr<ITapInitListener>> listeners_;
    ComplianceFn compliance_;
    std::shared_ptr<int> complianceRun_ = std::make_shared<int>(0);
};

}  // namespace game
