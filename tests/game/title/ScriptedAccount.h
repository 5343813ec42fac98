#pragma once
// ScriptedAccount: an account whose every answer the test decides.
//
// Login keeps its callback until the test answers it (Answer), unless
// answerAtOnce is set; Logout answers a waiting sign-in only when
// logoutAnswersPending is set (a well-behaved account does, a careless one
// may not). Raise() raises Changed; handler and call counts are kept.

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "Platform/IPlatformAccount.h"

namespace game::test {

class ScriptedAccount : public IPlatformAccount {
public:
    // --- Script ----------------------------------------------------------
    std::string channel = "TapTap";
    bool loginRequired = true;
    bool loggedIn = false;
    bool canPlay = false;
    std::string nickname;
    std::string status;
    bool logoutAnswersPending = true;
    // Login answers at once with this (ok, message).
    std::optional<std::pair<bool, std::string>> answerAtOnce;

    // --- Record ----------------------------------------------------------
    int initCalls = 0;
    int loginCalls = 0;
    int logoutCalls = 0;
    size_t HandlerCount() const { return handlers_.size(); }
    bool HasPendingLogin() const { return static_cast<bool>(pending_); }

    // Answers the waiting Login (if any).
    void Answer(bool ok, const std::string& message = "") {
        LoginFn done = std::move(pending_);
        pending_ = nullptr;
        if (done) done(ok, message);
    }
    void Raise() {
        auto copy = handlers_;
        for (auto& [id, fn] : copy)
            if (fn) fn();
    }

    // IPlatformAccount.
    std::string Channel() const override { return channel; }
    bool LoginRequired() const override { return loginRequired; }
    bool LoggedIn() const override { return loggedIn; }
    bool CanPlay() const override { return canPlay; }
    std::string Nickname() const override { return nickname; }
    std::string Status() const override { return status; }
    void Init(ReadyFn ready) override {
        ++initCalls;
        if (ready) ready(true);
    }
    void Login(LoginFn done) override {
        ++loginCalls;
        if (answerAtOnce) {
            if (done) done(answerAtOnce->first, answerAtOnce->second);
            return;
        }
        pending_ = std::move(done);
    }
    void Logout() override {
        ++logoutCalls;
        loggedIn = false;
        canPlay = false;
        status.clear();
        Raise();
        if (logoutAnswersPending) Answer(false, "");
    }
    int AddChanged(ChangedFn handler) override {
        handlers_[next_] = std::move(handler);
        return next_++;
    }
    void RemoveChanged(int handle) override { handlers_.erase(handle); }

private:
    LoginFn pending_;
    std::map<int, ChangedFn> handlers_;
    int next_ = 1;
};

}  // namespace game::test
