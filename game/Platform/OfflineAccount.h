#pragma once
// OfflineAccount: an account that needs no sign-in; play is always allowed.
//
// Init and Login answer yes at once, Changed is never raised and handlers
// added to it are not kept.

#include "Platform/IPlatformAccount.h"

namespace game {

class OfflineAccount : public IPlatformAccount {
public:
    std::string Channel() const override { return ""; }
    bool LoginRequired() const override { return false; }
    bool LoggedIn() const override { return false; }
    bool CanPlay() const override { return true; }
    std::string Nickname() const override { return ""; }
    std::string Status() const override { return ""; }

    void Init(ReadyFn ready) override {
        if (ready) ready(true);
    }
    void Login(LoginFn done) override {
        if (done) done(true, "");
    }
    void Logout() override {}

    int AddChanged(ChangedFn) override { return 0; }
    void RemoveChanged(int) override {}
};

}  // namespace game
