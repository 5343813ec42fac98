/*
 * Turns the scripted fields into deliveries. Init, the account requests and StartCompliance record
 * the call, copy the scripted outcome as it stands then, and hand Schedule a closure that runs on
 * the next tick, after the delay, or not at all. AnswerCompliance and ReportInit deliver at once,
 * and the scheduled closures end in the same two methods. Those closures hold a raw `this`, so the
 * fake must outlive them.
 */
#include "FakeTapSdk.h"

#include <algorithm>

#include "engine/core/Async.h"

namespace game::test {

void FakeTapSdk::Schedule(const Timing& t, std::function<void()> fn) {
    if (t.never) return;
    if (t.delay <= 0) engine::Scheduler::NextTick(std::move(fn));
    else engine::Scheduler::After(t.delay, engine::TimeKind::Real, std::move(fn));
}

engine::Task<TapAccountResult> FakeTapSdk::Answer(const Timing& t, const TapAccountResult& r) {
    engine::CompletionSource<TapAccountResult> answer;
    // `r` refers to a script field, so it is copied: changing loginResult later leaves an answer
    // under way as it was.
    Schedule(t, [answer, r]() mutable { answer.TrySetResult(r); });
    return answer.Task();
}

void FakeTapSdk::AddInitListener(std::shared_ptr<ITapInitListener> listener) { listeners_.push_back(std::move(listener)); }

void FakeTapSdk::RemoveInitListener(const std::shared_ptr<ITapInitListener>& listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void FakeTapSdk::ReportInit(bool ok, int32_t code, const std::string& message) {
    // Looping over a copy lets a listener add or remove listeners from inside its callback without
    // invalidating the iteration.
    std::vector<std::shared_ptr<ITapInitListener>> present = listeners_;
    for (const auto& l : present) {
        if (ok) l->OnInitSuccess();
        else l->OnInitFail(code, message);
    }
}

void FakeTapSdk::Init(const TapSdkOptions& options) {
    ++initCalls;
    lastOptions = options;
    bool ok = initSucceeds;
    int32_t code = initErrorCode;
    std::string message = initErrorMessage;
    Schedule(initTiming, [this, ok, code, message] { ReportInit(ok, code, message); });
}

engine::Task<TapAccountResult> FakeTapSdk::GetCachedAccount() {
    ++cachedCalls;
    return Answer(cachedTiming, cachedResult);
}

engine::Task<TapAccountResult> FakeTapSdk::Login(const std::vector<std::string>& scopes) {
    ++loginCalls;
    lastScopes = scopes;
    return Answer(loginTiming, loginResult);
}

void FakeTapSdk::SetComplianceCallback(ComplianceFn callback) {
    ++complianceCallbackRegistrations;
    compliance_ = std::move(callback);
}

void FakeTapSdk::AnswerCompliance(int32_t code, const std::string& extra) {
    if (compliance_) compliance_(code, extra);
}

std::optional<TapError> FakeTapSdk::StartCompliance(const std::string& openId) {
    complianceStarts.push_back(openId);
    // A start that fails is still recorded, but no callback follows it.
    if (complianceStartError) return complianceStartError;
    if (complianceCode) {
        int32_t code = *complianceCode;
        std::string extra = complianceExtra;
        Schedule(complianceTiming, [this, code, extra] { AnswerCompliance(code, extra); });
    }
    return std::nullopt;
}

}  // namespace game::test
