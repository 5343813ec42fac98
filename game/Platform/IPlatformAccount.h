#pragma once
// IPlatformAccount: the player account that decides whether play may start.
//
// The hub calls Init once each time the game scene starts; the title screen
// shows Status and the account line, calls Login from its sign-in and start
// buttons and Logout from its switch-account button, and lets the game
// begin only while CanPlay holds when LoginRequired is true. Changed is
// raised after Status, the account or CanPlay changed.
//
// Every answer arrives on the main thread; nothing here throws.

#include <functional>
#include <string>

namespace game {

class IPlatformAccount {
public:
    using ReadyFn = std::function<void(bool ready)>;
    // ok: play may begin. message: a text for a toast, "" for none.
    using LoginFn = std::function<void(bool ok, const std::string& message)>;
    using ChangedFn = std::function<void()>;

    virtual ~IPlatformAccount() = default;

    // Platform name shown before the account name.
    virtual std::string Channel() const = 0;
    // The game may begin only while CanPlay is true.
    virtual bool LoginRequired() const = 0;
    // An account is held.
    virtual bool LoggedIn() const = 0;
    // The platform allowed play.
    virtual bool CanPlay() const = 0;
    // The account's display name; "" when none.
    virtual std::string Nickname() const = 0;
    // One status line for the title screen; "" when there is nothing to say.
    virtual std::string Status() const = 0;

    // Starts the platform; ready(true) once it can be used. Returns at its
    // first wait, the rest runs asynchronously.
    virtual void Init(ReadyFn ready) = 0;
    // Signs in (when needed) and asks whether play is allowed; done is
    // called at most once.
    virtual void Login(LoginFn done) = 0;
    // Signs out.
    virtual void Logout() = 0;

    // Changed event: AddChanged returns a handle for RemoveChanged
    // (removing an unknown handle does nothing).
    virtual int AddChanged(ChangedFn handler) = 0;
    virtual void RemoveChanged(int handle) = 0;
};

}  // namespace game
