// The title screen over the real account flow on the scriptable platform
// fake, in virtual time: from connecting to play allowed, refusals, and
// switching accounts while the compliance check runs.
#include <gtest/gtest.h>

#include <memory>

#include "FakeTapSdk.h"
#include "Platform/TapSdkAccount.h"
#include "Platform/TapTapSettings.h"
#include "TitleFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/TextLabel.h"

namespace game::test {
namespace {

class TitleFlowTest : public TitleFixture {
protected:
    TitleFlowTest() {
        settings.clientId = "client-abc";
        settings.clientToken = "token-xyz";
        fake->initTiming.delay = 0.5;
        fake->loginTiming.delay = 0.5;
        fake->complianceTiming.delay = 1.0;
        account = &UseAccount(std::make_unique<TapSdkAccount>(fake, [this] { return &settings; }));
    }

    // The hub's start: the account starts its flow, then the title shows.
    void StartLikeTheHub() {
        account->Init([](bool) {});
        Show();
        Frame();
    }
    std::string StatusLine() const { return title->loginText->Text(); }

    engine::LogCapture log;  // the account's warnings stay out of the test output
    std::shared_ptr<FakeTapSdk> fake = std::make_shared<FakeTapSdk>();
    TapTapSettings settings;
    TapSdkAccount* account = nullptr;
};

TEST_F(TitleFlowTest, FromConnectingToPlayAllowed) {
    StartLikeTheHub();
    EXPECT_EQ(StatusLine(), TapSdkAccount::kConnecting);
    EXPECT_TRUE(Visible(title->loginButton));
    EXPECT_TRUE(title->PrivacyLink() != nullptr);

    // Start while still connecting: the screen signs in, and the sign-in
    // waits for the start-up instead of passing.
    title->Begin();
    EXPECT_TRUE(title->LoggingIn());
    EXPECT_EQ(StatusLine(), TapSdkAccount::kConnecting) << "the account's own status wins over the placeholder";
    StepSeconds(0.6f);
    EXPECT_EQ(fake->initCalls, 1) << "the platform is not started twice";

    // Signing in, then the compliance check, then play allowed.
    EXPECT_EQ(StatusLine(), TapSdkAccount::kSigningIn);
    EXPECT_EQ(started, 0);
    StepSeconds(0.5f);
    EXPECT_EQ(StatusLine(), TapSdkAccount::kVerifying);
    EXPECT_TRUE(Visible(title->accountText));
    EXPECT_EQ(title->accountText->Text(), "TapTap 账号：小明");
    EXPECT_EQ(started, 0) << "no play before the compliance answer";
    title->Begin();
    EXPECT_EQ(fake->loginCalls, 1) << "start during the sign-in is ignored";

    StepSeconds(1.0f);
    EXPECT_TRUE(account->CanPlay());
    EXPECT_TRUE(title->Leaving()) << "the allowed sign-in leaves by itself";
    StepSeconds(0.5f);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(title->Shown());
    EXPECT_TRUE(ui->toasts.empty());
}

TEST_F(TitleFlowTest, CachedAccountAllowedBeforeThePlayerTaps) {
    fake->cachedResult = TapAccountResult::Of(TapAccount{"open-9", std::nullopt});
    StartLikeTheHub();
    StepSeconds(2);
    EXPECT_TRUE(account->CanPlay());
    EXPECT_EQ(started, 0) << "the screen still waits for the player";
    EXPECT_TRUE(Visible(title->tapText));
    EXPECT_FALSE(Visible(title->loginButton));
    EXPECT_EQ(title->accountText->Text(), "TapTap 账号：已登录");
    EXPECT_EQ(StatusLine(), "");

    Tap(title->startButton);
    StepSeconds(0.5f);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(fake->loginCalls, 0);
}

TEST_F(TitleFlowTest, RefusalsKeepTheScreenWaiting) {
    struct Case {
        int32_t code;
        const char* toast;  // nullptr: none
        bool accountKept;
    };
    const Case cases[] = {
        {TapSdkAccount::kCodePlayTimeUsed, TapSdkAccount::kRefusedPlayTime, true},
        {TapSdkAccount::kCodeNoRealName, TapSdkAccount::kRefusedNoRealName, true},
        {TapSdkAccount::kCodeSwitchAccount, nullptr, false},
        {TapSdkAccount::kCodeSignInAgain, TapSdkAccount::kSignInAgain, false},
    };
    StartLikeTheHub();
    StepSeconds(0.6f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ui->toasts.clear();
        fake->complianceCode = c.code;
        title->Begin();
        StepSeconds(2);
        EXPECT_FALSE(title->LoggingIn());
        EXPECT_EQ(started, 0);
        EXPECT_TRUE(Visible(title->loginButton));
        EXPECT_EQ(StatusLine(), c.toast ? c.toast : "");
        if (c.toast) {
            ASSERT_EQ(ui->toasts.size(), 1u);
            EXPECT_EQ(ui->toasts[0].message, c.toast);
        } else {
            EXPECT_TRUE(ui->toasts.empty());
        }
        EXPECT_EQ(Visible(title->accountText), c.accountKept);
    }

    // Allowed at last: the next start passes.
    fake->complianceCode = TapSdkAccount::kCodePlayAllowed;
    Tap(title->startButton);
    StepSeconds(2);
    EXPECT_EQ(started, 1);
}

TEST_F(TitleFlowTest, SwitchAccountDuringComplianceReturnsToSignIn) {
    fake->complianceCode.reset();  // the compliance check never answers by itself
    StartLikeTheHub();
    StepSeconds(0.6f);
    title->Begin();
    StepSeconds(0.6f);
    ASSERT_EQ(StatusLine(), TapSdkAccount::kVerifying);
    ASSERT_TRUE(title->LoggingIn());
    ASSERT_TRUE(Visible(title->switchButton));

    Tap(title->switchButton);
    EXPECT_FALSE(title->LoggingIn());
    EXPECT_EQ(StatusLine(), "") << "not stuck at the sign-in placeholder";
    EXPECT_TRUE(Visible(title->loginButton));
    EXPECT_FALSE(Visible(title->accountText));
    EXPECT_FALSE(Visible(title->switchButton));
    EXPECT_EQ(fake->complianceExits, 1);

    // The old attempt's watchdog stays silent.
    StepSeconds(31);
    EXPECT_TRUE(ui->toasts.empty());
    EXPECT_EQ(StatusLine(), "");

    // Signing in again works, and the allowed answer leaves.
    Tap(title->loginButton);
    EXPECT_TRUE(title->LoggingIn());
    StepSeconds(0.6f);
    EXPECT_EQ(fake->loginCalls, 2);
    fake->AnswerCompliance(TapSdkAccount::kCodePlayAllowed);
    StepSeconds(0.5f);
    EXPECT_EQ(started, 1);
}

TEST_F(TitleFlowTest, ComplianceWatchdogEndsTheWaitWithItsText) {
    fake->complianceCode.reset();
    StartLikeTheHub();
    StepSeconds(0.6f);
    title->Begin();
    StepSeconds(31);
    EXPECT_FALSE(title->LoggingIn());
    EXPECT_EQ(StatusLine(), TapSdkAccount::kComplianceTimedOut);
    ASSERT_EQ(ui->toasts.size(), 1u);
    EXPECT_EQ(ui->toasts[0].message, TapSdkAccount::kComplianceTimedOut);

    // A late allowed answer: the title offers start, and waits for it.
    fake->AnswerCompliance(TapSdkAccount::kCodePlayAllowed);
    EXPECT_TRUE(Visible(title->tapText));
    EXPECT_EQ(started, 0);
    title->Begin();
    StepSeconds(0.5f);
    EXPECT_EQ(started, 1);
}

}  // namespace
}  // namespace game::test
