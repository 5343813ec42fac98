#pragma once
// PlatformAccount: the account object of the process.
//
// Current() creates it on first use (a TapSdkAccount over the local
// desktop stand-in of the store platform) and keeps it for the whole
// process, across reloads of the game scene.

#include <memory>

#include "Platform/IPlatformAccount.h"

namespace game {

class PlatformAccount {
public:
    // The account object; created on first use.
    static IPlatformAccount& Current();
    // A new account object (not stored).
    static std::unique_ptr<IPlatformAccount> Create();

    // Replaces the process's account (tests, windowless runs); null makes
    // the next Current() create a new one.
    static void SetCurrent(std::unique_ptr<IPlatformAccount> account);

private:
    static std::unique_ptr<IPlatformAccount>& Slot();
};

}  // namespace game
