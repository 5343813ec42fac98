#pragma once
// TapSdkAccount: the player account over the store platform's account SDK
// and its minors' compliance service.
//
// Flow: Init loads the settings asset, starts the platform and waits for
// its start-up report (at most 20 s; silence counts as started), then takes
// the account cached on this device and, when there is one, starts the
// compliance check. Login signs in when no account is held and starts the
// compliance check; its caller is answered by the compliance result, by
// the 30 s compliance watchdog, by a failure, or by a sign-out. Only the
// compliance answer 500 sets CanPlay.
//
// Statuses the title screen sees (Status / LoggedIn / CanPlay):
//   not configured   kNotConfigured        no account   false
//   connecting       kConnecting           no account   false
//   start-up failed  kInitFailedPrefix+…   no account   false
//   ready            ""                    no account   false
//   signing in       kSigningIn            no account   false
//   verifying        kVerifying            account      false
//   playable         ""                    account      true
//   refused          refusal text          account      false
//   sign-in failed   failure text          no account   false
//
// complianceRun is a generation number: each compliance start, each
// compliance callback and each sign-out raises it, and a watchdog acts
// only when it is unchanged since it was armed.
//
// Log lines begin "[TapTap] " and never carry the client token, the open
// id or the platform's texts unshortened (LogRedactor).
//
// Main thread only. Its coroutines stop when the object is destroyed.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Core/Event.h"
#include "Platform/IPlatformAccount.h"
#include "Platform/ITapSdk.h"
#include "Platform/LogRedactor.h"
#include "Platform/TapTapSettings.h"
#include "engine/core/Async.h"

namespace game {

class TapSdkAccount : public IPlatformAccount {
public:
    // Texts.
    static constexpr const char* kNotConfigured = "未配置 TapTap Client ID / Token";
    static constexpr const char* kNotConfiguredHint = "（Tools/taptap/taptap_config.json）";
    static constexpr const char* kConnecting = "正在连接 TapTap…";
    static constexpr const char* kInitFailedPrefix = "TapTap 初始化失败：";
    static constexpr const char* kSigningIn = "正在登录 TapTap…";
    static constexpr const char* kVerifying = "正在进行实名认证…";
    static constexpr const char* kCancelled = "已取消登录";
    static constexpr const char* kLoginFailed = "登录失败，请检查网络后重试";
    static constexpr const char* kComplianceTimedOut = "实名认证未完成，可点击「TapTap 登录」重试";
    static constexpr const char* kSignInAgain = "请重新登录";
    static constexpr const char* kRefusedTimeOfDay = "当前时段无法进行游戏（未成年人防沉迷）";
    static constexpr const char* kRefusedPlayTime = "今日可玩时长已用完（未成年人防沉迷）";
    static constexpr const char* kRefusedAge = "未达到本游戏的适龄要求";
    static constexpr const char* kRefusedNoRealName = "需要完成实名认证才能开始游戏";
    static constexpr const char* kRefusedOther = "实名认证请求失败，请检查网络后重试";
    static constexpr const char* kScope = "public_profile";

    // Compliance result codes.
    static constexpr int32_t kCodePlayAllowed = 500;
    static constexpr int32_t kCodeSwitchAccount = 1000;
    static constexpr int32_t kCodeSignInAgain = 1001;
    static constexpr int32_t kCodeTimeOfDay = 1030;
    static constexpr int32_t kCodePlayTimeUsed = 1050;
    static constexpr int32_t kCodeAgeLimit = 1100;
    static constexpr int32_t kCodeNoRealName = 9002;

    // Seconds the compliance watchdog and the start-up wait last.
    static constexpr float ComplianceTimeout = 30;
    static constexpr double InitTimeout = 20;

    using SettingsFn = std::function<const TapTapSettings*()>;

    // settings defaults to TapTapSettings::Load.
    explicit TapSdkAccount(std::shared_ptr<ITapSdk> sdk, SettingsFn settings = {});
    ~TapSdkAccount() override;
    TapSdkAccount(const TapSdkAccount&) = delete;
    TapSdkAccount& operator=(const TapSdkAccount&) = delete;

    // IPlatformAccount.
    std::string Channel() const override { return "TapTap"; }
    bool LoginRequired() const override { return true; }
    bool LoggedIn() const override { return account_.has_value(); }
    bool CanPlay() const override { return canPlay_; }
    std::string Nickname() const override;
    std::string Status() const override { return status_; }
    void Init(ReadyFn ready) override;
    void Login(LoginFn done) override;
    void Logout() override;
    int AddChanged(ChangedFn handler) override { return changed_.Add(std::move(handler)); }
    void RemoveChanged(int handle) override { changed_.Remove(handle); }

    // Inspection (tests).
    bool Initialised() const { return initialised_; }
    int32_t ComplianceRun() const { return complianceRun_; }
    bool HasPendingLogin() const { return static_cast<bool>(pendingLogin_); }

    // The start-up listener handed to the platform: the first report wins.
    class InitWaiter : public ITapInitListener {
    public:
        void OnInitSuccess() override;
        void OnInitFail(int32_t errorCode, const std::string& errorMsg) override;
        engine::Task<bool> Task() const { return tcs_.Task(); }
        const std::string& Error() const { return error_; }

    private:
        engine::CompletionSource<bool> tcs_;
        std::string error_;
    };

private:
    // Flows (coroutines tied to token_).
    engine::Task<> RunInit(ReadyFn ready, engine::CancellationToken token);
    engine::Task<> RunLogin(LoginFn done, engine::CancellationToken token);
    engine::Task<bool> WaitForInit(engine::CancellationToken token);
    engine::Task<> WatchCompliance(int32_t run, engine::CancellationToken token);

    void MarkInitialised();
    // Starts a compliance attempt; an error when the platform refused to start it.
    std::optional<TapError> StartCompliance();
    void OnCompliance(int32_t code, const std::string& extra);
    void Finish(bool ok, const std::string& message);
    void SetStatus(std::string s) { status_ = std::move(s); }
    void RaiseChanged() { changed_.Invoke(); }
    // Begins a start-up of the platform with the current options.
    void BeginStartUp();
    std::string Safe(const std::string& text) const { return redactor_.Clean(text); }

    std::shared_ptr<ITapSdk> sdk_;
    SettingsFn settings_;
    engine::CancellationSource life_;
    LogRedactor redactor_;
    TapSdkOptions options_;

    bool canPlay_ = false;
    std::string status_;
    Event<> changed_;
    std::optional<TapAccount> account_;
    LoginFn pendingLogin_;
    bool initialised_ = false;
    engine::Task<bool> initTask_;
    // The platform reported a failed start-up and has not been started since.
    bool startUpFailed_ = false;
    int32_t complianceRun_ = 0;
};

}  // namespace game
