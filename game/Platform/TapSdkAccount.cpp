/*
 * Turns the platform's start-up, sign-in and compliance answers into one account state with a
 * status text. Init must come first: it starts the platform, and Login refuses while no start-up
 * has been begun. Both flows wait in WaitForInit, register the compliance callback through
 * MarkInitialised and then use StartCompliance. The outcome arrives in OnCompliance or, after
 * silence, in WatchCompliance, and Finish publishes it and answers the waiting login.
 */
#include "Platform/TapSdkAccount.h"

#include <utility>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace game {

namespace {
// Codes 500, 1000 and 1001 are handled in OnCompliance before this is asked; an unknown code gets
// the general failure text.
const char* RefusalText(int32_t code) {
    switch (code) {
        case TapSdkAccount::kCodeTimeOfDay: return TapSdkAccount::kRefusedTimeOfDay;
        case TapSdkAccount::kCodePlayTimeUsed: return TapSdkAccount::kRefusedPlayTime;
        case TapSdkAccount::kCodeAgeLimit: return TapSdkAccount::kRefusedAge;
        case TapSdkAccount::kCodeNoRealName: return TapSdkAccount::kRefusedNoRealName;
        default: return TapSdkAccount::kRefusedOther;
    }
}
}  // namespace

// ---- InitWaiter ----------------------------------------------------------

void TapSdkAccount::InitWaiter::OnInitSuccess() { tcs_.TrySetResult(true); }

void TapSdkAccount::InitWaiter::OnInitFail(int32_t errorCode, const std::string& errorMsg) {
    if (tcs_.IsFinished()) return;  // the first report stays, with its text
    // The text is stored before the task completes, because the resumed waiter reads Error().
    // Message "no network" with code 7 gives "no network (7)".
    error_ = engine::Format("{0} ({1})", errorMsg, errorCode);
    tcs_.TrySetResult(false);
}

// ---- Account -------------------------------------------------------------

TapSdkAccount::TapSdkAccount(std::shared_ptr<ITapSdk> sdk, SettingsFn settings)
    : sdk_(std::move(sdk)), settings_(settings ? std::move(settings) : SettingsFn(&TapTapSettings::Load)) {}

TapSdkAccount::~TapSdkAccount() {
    // Stops every flow still waiting and mutes the platform's callbacks.
    life_.Cancel();
}

std::string TapSdkAccount::Nickname() const {
    if (!account_ || !account_->name) return "";
    return *account_->name;
}

void TapSdkAccount::Init(ReadyFn ready) {
    const TapTapSettings* s = settings_();
    // Returning here leaves initTask_ invalid, so a later Login fails at once with this same
    // status.
    if (!s || s->clientId.empty() || s->clientToken.empty()) {
        SetStatus(kNotConfigured);
        engine::Log::Error(std::string("[TapTap] ") + kNotConfigured + kNotConfiguredHint);
        if (ready) ready(false);
        return;
    }
    options_ = TapSdkOptions{};
    options_.clientId = s->clientId;
    options_.clientToken = s->clientToken;
    options_.enableLog = s->enableLog;
    // Registered before the platform starts, so that even a start-up error text is cleaned of the
    // token.
    redactor_.AddSecret(s->clientToken);
    RunInit(std::move(ready), life_.Token());
}

void TapSdkAccount::BeginStartUp() {
    startUpFailed_ = false;
    sdk_->Init(options_);
}

engine::Task<> TapSdkAccount::RunInit(ReadyFn ready, engine::CancellationToken token) {
    // The listener is in place (and the status shown) before the platform starts.
    engine::Task<bool> wait = WaitForInit(token);
    // Kept so that Login can tell that a start-up was begun; its validity is what Login tests.
    initTask_ = wait;
    BeginStartUp();
    bool ok = co_await wait;
    if (!ok) {
        if (ready) ready(false);
        co_return;
    }
    MarkInitialised();

    TapAccountResult cached = co_await sdk_->GetCachedAccount();
    // A failed lookup is only logged: start-up still counts as done, and the player can sign in
    // through Login.
    if (cached.error) {
        engine::Log::Warning("[TapTap] cached account: " + Safe(cached.error->message));
    } else {
        account_ = cached.account;
        if (account_) redactor_.AddSecret(account_->openId);
    }
    if (account_) {
        if (std::optional<TapError> error = StartCompliance()) {
            engine::Log::Warning("[TapTap] login: " + Safe(error->message));
            Finish(false, kLoginFailed);
        }
    }
    // ready(true) reports the start-up alone. A compliance check may still be running, so CanPlay
    // can still be false at this point.
    RaiseChanged();
    if (ready) ready(true);
}

engine::Task<bool> TapSdkAccount::WaitForInit(engine::CancellationToken /*token*/) {
    auto waiter = std::make_shared<InitWaiter>();
    sdk_->AddInitListener(waiter);
    SetStatus(kConnecting);
    RaiseChanged();

    // The result is the index of the task that finished first: 0 for the listener's report, 1 for
    // the 20 s delay.
    int first = co_await engine::WhenAny(waiter->Task(), engine::Delay(InitTimeout));
    sdk_->RemoveInitListener(waiter);

    if (first == 1) {
        // Some platform builds never report; silence counts as started.
        engine::Log::Warning("[TapTap] init: no result after 20s, continuing");
        SetStatus("");
        RaiseChanged();
        co_return true;
    }
    if (waiter->Task().Result()) {
        SetStatus("");
        RaiseChanged();
        co_return true;
    }
    // Remembered so that a later wait restarts the platform instead of
    // listening for a report that will never come (and timing out as success).
    startUpFailed_ = true;
    SetStatus(kInitFailedPrefix + waiter->Error());
    engine::Log::Warning("[TapTap] init: " + Safe(status_));
    RaiseChanged();
    co_return false;
}

// Init and Login can both get here, but only the first call registers the callback. The platform
// object is shared and may outlive this account, so the callback checks the life token before it
// touches any member.
void TapSdkAccount::MarkInitialised() {
    if (initialised_) return;
    initialised_ = true;
    engine::CancellationToken alive = life_.Token();
    sdk_->SetComplianceCallback([this, alive](int32_t code, const std::string& extra) {
        if (!alive.IsCancellationRequested()) OnCompliance(code, extra);
    });
}

void TapSdkAccount::Login(LoginFn done) { RunLogin(std::move(done), life_.Token()); }

engine::Task<> TapSdkAccount::RunLogin(LoginFn done, engine::CancellationToken token) {
    // status_ holds the reason when Init refused the settings, and is empty when Init was never
    // called.
    if (!initTask_.IsValid()) {
        if (done) done(false, status_);
        co_return;
    }
    if (!initialised_) {
        // Listen for the start-up Init began; after a reported failure
        // there is none left to listen for, so start the platform again.
        bool restart = startUpFailed_;
        engine::Task<bool> wait = WaitForInit(token);
        initTask_ = wait;
        // The new wait has already added its listener, so the restarted platform has someone to
        // report to. Without a reported failure the start-up from Init is still under way and is
        // not begun twice.
        if (restart) BeginStartUp();
        bool ok = co_await wait;
        if (!ok) {
            if (done) done(false, status_);
            co_return;
        }
        MarkInitialised();
    }
    // A player already allowed to play is answered without a new sign-in or check.
    if (canPlay_) {
        if (done) done(true, "");
        co_return;
    }

    pendingLogin_ = std::move(done);  // an earlier caller still waiting is dropped
    std::optional<TapError> error;
    // An account already held, cached or left from a refused or timed-out check, skips the sign-in
    // and goes straight to compliance.
    if (!account_) {
        SetStatus(kSigningIn);
        RaiseChanged();
        std::vector<std::string> scopes(1, kScope);
        engine::Task<TapAccountResult> signIn = sdk_->Login(scopes);
        TapAccountResult signedIn = co_await signIn;
        if (signedIn.error) {
            error = signedIn.error;
        } else if (!signedIn.account) {
            error = TapError::Failed("sign-in gave no account");
        } else {
            account_ = signedIn.account;
            redactor_.AddSecret(account_->openId);
        }
    }
    if (!error) error = StartCompliance();
    if (!error) co_return;  // answered by the compliance callback or the watchdog

    // Cancelling is the player's own choice, so it gets its own text and no warning in the log.
    if (error->kind == TapError::Kind::Cancelled) {
        Finish(false, kCancelled);
    } else {
        engine::Log::Warning("[TapTap] login: " + Safe(error->message));
        Finish(false, kLoginFailed);
    }
}

std::optional<TapError> TapSdkAccount::StartCompliance() {
    SetStatus(kVerifying);
    RaiseChanged();
    // Raised before the platform is asked, so a watchdog from an earlier attempt is stale from
    // here on. The new watchdog is armed only once the platform has accepted the check.
    int32_t run = ++complianceRun_;
    if (!account_) return TapError::Failed("no account to verify");
    if (std::optional<TapError> error = sdk_->StartCompliance(account_->openId)) return error;
    WatchCompliance(run, life_.Token());
    return std::nullopt;
}

engine::Task<> TapSdkAccount::WatchCompliance(int32_t run, engine::CancellationToken /*token*/) {
    co_await engine::Delay(ComplianceTimeout);
    // If this was armed with run 1 and the callback then raised the counter to 2, the mismatch
    // ends it quietly. The other two tests keep it from replacing a status that has moved on from
    // verifying.
    if (run != complianceRun_ || canPlay_ || status_ != kVerifying) co_return;
    engine::Log::Warning(engine::Format("[TapTap] compliance: no callback after {0}s", ComplianceTimeout));
    Finish(false, kComplianceTimedOut);
}

void TapSdkAccount::OnCompliance(int32_t code, const std::string& extra) {
    engine::Log::Info(engine::Format("[TapTap] compliance callback {0} {1}", code, Safe(extra)));
    // Disarms the watchdog of the check being answered.
    ++complianceRun_;
    switch (code) {
        case kCodePlayAllowed:
            canPlay_ = true;
            SetStatus("");
            Finish(true, "");
            break;
        case kCodeSwitchAccount:
        case kCodeSignInAgain:
            // The account is dropped on the platform and here, so the next Login signs in afresh.
            // Code 1001 shows a text; code 1000 leaves the status empty, and a waiting login gets
            // false with no message.
            sdk_->Logout();
            account_.reset();
            canPlay_ = false;
            Finish(false, code == kCodeSignInAgain ? kSignInAgain : "");
            break;
        default:
            // A refusal also withdraws an earlier 500. The account is kept, so the next Login
            // repeats only the check.
            canPlay_ = false;
            Finish(false, RefusalText(code));
            break;
    }
}

void TapSdkAccount::Logout() {
    // Until start-up has completed there is no sign-in to undo, and the platform is left alone.
    if (!initialised_) return;
    ++complianceRun_;
    sdk_->ExitCompliance();
    sdk_->Logout();
    account_.reset();
    canPlay_ = false;
    // Also answers a Login still waiting for compliance, so its caller (the
    // title screen's "登录中…") does not wait for an answer that the stale
    // watchdog would never give.
    Finish(false, "");
}

void TapSdkAccount::Finish(bool ok, const std::string& message) {
    SetStatus(ok || message.empty() ? std::string() : message);
    RaiseChanged();
    // Emptied before the call, because the callback may start another Login that stores its own
    // handler here; clearing afterwards would lose it. The explicit null is needed since a
    // moved-from std::function has no guaranteed state. Changed handlers have already run by now,
    // so they see the new status before the login caller is answered.
    LoginFn pending = std::move(pendingLogin_);
    pendingLogin_ = nullptr;
    if (pending) pending(ok, message);
}

}  // namespace game
