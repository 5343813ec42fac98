// Start-up of the account: missing settings, the platform's start-up report
// or silence, the cached account, and Login while start-up is not done.
#include "AccountFixture.h"

namespace game::test {
namespace {

using engine::LogLevel;

// Drives the account through start-up against a fake platform and a stepped clock, so delays,
// failures and silence play out without real waiting. A typical test sets up the fake and the
// settings, calls Init or Login, steps the time, and then reads what the fixture gathered (ready,
// changed, answers) next to the fake's call counters. The fake's timing and results have to be set
// before the call that starts the platform. The last test leaves the account aside and feeds
// reports straight to an InitWaiter.
struct MissingCase {
    const char* name;
    bool haveAsset;
    const char* clientId;
    const char* clientToken;
};

// Each row takes away one of the three things start-up needs and keeps the other two valid, so a
// single gap has to be enough for the refusal.
class NotConfiguredTest : public AccountFixture, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(NotConfiguredTest, InitAndEveryLoginAnswerFalseWithoutTouchingThePlatform) {
    const MissingCase& c = GetParam();
    haveSettings = c.haveAsset;
    settings.clientId = c.clientId;
    settings.clientToken = c.clientToken;

    Init();
    // At once, without a frame.
    EXPECT_EQ(ready, std::optional<bool>(false));
    EXPECT_EQ(Account().Status(), TapSdkAccount::kNotConfigured);
    // The refusal raises no change, so a display that waits for the event would miss it; it has to
    // read Status itself.
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[TapTap] 未配置 TapTap Client ID / Token（Tools/taptap/taptap_config.json）"));

    // No time is stepped before the answers are counted, so both refusals must arrive inside the
    // calls. The second call shows that the first leaves no pending state behind.
    Login();
    Login();
    ASSERT_EQ(answers.size(), 2u);
    for (const LoginAnswer& a : answers) {
        EXPECT_FALSE(a.ok);
        EXPECT_EQ(a.message, TapSdkAccount::kNotConfigured);
    }
    Account().Logout();
    // A minute is well past the 20 s start-up wait, so a wait begun by mistake would come due here
    // and show in the counters.
    time.Step(60);
    EXPECT_EQ(fake->initCalls, 0);
    EXPECT_EQ(fake->loginCalls, 0);
    EXPECT_EQ(fake->logoutCalls, 0);
    EXPECT_EQ(fake->complianceExits, 0);
    EXPECT_EQ(changed, 0);
    EXPECT_FALSE(Account().CanPlay());
}

// The lambda turns the row's name into part of the test name, so names must be unique and hold
// only characters gtest accepts there.
INSTANTIATE_TEST_SUITE_P(Settings, NotConfiguredTest,
                         ::testing::Values(MissingCase{"NoAsset", false, "id", "token"}, MissingCase{"NoClientId", true, "", "token"},
                                           MissingCase{"NoToken", true, "id", ""}),
                         [](const auto& tc) { return std::string(tc.param.name); });

using StartupTest = AccountFixture;

TEST_F(StartupTest, PassesTheOptionsAndShowsConnectingUntilTheReport) {
    settings.enableLog = true;
    fake->initTiming.delay = 3;
    Init();
    EXPECT_EQ(Account().Status(), TapSdkAccount::kConnecting);
    // Init raises a change before the platform has reported, which is what lets the connecting
    // text appear during the wait.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(fake->ListenerCount(), 1u);
    ASSERT_EQ(fake->initCalls, 1);
    EXPECT_EQ(fake->lastOptions.clientId, "client-abc");
    EXPECT_EQ(fake->lastOptions.clientToken, "SECRET-TOKEN-9f8e7d");
    EXPECT_EQ(fake->lastOptions.region, 0);
    EXPECT_EQ(fake->lastOptions.screenOrientation, 1);
    EXPECT_TRUE(fake->lastOptions.enableLog);
    EXPECT_TRUE(fake->lastOptions.complianceShowSwitchAccount);
    EXPECT_FALSE(fake->lastOptions.complianceUseAgeRange);

    // The report is due at 3 s: 2.9 s falls short of it and 2.9 + 0.3 = 3.2 s is past it, with
    // room for the 0.1 s frames.
    time.Step(2.9);
    EXPECT_FALSE(ready.has_value());
    time.Step(0.3);
    EXPECT_EQ(ready, std::optional<bool>(true));
    EXPECT_EQ(Account().Status(), "");
    EXPECT_TRUE(Account().Initialised());
    // The listener lives only as long as the wait, so a finished start-up leaves none registered.
    EXPECT_EQ(fake->ListenerCount(), 0u);
    EXPECT_EQ(fake->complianceCallbackRegistrations, 1);
    EXPECT_EQ(fake->cachedCalls, 1);
    EXPECT_FALSE(Account().LoggedIn());
    // connecting, started, then the closing raise of Init.
    EXPECT_EQ(statuses, (std::vector<std::string>{TapSdkAccount::kConnecting, "", ""}));
}

TEST_F(StartupTest, SilenceForTwentySecondsCountsAsStarted) {
    fake->initTiming.never = true;
    Init();
    time.Step(19.9);
    EXPECT_FALSE(ready.has_value());
    EXPECT_EQ(Account().Status(), TapSdkAccount::kConnecting);
    // 19.9 + 0.2 = 20.1 s crosses the limit. Silence ends as a success with a warning, unlike a
    // reported failure, which ends as false.
    time.Step(0.2);
    EXPECT_EQ(ready, std::optional<bool>(true));
    EXPECT_EQ(Account().Status(), "");
    EXPECT_TRUE(Account().Initialised());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[TapTap] init: no result after 20s, continuing"));
    EXPECT_EQ(fake->ListenerCount(), 0u);
}

TEST_F(StartupTest, ReportedFailureEndsInTheFailureStatus) {
    fake->initSucceeds = false;
    fake->initErrorCode = 42;
    fake->initErrorMessage = "network down";
    Init();
    time.Step(0.5);
    EXPECT_EQ(ready, std::optional<bool>(false));
    EXPECT_EQ(Account().Status(), "TapTap 初始化失败：network down (42)");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[TapTap] init: TapTap 初始化失败：network down (42)"));
    EXPECT_FALSE(Account().Initialised());
    // The cached account is asked for only after a start-up that counts as done, so a failure
    // never gets that far.
    EXPECT_EQ(fake->cachedCalls, 0);
    // Nothing turns it into a success later.
    time.Step(30);
    // The 30 s outlast the silence limit, so a time-out still running after the failure would show
    // up as a second ready call.
    EXPECT_EQ(readyCalls, 1);
    EXPECT_FALSE(Account().Initialised());
}

// Runs three start-ups on one account: Init fails, the first Login retries and fails, the second
// Login retries and succeeds. A failed start-up is therefore not final, and initCalls climbs 1, 2,
// 3.
TEST_F(StartupTest, LoginAfterAReportedFailureStartsThePlatformAgainInsteadOfTimingOutAsSuccess) {
    fake->initSucceeds = false;
    fake->initErrorCode = 7;
    fake->initErrorMessage = "bad client";
    Init();
    time.Step(0.5);
    ASSERT_EQ(ready, std::optional<bool>(false));

    // The platform fails again: the caller hears so at once, not after 20 s.
    Login();
    EXPECT_EQ(fake->initCalls, 2);
    time.Step(0.5);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].ok);
    EXPECT_EQ(answers[0].message, "TapTap 初始化失败：bad client (7)");
    // Waits beyond 20 s again, because the retry has a wait of its own that must not end as a
    // success after the failure.
    time.Step(25);
    EXPECT_FALSE(Account().Initialised());
    EXPECT_EQ(fake->loginCalls, 0);

    // Once the platform recovers, the next Login goes on to sign in.
    fake->initSucceeds = true;
    Login();
    time.Step(1);
    EXPECT_EQ(fake->initCalls, 3);
    EXPECT_TRUE(Account().Initialised());
    EXPECT_EQ(fake->loginCalls, 1);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(answers[1].ok);
    EXPECT_TRUE(Account().CanPlay());
}

TEST_F(StartupTest, LoginDuringAPendingStartUpWaitsForItWithoutStartingAgain) {
    fake->initTiming.delay = 5;
    Init();
    time.Step(1);
    Login();
    EXPECT_EQ(fake->initCalls, 1);
    // 1 + 3.5 = 4.5 s is still before the report at 5 s; the next step ends at 5.5 s, where the
    // held Login goes on by itself.
    time.Step(3.5);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(fake->loginCalls, 0);
    time.Step(1);
    EXPECT_EQ(fake->initCalls, 1);
    EXPECT_EQ(fake->complianceCallbackRegistrations, 1);
    EXPECT_EQ(fake->loginCalls, 1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].ok);
}

TEST_F(StartupTest, LoginDuringASilentStartUpWaitsAnotherTwentySeconds) {
    fake->initTiming.never = true;
    Init();
    time.Step(10);
    Login();
    time.Step(10.2);  // Init's wait is over: started.
    EXPECT_EQ(ready, std::optional<bool>(true));
    EXPECT_TRUE(Account().Initialised());
    // The Login's own wait ends 20 s after it began.
    EXPECT_EQ(fake->loginCalls, 0);
    // The Login began at 10 s, so its wait ends at 30 s. The clock stands at 20.2 s before this
    // step and at 30.2 s after it.
    time.Step(10);
    EXPECT_EQ(fake->loginCalls, 1);
    EXPECT_EQ(fake->initCalls, 1);
}

TEST_F(StartupTest, CachedAccountGoesStraightToVerifyingAndThenPlayable) {
    fake->cachedResult = TapAccountResult::Of(TapAccount{"cached-open-id", "老玩家"});
    // The delay holds the compliance check open long enough for the verifying status to be seen at
    // 0.5 s.
    fake->complianceTiming.delay = 2;
    Init();
    time.Step(0.5);
    EXPECT_EQ(ready, std::optional<bool>(true));
    EXPECT_TRUE(Account().LoggedIn());
    EXPECT_EQ(Account().Nickname(), "老玩家");
    EXPECT_EQ(Account().Status(), TapSdkAccount::kVerifying);
    EXPECT_EQ(fake->complianceStarts, std::vector<std::string>{"cached-open-id"});
    EXPECT_EQ(fake->loginCalls, 0);
    time.Step(2);
    EXPECT_TRUE(Account().CanPlay());
    EXPECT_EQ(Account().Status(), "");
    // A Login now answers yes at once and asks the platform nothing.
    int starts = static_cast<int>(fake->complianceStarts.size());
    Login();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].ok);
    EXPECT_EQ(answers[0].message, "");
    EXPECT_EQ(static_cast<int>(fake->complianceStarts.size()), starts);
    EXPECT_EQ(fake->loginCalls, 0);
    EXPECT_TRUE(LogFree("cached-open-id"));
}

// A failed cache query does not fail the start-up: ready is still true and the player is simply
// not logged in, with no compliance check begun.
TEST_F(StartupTest, FailedCachedAccountQueryIsLoggedAndLeavesNoAccount) {
    fake->cachedResult = TapAccountResult::Fail(TapError::Failed("cache unavailable"));
    Init();
    time.Step(0.5);
    EXPECT_EQ(ready, std::optional<bool>(true));
    EXPECT_FALSE(Account().LoggedIn());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[TapTap] cached account: cache unavailable"));
    EXPECT_TRUE(fake->complianceStarts.empty());
}

TEST_F(StartupTest, AccountWithoutANameHasAnEmptyNickname) {
    fake->cachedResult = TapAccountResult::Of(TapAccount{"anon-open-id", std::nullopt});
    Init();
    time.Step(0.5);
    // Being logged in depends on having an account, not on its name; a missing name reads as empty
    // text.
    EXPECT_TRUE(Account().LoggedIn());
    EXPECT_EQ(Account().Nickname(), "");
}

TEST_F(StartupTest, EachInitStartsThePlatformAgainButRegistersTheCallbackOnce) {
    // InitReady already accounts for one platform start and one ready call, so the second Init
    // brings both to 2. The compliance callback outlasts a single Init and must not be registered
    // again.
    InitReady();
    Init();
    time.Step(0.5);
    EXPECT_EQ(fake->initCalls, 2);
    EXPECT_EQ(readyCalls, 2);
    EXPECT_EQ(fake->complianceCallbackRegistrations, 1);
}

TEST_F(StartupTest, LogoutBeforeStartUpCompletedDoesNothing) {
    fake->initTiming.delay = 5;
    Init();
    // Init has already raised the connecting status, so the count is taken after it and not
    // assumed to be 0.
    int before = changed;
    Account().Logout();
    EXPECT_EQ(changed, before);
    EXPECT_EQ(fake->logoutCalls, 0);
    EXPECT_EQ(fake->complianceExits, 0);
    EXPECT_EQ(Account().ComplianceRun(), 0);
}

TEST(InitWaiterTest, FirstReportStaysAndTheErrorNamesMessageAndCode) {
    // Declared first so that it is destroyed last: the scheduler and clock are reset only after
    // both waiters are gone.
    VirtualTime time;
    TapSdkAccount::InitWaiter w;
    // Whichever report comes first decides the result for good. Here the failure holds against a
    // later success and a second failure; below, the success holds against a late failure.
    w.OnInitFail(1001, "denied");
    w.OnInitSuccess();
    w.OnInitFail(5, "other");
    EXPECT_TRUE(w.Task().IsDone());
    EXPECT_FALSE(w.Task().Result());
    EXPECT_EQ(w.Error(), "denied (1001)");

    TapSdkAccount::InitWaiter ok;
    ok.OnInitSuccess();
    ok.OnInitFail(5, "late");
    EXPECT_TRUE(ok.Task().Result());
}

}  // namespace
}  // namespace game::test
