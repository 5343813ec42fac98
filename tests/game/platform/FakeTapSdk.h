#pragma once
// FakeTapSdk: a scriptable store platform for the account tests.
//
// Each request answers after a scripted delay of real (virtual) time, or
// never; failures and compliance codes are scripted; every call is counted.
// Answers are delivered through the scheduler, never inside the call.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ITapSdk.h"

namespace game::test {

class FakeTapSdk : public ITapSdk {
public:
    // A scripted answer: after `delay` seconds (0: next frame), or never.
    struct Timing {
        double delay = 0;
        bool never = false;
    };

    // --- Script ----------------------------------------------------------
    // Start-up: success, or failure with code and message.
    bool initSucceeds = true;
    int32_t initErrorCode = 0;
    std::string initErrorMessage;
    Timing initTiming;

    TapAccountResult cachedResult = TapAccountResult::Of(std::nullopt);
    Timing cachedTiming;

    TapAccountResult loginResult = TapAccountResult::Of(TapAccount{"open-123456", "小明"});
    Timing loginTiming;

    // Compliance start: an error to return, else the code to answer
    // (none: the test answers by hand with AnswerCompliance).
    std::optional<TapError> complianceStartError;
    std::optional<int32_t> complianceCode = 500;
    std::string complianceExtra;
    Timing complianceTiming;

    // --- Record ----------------------------------------------------------
    int initCalls = 0;
    TapSdkOptions lastOptions;
    int cachedCalls = 0;
    int loginCalls = 0;
    std::vector<std::string> lastScopes;
    int logoutCalls = 0;
    int complianceCallbackRegistrations = 0;
    std::vector<std::string> complianceStarts;  // open ids
    int complianceExits = 0;
    size_t ListenerCount() const { return listeners_.size(); }

    // Delivers a compliance result now.
    void AnswerCompliance(int32_t code, const std::string& extra = "");
    // Reports a start-up outcome to the current listeners now.
    void ReportInit(bool ok, int32_t code = 0, const std::string& message = "");

    // ITapSdk.
    void AddInitListener(std::shared_ptr<ITapInitListener> listener) override;
    void RemoveInitListener(const std::shared_ptr<ITapInitListener>& listener) override;
    void Init(const TapSdkOptions& options) override;
    engine::Task<TapAccountResult> GetCachedAccount() override;
    engine::Task<TapAccountResult> Login(const std::vector<std::string>& scopes) override;
    void Logout() override { ++logoutCalls; }
    void SetComplianceCallback(ComplianceFn callback) override;
    std::optional<TapError> StartCompliance(const std::string& openId) override;
    void ExitCompliance() override { ++complianceExits; }

private:
    static void Schedule(const Timing& t, std::function<void()> fn);
    static engine::Task<TapAccountResult> Answer(const Timing& t, const TapAccountResult& r);

    std::vector<std::shared_ptr<ITapInitListener>> listeners_;
    ComplianceFn compliance_;
};

}  // namespace game::test
