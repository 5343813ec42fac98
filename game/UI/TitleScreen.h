#pragma once
// TitleScreen: the first screen after start-up, shown over the sea while
// the HUD is hidden.
//
// It shows the rocking logo and a pulsing tap-to-start hint and, because
// the player account may require sign-in, a sign-in button, a status line,
// the signed-in account with a switch-account button and a privacy-policy
// link (built at run time). Pressing start leaves the screen and runs the
// begin-game continuation given to Show, but only while the account allows
// play; otherwise start first signs in, and a successful sign-in then
// leaves by itself.
//
//   TitleScreen* title = TitleScreen::Create(scene);   // hidden
//   title->Show([hub] { hub->BeginGame(); });
//
// States: hidden → Show → needs sign-in (sign-in button, status line),
// signing in (LoggingIn; "登录中…" until the account reports its own
// status) or ready (tap hint; account line and switch button when signed
// in). Begin when ready → leaving (0.45 s fade) → hidden, continuation run.
// A second Show re-arms the screen; the privacy link is built once.
//
// Sign-ins are counted: signing out with the switch button ends this
// screen's wait for a running sign-in and a late answer to it is ignored,
// so the status line is never left at "登录中…" whatever the account does
// with the abandoned request. A second Show during the leave fade stops
// that fade, so it can neither hide the screen nor run the new
// continuation.
//
// `group`, `logo`, `tapText` and `startButton` are required; the account
// parts are used only together with `loginButton` (without it, Refresh does
// nothing and start begins at once when the account allows play).
//
// Main thread only; all animation runs on unscaled time.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Scene;
class TextLabel;
}  // namespace engine

namespace game {

class IPlatformAccount;

class TitleScreen : public engine::Component {
public:
    // Texts.
    static constexpr const char* kLoggingIn = "登录中…";
    static constexpr const char* kAccountSeparator = " 账号：";
    static constexpr const char* kSignedInNoName = "已登录";
    static constexpr const char* kPrivacyText = "<u>《隐私政策》</u>";
    static constexpr float kToastSeconds = 2.5f;
    static constexpr float kLeaveFadeSeconds = 0.45f;

    // --- Authored references -----------------------------------------------
    engine::CanvasGroup* group = nullptr;       // the whole screen
    engine::RectTransform* logo = nullptr;
    engine::TextLabel* tapText = nullptr;       // tap-to-start hint
    engine::RectTransform* tapHint = nullptr;   // optional badge behind the hint, shown with it
    engine::Button* startButton = nullptr;      // normally covers the screen
    engine::Button* loginButton = nullptr;      // optional: without it the account parts are skipped
    engine::TextLabel* loginText = nullptr;     // status line
    engine::TextLabel* accountText = nullptr;   // signed-in account
    engine::Button* switchButton = nullptr;     // signs out

    // --- Building ------------------------------------------------------------
    // The screen on its own canvas (sorting order kCanvasOrder), hidden.
    static constexpr int kCanvasOrder = 90;
    static TitleScreen* Create(engine::Scene& scene);
    // The screen as a full-screen element under an existing canvas element,
    // hidden.
    static TitleScreen* Create(engine::GameObject& parent);

    // --- Operations ----------------------------------------------------------
    // Shows the screen and arms it; start runs once the player has left it.
    void Show(std::function<void()> start);
    // The start action (start button, automation): leaves when the account
    // allows play, else signs in.
    void Begin();
    // The sign-in action (one at a time from this screen).
    void Login();
    // Redraws the account parts (subscribed to the account's Changed).
    void Refresh();
    // Builds the privacy-policy link once (needs loginText).
    void EnsurePrivacyLink();

    // --- State ----------------------------------------------------------------
    static IPlatformAccount& Account();
    bool Shown() const;
    bool Leaving() const { return leaving_; }
    bool LoggingIn() const { return loggingIn_; }
    // The privacy link, or nullptr before it is built.
    engine::GameObject* PrivacyLink() const { return privacyLink_.Get(); }

    // --- Frame hooks ---------------------------------------------------------
    void Update() override;
    void OnDestroy() override;

private:
    // The switch button: signs out and redraws.
    void SwitchAccount();
    // Ends this screen's wait for a running sign-in (its answer is ignored).
    void AbandonLogin();
    void Subscribe();
    void Unsubscribe();
    void ShowToast(const std::string& message);

    std::function<void()> onStart_;
    bool leaving_ = false;
    bool loggingIn_ = false;
    // Number of the sign-in this screen waits for; answers to older ones are ignored.
    int loginRun_ = 0;
    engine::Weak<engine::GameObject> privacyLink_;
    // The account Refresh is subscribed to, and the subscription's handle.
    IPlatformAccount* subscribed_ = nullptr;
    int changedHandle_ = 0;
};

}  // namespace game
