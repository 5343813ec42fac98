/*
 * Runs the title screen from the moment it is armed until the game begins. Show stores the
 * continuation, rewires the buttons and subscribes Refresh to the account; Begin either starts the
 * leave fade or hands over to Login, whose successful answer comes back to Begin. Two guards keep
 * late events out: leaving_ blocks a second start, and loginRun_ rejects answers to abandoned
 * sign-ins. Callbacks hold the screen through a weak reference, because tweens and account answers
 * can outlive it.
 */
#include "UI/TitleScreen.h"

#include <cmath>

#include "Core/IHubUI.h"
#include "Platform/IPlatformAccount.h"
#include "Platform/PlatformAccount.h"
#include "Platform/PrivacyPolicy.h"
#include "UI/TitleLayout.h"
#include "UI/UISound.h"
#include "Util/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIBuild.h"

namespace game {

// Looked up on every call instead of cached, so the screen follows whichever account is current.
IPlatformAccount& TitleScreen::Account() { return PlatformAccount::Current(); }

TitleScreen* TitleScreen::Create(engine::Scene& scene) { return TitleLayout::Build(scene); }

TitleScreen* TitleScreen::Create(engine::GameObject& parent) { return TitleLayout::Build(parent); }

// Stays true through the leave fade, since the object is switched off only when the fade ends; an
// inactive parent also makes it false.
bool TitleScreen::Shown() const { return gameObject().ActiveInHierarchy(); }

void TitleScreen::Show(std::function<void()> start) {
    onStart_ = std::move(start);
    // Begin leaves this set after the screen has hidden, so it must be cleared here or neither
    // Begin nor Update would do anything on the next showing.
    leaving_ = false;
    gameObject().SetActive(true);
    if (group) {
        // A leave fade still running from an earlier showing would hide the
        // screen again and run the new continuation: stop it first.
        Tween::KillOwner(group);
        // Leaving ends at alpha 0 with input off, so both are restored for a repeat showing.
        group->SetAlpha(1);
        group->SetInteractable(true);
    }

    engine::Weak<TitleScreen> self(this);
    if (startButton) {
        // Show can run more than once; without clearing, one click would call Begin once per
        // showing. This also drops listeners that other code put on the button.
        startButton->OnClick().RemoveAllListeners();
        startButton->OnClick().AddListener([self] {
            if (TitleScreen* t = self.Get()) t->Begin();
        });
    }
    if (loginButton) {
        loginButton->OnClick().RemoveAllListeners();
        loginButton->OnClick().AddListener([self] {
            if (TitleScreen* t = self.Get()) t->Login();
        });
        if (switchButton) {
            switchButton->OnClick().RemoveAllListeners();
            switchButton->OnClick().AddListener([self] {
                if (TitleScreen* t = self.Get()) t->SwitchAccount();
            });
        }
        Subscribe();
    }
    if (Account().LoginRequired()) EnsurePrivacyLink();
    // Needed even with the subscription in place, since that only reports later changes.
    Refresh();

    if (logo) Tween::Scale(&logo->transform(), glm::vec3(0.4f), glm::vec3(1.0f), 0.9f, Ease::OutElastic, {}, 0.2f, true);
}

void TitleScreen::Begin() {
    if (leaving_) return;
    IPlatformAccount& account = Account();
    // Login comes back here only once this condition is false, so the two cannot call each other
    // in a loop.
    if (account.LoginRequired() && !account.CanPlay()) {
        Login();
        return;
    }
    leaving_ = true;
    UISound::Play("splashBig", 0.8f, 0.0f);
    if (logo) Tween::Scale(&logo->transform(), glm::vec3(1.0f), glm::vec3(1.3f), 0.35f, Ease::InBack, {}, 0.0f, true);

    engine::Weak<TitleScreen> self(this);
    auto leave = [self] {
        TitleScreen* t = self.Get();
        if (!t) return;
        // Hidden before the continuation runs; in the other order, a continuation that calls Show
        // would have its screen switched off again.
        t->gameObject().SetActive(false);
        // Copied: the continuation may show the screen again.
        std::function<void()> start = t->onStart_;
        if (start) start();
    };
    if (group) {
        // Stops further taps during the 0.45 s fade; leaving_ covers direct calls to Begin.
        group->SetInteractable(false);
        Tween::Fade(group, 0.0f, kLeaveFadeSeconds, leave, true);
    } else {
        Tween::After(kLeaveFadeSeconds, leave, true, this);
    }
}

void TitleScreen::Login() {
    if (loggingIn_) return;
    // Set, together with the run number, before the account is asked, so an answer delivered
    // inside the Login call is accepted too.
    loggingIn_ = true;
    const int run = ++loginRun_;
    Refresh();
    engine::Weak<TitleScreen> self(this);
    Account().Login([self, run](bool ok, const std::string& message) {
        TitleScreen* t = self.Get();
        // Example: sign-in 1 is waiting and the player switches account, which moves loginRun_ to
        // 2. A late answer still carries run 1 and is dropped, even if a new sign-in has started
        // as run 3.
        if (!t || run != t->loginRun_ || !t->loggingIn_) return;
        // Cleared before Refresh and Begin, so the status line stops showing the waiting text and
        // a new sign-in is possible.
        t->loggingIn_ = false;
        t->Refresh();
        if (ok) {
            // Only an account that now allows play passes the screen; an
            // answer of "yes" without it would sign in again forever.
            IPlatformAccount& account = Account();
            if (!account.LoginRequired() || account.CanPlay()) t->Begin();
        } else if (!message.empty()) {
            t->ShowToast(message);
        }
    });
}

void TitleScreen::Refresh() {
    if (!loginButton) return;
    IPlatformAccount& account = Account();
    // The sign-in button and the tap hint are exact opposites, so the player sees one or the other
    // in the same place.
    const bool needSignIn = account.LoginRequired() && !account.CanPlay();
    loginButton->gameObject().SetActive(needSignIn);
    if (tapText) tapText->gameObject().SetActive(!needSignIn);
    if (tapHint) tapHint->gameObject().SetActive(!needSignIn);

    if (loginText) {
        const std::string status = account.Status();
        // The account's own status wins; the fixed waiting text only fills in while a sign-in runs
        // and the account reports nothing.
        loginText->SetText(loggingIn_ && status.empty() ? std::string(kLoggingIn) : status);
    }

    // Separate from needSignIn: an account that is logged in but may not play shows the sign-in
    // button and the account line together, so the player can still switch.
    const bool signedIn = account.LoginRequired() && account.LoggedIn();
    if (accountText) {
        accountText->gameObject().SetActive(signedIn);
        if (signedIn) {
            const std::string nick = account.Nickname();
            accountText->SetText(account.Channel() + kAccountSeparator + (nick.empty() ? std::string(kSignedInNoName) : nick));
        }
    }
    if (switchButton) switchButton->gameObject().SetActive(signedIn);
}

void TitleScreen::EnsurePrivacyLink() {
    // loginText is required because the link copies its bold setting below.
    if (privacyLink_ || !loginText) return;
    engine::RectTransform& link = engine::UIBuild::CreateElement(gameObject(), "PrivacyLink");
    link.Place({1, 0}, {-40, 70}, {220, 56});
    auto* hit = link.gameObject().AddComponent<engine::Image>();
    // Invisible but hit by taps.
    hit->SetColor({0, 0, 0, 0.001f});
    auto* button = link.gameObject().AddComponent<engine::Button>();
    // No state tint: the hit area is invisible and the text carries the look.
    button->SetColors(glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f));
    button->OnClick().AddListener([] { PrivacyPolicy::Open(); });

    engine::TextLabel* text =
        engine::UIBuild::CreateLabel(link.gameObject(), "Text", kPrivacyText, 30, {1, 1, 1, 1}, engine::TextAnchor::MiddleRight);
    // Stretched to the link's full 220 x 56 area with no margin.
    text->Rect()->SetAnchors({0, 0}, {1, 1}).SetOffsetMin({0, 0}).SetOffsetMax({0, 0});
    text->SetBold(loginText->Bold());
    text->SetWrap(false);
    text->SetShadow({0, 0, 0, 0.35f}, {0, -2});
    // The label lets taps through to the invisible image, which belongs to the button.
    text->SetRaycastTarget(false);

    // Above the full-screen start button, so taps reach the link.
    link.SetAsLastSibling();
    // Held weakly: the link belongs to the scene, and if it is destroyed the next call builds a
    // new one.
    privacyLink_.Reset(&link.gameObject());
}

void TitleScreen::Update() {
    if (leaving_) return;
    const double t = engine::Time::UnscaledTime();
    // Alpha swings between 0.10 and 1.00, one pulse about every 1.6 s, so the hint never vanishes
    // completely.
    if (tapText) tapText->SetAlpha(static_cast<float>(0.55 + 0.45 * std::sin(4.0 * t)));
    if (logo) logo->transform().SetLocalEulerAngles({0.0f, 0.0f, static_cast<float>(2.5 * std::sin(1.2 * t))});
}

void TitleScreen::OnDestroy() { Unsubscribe(); }

void TitleScreen::SwitchAccount() {
    Account().Logout();
    // The account normally answers a sign-in that was still waiting (for
    // compliance, say) when it signs out; if it does not, this screen stops
    // waiting anyway instead of showing "登录中…" for good.
    AbandonLogin();
    Refresh();
}

void TitleScreen::AbandonLogin() {
    if (!loggingIn_) return;
    loggingIn_ = false;
    // Makes the abandoned run's number stale, so its answer is still ignored after a later sign-in
    // sets loggingIn_ again.
    ++loginRun_;
}

void TitleScreen::Subscribe() {
    // Dropping the old subscription first keeps a repeated Show from registering Refresh twice.
    Unsubscribe();
    IPlatformAccount& account = Account();
    engine::Weak<TitleScreen> self(this);
    changedHandle_ = account.AddChanged([self] {
        if (TitleScreen* t = self.Get()) t->Refresh();
    });
    subscribed_ = &account;
}

// The stored pointer is compared by address and used only if it is still the current account, so a
// replaced one is never dereferenced.
void TitleScreen::Unsubscribe() {
    if (!subscribed_) return;
    // Only from the account it was added to: a replaced account is gone.
    if (&Account() == subscribed_) subscribed_->RemoveChanged(changedHandle_);
    subscribed_ = nullptr;
    changedHandle_ = 0;
}

void TitleScreen::ShowToast(const std::string& message) {
    // The hub UI is looked up per message; if the scene has none, the message is dropped.
    if (IHubUI* ui = scene().FindObjectOfType<IHubUI>()) ui->ShowToast(message, kToastSeconds);
}

}  // namespace game
