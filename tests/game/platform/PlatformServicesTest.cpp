// The desktop stand-in of the platform, the settings asset, the privacy
// link, log redaction, the offline account and the process's account slot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Platform/LocalProfile.h"
#include "Platform/LocalTapSdk.h"
#include "Platform/LogRedactor.h"
#include "Platform/OfflineAccount.h"
#include "Platform/PlatformAccount.h"
#include "Platform/PrivacyPolicy.h"
#include "Platform/TapSdkAccount.h"
#include "Platform/TapTapSettings.h"
#include "VirtualTime.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;

// A clean data folder and the repository's content folder for each test.
class PlatformFilesTest : public ::testing::Test {
protected:
    // The old folders are read before they are replaced, as TearDown puts them back and dir_ is
    // built below the old data folder. Each test gets a subfolder under its own name, emptied
    // first in case an aborted run left files there.
    void SetUp() override {
        oldData_ = engine::Files::DataDir();
        oldContent_ = engine::Files::ContentDir();
        dir_ = fs::path(oldData_) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        engine::Files::SetDataDir(dir_.string());
        engine::Files::SetContentDir(BRINEVALE_SOURCE_DATA_DIR);
        // Load keeps its first good result, so settings cached by an earlier test would hide the
        // content folder just set.
        TapTapSettings::Unload();
    }
    void TearDown() override {
        // Dropped again so that settings read from a test's private content folder do not reach
        // the next test.
        TapTapSettings::Unload();
        engine::Files::SetDataDir(oldData_);
        engine::Files::SetContentDir(oldContent_);
        fs::remove_all(dir_);
    }
    std::string ProfilePath() const { return (dir_ / LocalProfile::kFileName).string(); }

    // Init (and optionally Login) a fresh account over the stand-in, as a
    // new start of the app would.
    std::unique_ptr<TapSdkAccount> Start(bool login) {
        // A new SDK and a new account each time: only what was written to the data folder links
        // one start to the next. `ready` and `loginOk` are not cleared here, so after a second
        // Start they may still hold the earlier result.
        auto account = std::make_unique<TapSdkAccount>(std::make_shared<LocalTapSdk>());
        account->Init([this](bool ok) { ready = ok; });
        // Lets scheduled answers arrive before the caller looks at the results.
        time.Step(0.5);
        if (login) {
            account->Login([this](bool ok, const std::string& m) {
                loginOk = ok;
                loginMessage = m;
            });
            time.Step(0.5);
        }
        return account;
    }

    engine::LogCapture log;
    VirtualTime time;
    fs::path dir_;
    std::string oldData_, oldContent_;
    // Empty means the callback has not run, which a plain bool could not tell from a failure.
    std::optional<bool> ready;
    std::optional<bool> loginOk;
    std::string loginMessage;
};

TEST_F(PlatformFilesTest, ShippedSettingsConfigureTheStandIn) {
    const TapTapSettings* s = TapTapSettings::Load();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->clientId.empty());
    EXPECT_FALSE(s->clientToken.empty());
    EXPECT_TRUE(PrivacyPolicy::IsOpenableUrl(s->privacyPolicyUrl));
    // Comparing pointers, not contents, shows that the second call did not parse the file again.
    EXPECT_EQ(TapTapSettings::Load(), s);  // cached
}

// Goes through three states of one file without calling Unload between them: absent, cut short,
// valid. The last Load can succeed only if the failures before it were not cached.
TEST_F(PlatformFilesTest, MissingOrBrokenSettingsGiveNoneAndAreRetried) {
    fs::path content = dir_ / "content";
    fs::create_directories(content / "Channel");
    engine::Files::SetContentDir(content.string());
    EXPECT_EQ(TapTapSettings::Load(), nullptr);

    engine::Files::WriteAtomic((content / "Channel/TapTapSettings.json").string(), "{ \"clientId\": ");
    EXPECT_EQ(TapTapSettings::Load(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "broken settings"));

    engine::Files::WriteAtomic((content / "Channel/TapTapSettings.json").string(), R"({"clientId":"a","clientToken":"b","enableLog":true})");
    const TapTapSettings* s = TapTapSettings::Load();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clientId, "a");
    EXPECT_TRUE(s->enableLog);
    // A key absent from the file reads as an empty string and does not make the load fail.
    EXPECT_EQ(s->miniGameAppId, "");
}

TEST_F(PlatformFilesTest, StandInSignsInWithTheOsUserNameAndPlays) {
    auto account = Start(true);
    EXPECT_EQ(ready, std::optional<bool>(true));
    EXPECT_EQ(loginOk, std::optional<bool>(true));
    EXPECT_EQ(loginMessage, "");
    EXPECT_TRUE(account->CanPlay());
    EXPECT_EQ(account->Nickname(), LocalProfile::OsUserName());
    EXPECT_FALSE(account->Nickname().empty());
    EXPECT_TRUE(fs::exists(ProfilePath()));
}

TEST_F(PlatformFilesTest, StandInRemembersTheSignedInProfileAcrossStarts) {
    std::string openId;
    {
        auto first = Start(true);
        ASSERT_TRUE(first->CanPlay());
        // Read from disk, not from the account, to compare with the stored id at the end. The
        // block then destroys the first account, so the second has nothing but the file to start
        // from.
        openId = LocalProfile::LoadStored()->openId;
    }
    // The next start finds the cached account and plays without sign-in.
    auto second = Start(false);
    EXPECT_TRUE(second->LoggedIn());
    EXPECT_TRUE(second->CanPlay());

    // Signed out, the next start needs a sign-in, which reuses the profile.
    second->Logout();
    // Destroyed before the next start, as a closed app would be, so that the sign-out has to be
    // found in the stored state.
    second.reset();
    auto third = Start(false);
    EXPECT_FALSE(third->LoggedIn());
    third.reset();
    auto fourth = Start(true);
    EXPECT_TRUE(fourth->CanPlay());
    // Signing out must leave the identity on disk: a sign-in that made up a new profile would pass
    // the CanPlay check but fail here.
    EXPECT_EQ(LocalProfile::LoadStored()->openId, openId);
}

TEST_F(PlatformFilesTest, BrokenProfileIsSetAsideNotLost) {
    engine::Files::WriteAtomic(ProfilePath(), "not json");
    auto account = Start(false);
    EXPECT_FALSE(account->LoggedIn());
    EXPECT_TRUE(fs::exists(ProfilePath() + ".bad"));
    // Start(true) is not used because the .bad file has to be seen before the sign-in. Its content
    // is read afterwards, which shows that signing in did not overwrite the copy set aside.
    account->Login([this](bool ok, const std::string&) { loginOk = ok; });
    time.Step(0.5);
    EXPECT_EQ(loginOk, std::optional<bool>(true));
    std::string kept;
    engine::Files::ReadAll(ProfilePath() + ".bad", kept);
    EXPECT_EQ(kept, "not json");
}

TEST_F(PlatformFilesTest, CutFilesLeaveNoSecretInTheLog) {
    // The parser's message quotes the bytes it read last: a profile cut in
    // the open id, or settings cut in the client token, must not put them
    // into the log.
    engine::Files::WriteAtomic(ProfilePath(), "{\"openId\":\"local-474E1F2A9C");
    EXPECT_FALSE(LocalProfile::LoadStored().has_value());
    fs::path content = dir_ / "content";
    fs::create_directories(content / "Channel");
    engine::Files::SetContentDir(content.string());
    engine::Files::WriteAtomic((content / "Channel/TapTapSettings.json").string(),
                               "{\"clientId\":\"a\",\"clientToken\":\"tok-5F3C9A71E2");
    EXPECT_EQ(TapTapSettings::Load(), nullptr);
    // One complaint is expected per cut file. Without this check an empty log would pass the loop
    // below with nothing examined.
    ASSERT_GE(log.Lines().size(), 2u);
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("474E"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("5F3C"), std::string::npos) << line.text;
    }
}

TEST(LocalProfileTest, UserNameComesFromTheEnvironmentCleanedAndCut) {
    const char* old = std::getenv("USER");
    // Copied because setenv may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    ::setenv("USER", "alice\nbob", 1);
    // The control character is dropped, not replaced by a space: 9 bytes become 8.
    EXPECT_EQ(LocalProfile::OsUserName(), "alicebob");
    ::setenv("USER", std::string(50, 'n').c_str(), 1);
    // 50 letters are cut to 32.
    EXPECT_EQ(LocalProfile::OsUserName().size(), 32u);
    ::unsetenv("USER");
    EXPECT_FALSE(LocalProfile::OsUserName().empty());  // the password database, or "玩家"
    // If USER was not set at the start, the unsetenv above has already restored that state.
    if (old) ::setenv("USER", saved.c_str(), 1);
}

struct UrlCase {
    const char* url;
    bool openable;
};

class PrivacyUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(PrivacyUrlTest, OnlyPlainWebAddressesAreOpened) {
    EXPECT_EQ(PrivacyPolicy::IsOpenableUrl(GetParam().url), GetParam().openable) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(Urls, PrivacyUrlTest,
                         ::testing::Values(UrlCase{"https://example.com/privacy.html", true}, UrlCase{"HTTP://example.com", true},
                                           UrlCase{"http://a.b/c?d=e#f", true}, UrlCase{"file:///etc/passwd", false},
                                           UrlCase{"javascript:alert(1)", false}, UrlCase{"https://", false},
                                           UrlCase{"https:///path", false}, UrlCase{"https://a.com/x y", false},
                                           UrlCase{"https://a.com/\n--help", false}, UrlCase{"-https://a.com", false},
                                           UrlCase{"", false}));

TEST(PrivacyPolicyTest, OpenHandsTheConfiguredAddressToTheLauncher) {
    std::string opened;
    PrivacyPolicy::SetOpener([&opened](const std::string& url) {
        opened = url;
        return true;
    });
    EXPECT_TRUE(PrivacyPolicy::Open());
    // The opener writes to the local `opened`, so it must be gone before this test returns, even
    // though the checks come after.
    PrivacyPolicy::SetOpener(nullptr);
    EXPECT_EQ(opened, PrivacyPolicy::Url());
    EXPECT_TRUE(PrivacyPolicy::IsOpenableUrl(opened));
}

struct RedactCase {
    const char* name;
    std::string text;
    std::string expected;
};

class LogRedactorTest : public ::testing::TestWithParam<RedactCase> {};

TEST_P(LogRedactorTest, CleansPlatformText) {
    LogRedactor r;
    r.AddSecret("TOKEN-abcdef");
    r.AddSecret("open-id-42");
    // Two letters would turn up inside ordinary words; the "Secrets" case expects "ab" to stay
    // readable.
    r.AddSecret("ab");  // too short to hide
    EXPECT_EQ(r.Clean(GetParam().text), GetParam().expected);
}

// Each hit gets its own mask, so two adjacent tokens give six asterisks. The runs of 11 and 17
// digits are hidden, the second with its closing X, while 1050 and 42 stay. Cutting keeps 120
// bytes and adds the ellipsis, but never splits a character: after 119 letters the three-byte 中
// would end at byte 122, so it is left out whole.
INSTANTIATE_TEST_SUITE_P(
    Texts, LogRedactorTest,
    ::testing::Values(RedactCase{"Plain", "network down (42)", "network down (42)"},
                      RedactCase{"Secrets", "tok=TOKEN-abcdef id=open-id-42 ab", "tok=*** id=*** ab"},
                      RedactCase{"Repeated", "TOKEN-abcdefTOKEN-abcdef", "******"},
                      RedactCase{"DigitRuns", "phone 13800138000 id 11010119900307777X code 1050", "phone *** id *** code 1050"},
                      RedactCase{"ControlChars", "a\nb\tc", "a b c"},
                      RedactCase{"Long", std::string(130, 'z'), std::string(120, 'z') + "…"},
                      RedactCase{"LongUtf8", std::string(119, 'z') + "中文", std::string(119, 'z') + "…"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(OfflineAccountTest, NeedsNoSignInAndNeverChanges) {
    OfflineAccount a;
    EXPECT_FALSE(a.LoginRequired());
    EXPECT_TRUE(a.CanPlay());
    // Playing does not depend on being logged in here: CanPlay is true while LoggedIn stays false.
    EXPECT_FALSE(a.LoggedIn());
    EXPECT_EQ(a.Channel(), "");
    EXPECT_EQ(a.Status(), "");
    int raised = 0;
    a.AddChanged([&raised] { ++raised; });
    bool ready = false, ok = false;
    // Starts as something other than the expected empty text, so the check below proves that the
    // callback set it.
    std::string message = "x";
    a.Init([&ready](bool r) { ready = r; });
    a.Login([&](bool o, const std::string& m) {
        ok = o;
        message = m;
    });
    a.Logout();
    // Both calls must accept an empty callback. No time is stepped in this test, so the callbacks
    // above have to run inside the calls themselves.
    a.Init(nullptr);
    a.Login(nullptr);
    EXPECT_TRUE(ready);
    EXPECT_TRUE(ok);
    EXPECT_EQ(message, "");
    EXPECT_EQ(raised, 0);
}

TEST(PlatformAccountTest, CurrentIsOneTapTapAccountForTheProcessAndCanBeReplaced) {
    // Empties the slot, so that Current has to supply the default account whatever earlier tests
    // put there.
    PlatformAccount::SetCurrent(nullptr);
    IPlatformAccount& a = PlatformAccount::Current();
    EXPECT_EQ(&PlatformAccount::Current(), &a);
    EXPECT_EQ(a.Channel(), "TapTap");
    EXPECT_TRUE(a.LoginRequired());
    EXPECT_NE(dynamic_cast<TapSdkAccount*>(&a), nullptr);

    // The slot gives up the account that `a` refers to, so `a` must not be used from here on.
    PlatformAccount::SetCurrent(std::make_unique<OfflineAccount>());
    EXPECT_TRUE(PlatformAccount::Current().CanPlay());
    // Leaves no offline account behind for later tests in the same process.
    PlatformAccount::SetCurrent(nullptr);
}

}  // namespace
}  // namespace game::test
