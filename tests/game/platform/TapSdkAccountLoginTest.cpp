// Sign-in and compliance: every result code, the 30 s watchdog and its
// generation rule, late answers, sign-out while verifying, and what the
// log lines may carry.
#include "AccountFixture.h"

namespace game::test {
namespace {

using engine::LogLevel;

using LoginTest = AccountFixture;

TEST_F(LoginTest, SignsInWithThePublicProfileScopeThenVerifiesThenPlays) {
    fake->loginTiming.delay = 1;
    fake->complianceTiming.delay = 2;
    InitReady();
    Login();
    EXPECT_EQ(Account().Status(), TapSdkAccount::kSigningIn);
    EXPECT_EQ(fake->lastScopes, std::vector<std::string>{"public_profile"});
    // Sign-in answers 1 s after Login. The 2 s of compliance count from that moment, so its answer
    // is due at about 3 s and the next step, to 3.1 s, reaches it.
    time.Step(1.1);
    EXPECT_EQ(Account().Status(), TapSdkAccount::kVerifying);
    // The account and its name are there as soon as sign-in succeeds, while the caller still
    // waits: the login is answered only after compliance.
    EXPECT_TRUE(Account().LoggedIn());
    EXPECT_EQ(Account().Nickname(), "小明");
    EXPECT_EQ(fake->complianceStarts, std::vector<std::string>{"open-123456"});
    EXPECT_TRUE(answers.empty());
    time.Step(2);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].ok);
    EXPECT_EQ(answers[0].message, "");
    EXPECT_TRUE(Account().CanPlay());
    EXPECT_EQ(Account().Status(), "");
    EXPECT_FALSE(Account().HasPendingLogin());
}

// `logged` tells whether a warning is expected. Cancelling is the player's choice and leaves none;
// a failure is logged with the platform's own message, while the caller gets the fixed text.
struct SignInFailure {
    const char* name;
    TapError error;
    const char* message;
    bool logged;
};

class SignInFailureTest : public AccountFixture, public ::testing::WithParamInterface<SignInFailure> {};

TEST_P(SignInFailureTest, AnswersTheCallerWithTheFailureText) {
    const SignInFailure& c = GetParam();
    fake->loginResult = TapAccountResult::Fail(c.error);
    InitReady();
    Login();
    time.Step(0.5);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].ok);
    EXPECT_EQ(answers[0].message, c.message);
    EXPECT_EQ(Account().Status(), c.message);
    EXPECT_FALSE(Account().LoggedIn());
    EXPECT_FALSE(Account().CanPlay());
    EXPECT_TRUE(fake->complianceStarts.empty());
    // Compared with `logged` instead of just expected, so the cancelled case also proves that the
    // line is absent.
    EXPECT_EQ(log.Contains(LogLevel::Warning, "[TapTap] login: " + c.error.message), c.logged);
}

INSTANTIATE_TEST_SUITE_P(Errors, SignInFailureTest,
                         ::testing::Values(SignInFailure{"Cancelled", TapError::Cancelled(), TapSdkAccount::kCancelled, false},
                                           SignInFailure{"Failed", TapError::Failed("HTTP 502"), TapSdkAccount::kLoginFailed, true}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(LoginTest, ComplianceThatCannotStartFailsTheLogin) {
    // Sign-in itself succeeds here; the error comes back directly from StartCompliance, so no
    // callback will ever answer this attempt and the login has to fail on the returned value.
    fake->complianceStartError = TapError::Failed("compliance module missing");
    InitReady();
    Login();
    time.Step(0.5);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].ok);
    EXPECT_EQ(answers[0].message, TapSdkAccount::kLoginFailed);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[TapTap] login: compliance module missing"));
    // No watchdog was armed for an attempt that never started.
    time.Step(40);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "no callback after"));
}

// What one compliance code must lead to. `message` is expected both in the answer and as the
// status; `keepsAccount` and `canPlay` differ for codes that refuse play but leave the player
// signed in.
struct CodeCase {
    int32_t code;
    bool ok;
    const char* message;
    bool keepsAccount;
    bool canPlay;
};

class ComplianceCodeTest : public AccountFixture, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(ComplianceCodeTest, EachCodeSetsStatusAccountAndAnswer) {
    const CodeCase& c = GetParam();
    Verifying();
    int runBefore = Account().ComplianceRun();
    // Delivered by hand, inside this call, so the checks follow without a time step.
    fake->AnswerCompliance(c.code, "extra");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].ok, c.ok);
    EXPECT_EQ(answers[0].message, c.message);
    EXPECT_EQ(Account().Status(), c.message);
    EXPECT_EQ(Account().LoggedIn(), c.keepsAccount);
    EXPECT_EQ(Account().CanPlay(), c.canPlay);
    // The answer moves the run number on, which leaves the watchdog armed for the earlier number
    // out of date.
    EXPECT_EQ(Account().ComplianceRun(), runBefore + 1);
    // Dropping the account goes with one sign-out on the platform. Compliance is not exited in
    // either case, unlike in a Logout asked for by the player.
    EXPECT_EQ(fake->logoutCalls, c.keepsAccount ? 0 : 1);
    EXPECT_EQ(fake->complianceExits, 0);
    EXPECT_TRUE(Account().Initialised());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[TapTap] compliance callback " + std::to_string(c.code) + " extra"));
    // The watchdog of this attempt stays silent.
    time.Step(40);
    EXPECT_EQ(answers.size(), 1u);
}

// Only 500 allows play. 1000 and 1001 drop the account, the first without a text, the second
// asking for a new sign-in. The others keep it and name the reason: hours closed to minors (1030),
// daily time used up (1050), age requirement (1100), identity check needed (9002). 1234 gets the
// text for a failed request.
INSTANTIATE_TEST_SUITE_P(
    Codes, ComplianceCodeTest,
    ::testing::Values(CodeCase{500, true, "", true, true}, CodeCase{1000, false, "", false, false},
                      CodeCase{1001, false, "请重新登录", false, false},
                      CodeCase{1030, false, "当前时段无法进行游戏（未成年人防沉迷）", true, false},
                      CodeCase{1050, false, "今日可玩时长已用完（未成年人防沉迷）", true, false},
                      CodeCase{1100, false, "未达到本游戏的适龄要求", true, false},
                      CodeCase{9002, false, "需要完成实名认证才能开始游戏", true, false},
                      CodeCase{1234, false, "实名认证请求失败，请检查网络后重试", true, false}),
    [](const auto& tc) { return "Code" + std::to_string(tc.param.code); });

TEST_F(LoginTest, RefusalKeepsTheAccountAndTheNextLoginVerifiesAgainWithoutSigningIn) {
    Verifying();
    fake->AnswerCompliance(1050);
    ASSERT_EQ(answers.size(), 1u);
    Login();
    // Verifying begins inside Login, with no time step, because the account kept after the refusal
    // makes a platform sign-in needless; loginCalls therefore stays at 1.
    EXPECT_EQ(Account().Status(), TapSdkAccount::kVerifying);
    EXPECT_EQ(fake->loginCalls, 1);
    EXPECT_EQ(fake->complianceStarts.size(), 2u);
    fake->AnswerCompliance(500);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(answers[1].ok);
}

TEST_F(LoginTest, WatchdogAnswersAfterThirtySecondsWithoutACallback) {
    Verifying();
    // About 29.8 s have passed since arming after this step, and 30.2 s after the next, so the two
    // checks sit on either side of the 30 s limit.
    time.Step(29.3);  // armed 0.5 s into Verifying()
    EXPECT_TRUE(answers.empty());
    time.Step(0.4);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].ok);
    EXPECT_EQ(answers[0].message, TapSdkAccount::kComplianceTimedOut);
    EXPECT_EQ(Account().Status(), TapSdkAccount::kComplianceTimedOut);
    // A timeout refuses this login but does not sign the player out, so a late callback still has
    // an account to act on.
    EXPECT_TRUE(Account().LoggedIn());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[TapTap] compliance: no callback after 30s"));
}

TEST_F(LoginTest, LateAllowAfterTheWatchdogStillEnablesPlayButAnswersNobodyTwice) {
    Verifying();
    time.Step(31);
    ASSERT_EQ(answers.size(), 1u);
    int before = changed;
    // The watchdog has used up the waiting caller. The callback still updates the state and raises
    // a change, but has nobody left to answer.
    fake->AnswerCompliance(500);
    EXPECT_TRUE(Account().CanPlay());
    EXPECT_EQ(Account().Status(), "");
    EXPECT_GT(changed, before);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(LoginTest, WatchdogOfAnEarlierAttemptStaysSilent) {
    Verifying();
    time.Step(10);
    fake->AnswerCompliance(1030);  // refusal at ~10.5 s
    ASSERT_EQ(answers.size(), 1u);
    time.Step(10);
    Login();  // a second attempt at ~20.5 s, still verifying at 30.5 s
    ASSERT_EQ(Account().Status(), TapSdkAccount::kVerifying);
    // Now at about 35.5 s. The first watchdog came due at 30 s, when the second attempt was only
    // some 10 s old; had it not checked its run, it would have ended that attempt early.
    time.Step(15);  // the first watchdog came due meanwhile
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(Account().Status(), TapSdkAccount::kVerifying);
    // Reaches about 51.5 s, past the second limit at about 50.5 s.
    time.Step(16);  // the second one, 30 s after its attempt
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].message, TapSdkAccount::kComplianceTimedOut);
}

TEST_F(LoginTest, SecondLoginDropsTheFirstCallerAndOnlyTheNewestWatchdogActs) {
    Verifying();
    // A second Login during verifying replaces the caller and starts a new
    // attempt; the first caller is dropped unanswered.
    Login();
    EXPECT_EQ(fake->complianceStarts.size(), 2u);
    // Both watchdogs come due within this step, and two callers have asked, yet just one answer
    // may arrive.
    time.Step(31);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].message, TapSdkAccount::kComplianceTimedOut);
    EXPECT_EQ(Account().ComplianceRun(), 2);
}

TEST_F(LoginTest, SignOutDuringComplianceAnswersTheWaitingLogin) {
    Verifying();
    ASSERT_TRUE(Account().HasPendingLogin());
    int runBefore = Account().ComplianceRun();
    Account().Logout();
    // Logout answers the waiting login before it returns, so the caller is not left hanging until
    // the watchdog.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].ok);
    EXPECT_EQ(answers[0].message, "");  // no toast
    EXPECT_EQ(Account().Status(), "");
    EXPECT_FALSE(Account().LoggedIn());
    EXPECT_FALSE(Account().CanPlay());
    EXPECT_FALSE(Account().HasPendingLogin());
    // Signing out moves the run number on just as a callback does, and that is what silences the
    // watchdog in the 40 s step below.
    EXPECT_EQ(Account().ComplianceRun(), runBefore + 1);
    EXPECT_EQ(fake->complianceExits, 1);
    EXPECT_EQ(fake->logoutCalls, 1);
    // The stale watchdog says nothing; a new Login signs in again.
    time.Step(40);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(Account().Status(), "");
    // With a code scripted, the new attempt is answered through the scheduler and needs no
    // AnswerCompliance by hand.
    fake->complianceCode = 500;
    Login();
    time.Step(0.5);
    // Signing out discarded the account, so unlike after a refusal the platform sign-in has to be
    // repeated.
    EXPECT_EQ(fake->loginCalls, 2);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(answers[1].ok);
}

TEST_F(LoginTest, SignOutWhilePlayableReturnsToSignedOut) {
    InitReady();
    Login();
    time.Step(0.5);
    ASSERT_TRUE(Account().CanPlay());
    int before = changed;
    Account().Logout();
    EXPECT_FALSE(Account().CanPlay());
    EXPECT_FALSE(Account().LoggedIn());
    EXPECT_EQ(Account().Nickname(), "");
    // Exactly one change, although play, login state and nickname all change: listeners should not
    // see a half-cleared account.
    EXPECT_EQ(changed, before + 1);
    // Still the answer from signing in; with no login waiting, Logout has nobody to answer.
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(LoginTest, LogLinesCarryNoTokenNoOpenIdAndNoLongPlatformText) {
    const std::string token = settings.clientToken;
    const std::string openId = "open-123456";
    // Far beyond the length the redactor keeps, so an uncut message would break the 220-byte limit
    // at the end.
    std::string longText(400, 'x');
    fake->initSucceeds = false;
    fake->initErrorMessage = "bad token " + token + " " + longText;
    Init();
    time.Step(0.5);
    // Start-up may succeed from here on, as the coming Login is expected to get as far as
    // compliance.
    fake->initSucceeds = true;
    fake->complianceCode = 1234;
    // The 18-digit number is not a known secret like the open id; it can only be hidden by the
    // rule for long digit runs.
    fake->complianceExtra = "user " + openId + " name 张三 id 110101199003077777";
    Login();
    time.Step(0.5);
    // A second attempt whose start fails with a message naming the account.
    fake->complianceStartError = TapError::Failed("start failed for " + openId + "; " + longText);
    // Code 1234 kept the account, so this Login goes straight to StartCompliance and meets the
    // scripted error.
    Login();
    time.Step(0.5);

    // These three come first because the absence checks below would pass trivially if the lines
    // had never been logged.
    ASSERT_TRUE(log.Contains(LogLevel::Warning, "[TapTap] init: "));
    ASSERT_TRUE(log.Contains(LogLevel::Info, "[TapTap] compliance callback 1234"));
    ASSERT_TRUE(log.Contains(LogLevel::Warning, "[TapTap] login: start failed for ***"));
    EXPECT_TRUE(LogFree(token));
    EXPECT_TRUE(LogFree(openId));
    EXPECT_TRUE(LogFree("110101199003077777"));
    for (const auto& line : log.Lines()) {
        // The length limit is checked for lines with this prefix only; lines from other parts of
        // the program may be longer.
        if (line.text.rfind("[TapTap]", 0) != 0) continue;
        EXPECT_LT(line.text.size(), 220u) << line.text;
    }
}

}  // namespace
}  // namespace game::test
