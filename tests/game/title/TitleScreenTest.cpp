// The title screen against a scripted account: what start, sign-in and
// switch-account do in every state, the account line, the privacy link and
// the leave animation.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "Platform/OfflineAccount.h"
#include "Platform/PrivacyPolicy.h"
#include "ScriptedAccount.h"
#include "TitleFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"

namespace game::test {
namespace {

// Tests set the scripted account's plain fields, drive the screen through Show, Begin, Login or
// Tap, and read back widgets, toasts and the started counter. Setting a field notifies nobody: the
// screen learns of it through Raise, a login answer, Logout, or when it next asks the account
// itself. So fields are set before the call that makes the screen look at them. Time is virtual
// and moves only through Frame, StepSeconds and Tap, which takes two frames, so nothing animated
// finishes until a test steps far enough.
class TitleScreenTest : public TitleFixture {
protected:
    // UseAccount hands ownership to PlatformAccount and returns a plain reference, which is good
    // only while this account stays installed. The base destructor drops the scene before it
    // removes the account, so the screen can still unsubscribe while it is being destroyed.
    TitleScreenTest() : account(UseAccount(std::make_unique<ScriptedAccount>())) {}
    ScriptedAccount& account;
};

TEST_F(TitleScreenTest, BeginWhilePlayIsNotAllowedSignsInInsteadOfLeaving) {
    Show();
    Frame();
    EXPECT_TRUE(Visible(title->loginButton)) << "needs sign-in";
    EXPECT_FALSE(Visible(title->tapText));

    title->Begin();
    EXPECT_EQ(account.loginCalls, 1) << "start signs in first";
    EXPECT_FALSE(title->Leaving());
    EXPECT_TRUE(title->LoggingIn());
    EXPECT_EQ(title->loginText->Text(), TitleScreen::kLoggingIn) << "the account has no status of its own yet";

    // Presses during the sign-in are ignored, by start and by sign-in.
    title->Begin();
    Tap(title->startButton);
    Tap(title->loginButton);
    EXPECT_EQ(account.loginCalls, 1);
    // Two seconds is far longer than the leave animation, so a leave wrongly begun by one of the
    // presses would have run the continuation by now.
    StepSeconds(2);
    EXPECT_EQ(started, 0) << "the start button never passes the screen before play is allowed";
    EXPECT_TRUE(title->Shown());

    // The account's own status replaces the placeholder.
    account.status = "正在进行实名认证…";
    account.Raise();
    EXPECT_EQ(title->loginText->Text(), "正在进行实名认证…");

    // A successful sign-in leaves by itself.
    account.loggedIn = true;
    account.canPlay = true;
    account.status.clear();
    account.Answer(true);
    EXPECT_FALSE(title->LoggingIn());
    EXPECT_TRUE(title->Leaving());
    StepSeconds(0.6f);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(title->Shown());
}

TEST_F(TitleScreenTest, SignInAnswers) {
    struct Case {
        const char* name;
        bool ok;
        const char* message;
        bool canPlayAfter;
        bool leaves;
        const char* toast;  // nullptr: none
    };
    const Case cases[] = {
        {"allowed", true, "", true, true, nullptr},
        {"refused with a text", false, "今日可玩时长已用完（未成年人防沉迷）", false, false, "今日可玩时长已用完（未成年人防沉迷）"},
        {"refused without a text", false, "", false, false, nullptr},
        // "Yes" while the account still does not allow play: the screen
        // waits instead of signing in again and again.
        {"yes without play", true, "", false, false, nullptr},
    };
    // The rows share one screen and one account. The first row leaves canPlay true and the screen
    // hidden, so each pass resets the flag and calls Show again; loginCalls keeps growing and is
    // compared with its value before the pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui->toasts.clear();
        account.canPlay = false;
        started = 0;
        const int callsBefore = account.loginCalls;
        Show();
        title->Login();
        account.canPlay = c.canPlayAfter;
        account.Answer(c.ok, c.message);
        StepSeconds(0.6f);
        EXPECT_EQ(account.loginCalls, callsBefore + 1);
        EXPECT_FALSE(title->LoggingIn());
        EXPECT_EQ(started, c.leaves ? 1 : 0);
        EXPECT_EQ(title->Shown(), !c.leaves);
        if (c.toast) {
            ASSERT_EQ(ui->toasts.size(), 1u);
            EXPECT_EQ(ui->toasts[0].message, c.toast);
            EXPECT_FLOAT_EQ(ui->toasts[0].duration, 2.5f);
        } else {
            EXPECT_TRUE(ui->toasts.empty());
        }
        if (!c.leaves) {
            EXPECT_TRUE(Visible(title->loginButton)) << "still waiting for a sign-in";
        }
    }
}

TEST_F(TitleScreenTest, AnswerArrivingDuringLoginCallDoesNotLoop) {
    // An account that answers inside Login (already allowed, or offline).
    account.answerAtOnce = std::make_pair(true, std::string());
    // With answerAtOnce set, the callback runs before Login returns. If the screen met that yes by
    // calling Begin again, canPlay would still be false, Begin would call Login, and the two would
    // recurse without end.
    account.canPlay = false;
    Show();
    title->Begin();
    EXPECT_EQ(account.loginCalls, 1) << "one sign-in, no recursion";
    EXPECT_FALSE(title->Leaving());

    // No Raise follows, so Begin has to ask the account at the moment of the press rather than
    // rely on what it last displayed.
    account.canPlay = true;
    title->Begin();
    EXPECT_TRUE(title->Leaving()) << "allowed play passes at once";
    EXPECT_EQ(account.loginCalls, 1);
}

TEST_F(TitleScreenTest, AccountLine) {
    struct Case {
        bool loggedIn;
        bool loginRequired;
        const char* nickname;
        const char* line;  // nullptr: hidden
    };
    const Case cases[] = {
        {true, true, "小明", "TapTap 账号：小明"},
        {true, true, "", "TapTap 账号：已登录"},
        {false, true, "", nullptr},
        {true, false, "小明", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nickname);
        account.loggedIn = c.loggedIn;
        account.loginRequired = c.loginRequired;
        account.nickname = c.nickname;
        // Show alone must refresh the line, as no Raise is sent. The last row has a login and a
        // nickname, yet the line stays hidden because that account requires no sign-in.
        Show();
        EXPECT_EQ(Visible(title->accountText), c.line != nullptr);
        EXPECT_EQ(Visible(title->switchButton), c.line != nullptr);
        if (c.line) {
            EXPECT_EQ(title->accountText->Text(), c.line);
        }
    }
}

TEST_F(TitleScreenTest, ShowingTwiceKeepsOneSubscription) {
    Show();
    Show();
    // AddChanged gives every registration a new handle, so a second Show that subscribed without
    // removing the first handler would make this 2.
    EXPECT_EQ(account.HandlerCount(), 1u);
    // And the screen follows the account's changes.
    account.canPlay = true;
    account.Raise();
    EXPECT_TRUE(Visible(title->tapText));
    EXPECT_FALSE(Visible(title->loginButton));

    // Destroying the screen unsubscribes it.
    Scene().Destroy(&title->gameObject());
    Frame();
    EXPECT_EQ(account.HandlerCount(), 0u);
}

TEST_F(TitleScreenTest, SwitchAccountDuringSignInNeverLeavesTheScreenWaiting) {
    for (bool accountAnswers : {true, false}) {
        SCOPED_TRACE(accountAnswers ? "account answers the sign-in" : "account drops the sign-in");
        // When true, Logout raises Changed and then answers the waiting sign-in with a refusal.
        // When false, the callback stays pending and the screen has to give up the attempt by
        // itself.
        account.logoutAnswersPending = accountAnswers;
        account.loggedIn = true;  // held while its compliance check runs
        account.canPlay = false;
        Show();
        title->Login();
        ASSERT_TRUE(Visible(title->switchButton));
        const int logoutsBefore = account.logoutCalls;
        Tap(title->switchButton);
        EXPECT_EQ(account.logoutCalls, logoutsBefore + 1);
        EXPECT_FALSE(title->LoggingIn());
        EXPECT_NE(title->loginText->Text(), TitleScreen::kLoggingIn);
        EXPECT_FALSE(Visible(title->switchButton));
        EXPECT_TRUE(Visible(title->loginButton));

        // A late answer to the abandoned sign-in does not begin the game.
        account.canPlay = true;
        account.Answer(true);
        EXPECT_FALSE(title->Leaving());
        EXPECT_EQ(started, 0);

        // A new sign-in can start.
        account.canPlay = false;
        title->Login();
        EXPECT_TRUE(title->LoggingIn());
        // This also empties the pending callback, so the next pass starts with no sign-in waiting.
        account.Answer(false, "");
        EXPECT_FALSE(title->LoggingIn());
    }
}

TEST_F(TitleScreenTest, PrivacyLink) {
    std::vector<std::string> opened;
    PrivacyPolicy::SetOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Show();
    engine::GameObject* link = title->PrivacyLink();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Name(), "PrivacyLink");
    auto* rt = link->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rt->AnchorMin(), glm::vec2(1, 0));
    EXPECT_EQ(rt->AnchorMax(), glm::vec2(1, 0));
    EXPECT_EQ(rt->Pivot(), glm::vec2(1, 0));
    // Anchor and pivot are both the bottom right corner, so the link spans 40 to 260 units in from
    // the parent's right edge and 70 to 126 up from its bottom.
    EXPECT_EQ(rt->AnchoredPosition(), glm::vec2(-40, 70));
    EXPECT_EQ(rt->SizeDelta(), glm::vec2(220, 56));
    engine::Transform* text = link->transform().Find("Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->gameObject().GetComponent<engine::TextLabel>()->Text(), "<u>《隐私政策》</u>");
    EXPECT_FALSE(text->gameObject().GetComponent<engine::TextLabel>()->RaycastTarget());

    // Built once, and above the full-screen start button: a tap on it opens
    // the page and does not start.
    Show();
    int links = 0;
    for (engine::Transform* c : title->transform().Children())
        if (c->gameObject().Name() == "PrivacyLink") ++links;
    EXPECT_EQ(links, 1);
    Tap(*rt);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], PrivacyPolicy::Url());
    // Play is not allowed in this test, so a tap that reached the start button would have called
    // Login and shown up in this count.
    EXPECT_EQ(account.loginCalls, 0) << "the tap went to the link, not to start";
    // The opener captures the local vector by reference, so it is taken back before that vector
    // goes out of scope.
    PrivacyPolicy::SetOpener(nullptr);
}

TEST_F(TitleScreenTest, NoPrivacyLinkWithoutSignInOrStatusLine) {
    account.loginRequired = false;
    Show();
    EXPECT_EQ(title->PrivacyLink(), nullptr) << "an account without sign-in needs no link";

    account.loginRequired = true;
    // The first Show built no link, so a null result below cannot hide a leftover one; the missing
    // label is the only thing that prevents it now.
    title->loginText = nullptr;
    Show();
    EXPECT_EQ(title->PrivacyLink(), nullptr) << "no status line to take the look from";
}

TEST_F(TitleScreenTest, TapTextPulsesAndLogoRocksUntilLeaving) {
    account.canPlay = true;
    Show();
    std::set<int> alphas;
    float lo = 1, hi = 0;
    // 120 frames of 1/60 s make two seconds. lo starts at 1 and hi at 0, so the first sample
    // narrows both to a real value.
    for (int i = 0; i < 120; ++i) {
        Frame();
        const float a = title->tapText->Color().w;
        lo = std::min(lo, a), hi = std::max(hi, a);
        alphas.insert(static_cast<int>(a * 100));
    }
    EXPECT_GE(lo, 0.1f - 1e-4f);
    EXPECT_LE(hi, 1.0f + 1e-4f);
    EXPECT_GT(hi - lo, 0.5f) << "two seconds cover a full pulse";
    EXPECT_GT(std::fabs(title->logo->transform().LocalEulerAngles().z), 0.0f);

    Tap(title->startButton);
    ASSERT_TRUE(title->Leaving());
    // Sampled after the leave has begun. The fade works on the group's alpha, so the text's own
    // colour should hold still while the screen disappears.
    const float frozen = title->tapText->Color().w;
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(title->tapText->Color().w, frozen) << "the pulse stops during the leave fade";
    // Further presses do nothing; the continuation runs once.
    title->Begin();
    Tap(title->startButton);
    StepSeconds(1);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(title->Shown());
    EXPECT_NEAR(title->group->Alpha(), 0.0f, 1e-4f);
}

TEST_F(TitleScreenTest, ShowAfterLeavingRearmsTheScreen) {
    account.canPlay = true;
    Show();
    title->Begin();
    StepSeconds(0.2f);  // mid-fade
    int second = 0;
    // Showing again mid-fade must cancel the running leave, restore full alpha and replace the
    // continuation: the later Begin raises second to 1 while started stays 0.
    title->Show([&] { ++second; });
    EXPECT_FALSE(title->Leaving());
    EXPECT_FLOAT_EQ(title->group->Alpha(), 1.0f);
    StepSeconds(1.2f);  // the logo's 0.2 s delay and 0.9 s spring
    EXPECT_TRUE(title->Shown()) << "the earlier fade no longer hides the screen";
    EXPECT_EQ(started + second, 0) << "and runs no continuation";
    EXPECT_EQ(title->logo->transform().LocalScale(), glm::vec3(1.0f)) << "the logo sprang back in";

    title->Begin();
    StepSeconds(1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(started, 0);
}

TEST_F(TitleScreenTest, WithoutSignInButtonStartBeginsAtOnce) {
    // From here the account reference no longer names the current account. The swap comes before
    // Show so that the screen reads the offline account from the start, and Show and Begin must
    // both cope with a null sign-in button.
    PlatformAccount::SetCurrent(std::make_unique<OfflineAccount>());
    title->loginButton = nullptr;
    Show();
    title->Begin();
    StepSeconds(0.6f);
    EXPECT_EQ(started, 1);
}

}  // namespace
}  // namespace game::test
