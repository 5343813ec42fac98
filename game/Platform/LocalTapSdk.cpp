/*
 * Answers the account and compliance calls from the local profile file, with no network. The
 * signed-in state lives only in that file, so the cached account, sign-in and sign-out each load
 * it afresh. Replies go through the scheduler's next tick, which lets a caller finish setting up
 * before it hears anything. A shared run counter decides whether a compliance reply is still
 * wanted.
 */
#include "Platform/LocalTapSdk.h"

#include <algorithm>

#include "Platform/LocalProfile.h"
#include "engine/core/Async.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"

namespace game {

namespace {
TapAccount AccountOf(const LocalProfile& p) { return TapAccount{p.openId, p.nickname}; }

std::string NewOpenId() {
    uint64_t v = engine::Random::Global().NextU64();
    // The halves are split so that each one fits a non-negative int64_t.
    return engine::Format("local-{0:X8}{1:X8}", static_cast<int64_t>(v >> 32), static_cast<int64_t>(v & 0xffffffffu));
}
}  // namespace

void LocalTapSdk::AddInitListener(std::shared_ptr<ITapInitListener> listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

void LocalTapSdk::RemoveInitListener(const std::shared_ptr<ITapInitListener>& listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void LocalTapSdk::Init(const TapSdkOptions& /*options*/) {
    // Reports to the listeners present on the next frame.
    std::vector<std::shared_ptr<ITapInitListener>> present = listeners_;
    // The captured copy keeps these listeners alive until the tick; one removed after Init is
    // still told, one added after it is not.
    engine::Scheduler::NextTick([present] {
        for (const auto& l : present) l->OnInitSuccess();
    });
}

engine::Task<TapAccountResult> LocalTapSdk::Later(TapAccountResult result) {
    engine::CompletionSource<TapAccountResult> answer;
    engine::Scheduler::NextTick([answer, result]() mutable { answer.TrySetResult(result); });
    return answer.Task();
}

engine::Task<TapAccountResult> LocalTapSdk::GetCachedAccount() {
    std::optional<LocalProfile> p = LocalProfile::LoadStored();
    if (!p || !p->signedIn) return Later(TapAccountResult::Of(std::nullopt));
    return Later(TapAccountResult::Of(AccountOf(*p)));
}

engine::Task<TapAccountResult> LocalTapSdk::Login(const std::vector<std::string>& /*scopes*/) {
    LocalProfile p;
    if (std::optional<LocalProfile> stored = LocalProfile::LoadStored()) {
        // A signed-out profile is reused as well, so the player keeps the same open id across
        // sign-outs.
        p = *stored;
    } else {
        p.openId = NewOpenId();
        p.nickname = LocalProfile::OsUserName();
    }
    p.signedIn = true;
    if (!LocalProfile::Store(p)) return Later(TapAccountResult::Fail(TapError::Failed("local profile could not be saved")));
    return Later(TapAccountResult::Of(AccountOf(p)));
}

void LocalTapSdk::Logout() {
    std::optional<LocalProfile> p = LocalProfile::LoadStored();
    // Nothing is written when there is no profile or it is already signed out.
    if (!p || !p->signedIn) return;
    p->signedIn = false;
    LocalProfile::Store(*p);
}

void LocalTapSdk::SetComplianceCallback(ComplianceFn callback) { compliance_ = std::move(callback); }

std::optional<TapError> LocalTapSdk::StartCompliance(const std::string& /*openId*/) {
    // Play allowed, on the next frame, unless the check was exited meanwhile.
    int run = ++*complianceRun_;
    // The tick holds no pointer to this object, so it can run after the object is gone: lock()
    // then gives null and nothing is called. If this start makes the counter 1 and ExitCompliance
    // makes it 2, the tick finds 2 instead of 1 and stays silent. A second start silences the
    // first in the same way.
    std::weak_ptr<int> current = complianceRun_;
    ComplianceFn callback = compliance_;
    engine::Scheduler::NextTick([current, run, callback] {
        auto now = current.lock();
        if (now && *now == run && callback) callback(500, "");
    });
    return std::nullopt;
}

void LocalTapSdk::ExitCompliance() { ++*complianceRun_; }

}  // namespace game
