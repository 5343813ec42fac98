/*
 * Holds the process's single account in a function-local static that is filled on demand.
 */
#include "Platform/PlatformAccount.h"

#include "Platform/LocalTapSdk.h"
#include "Platform/TapSdkAccount.h"

namespace game {

std::unique_ptr<IPlatformAccount>& PlatformAccount::Slot() {
    static std::unique_ptr<IPlatformAccount> current;
    return current;
}

IPlatformAccount& PlatformAccount::Current() {
    auto& slot = Slot();
    if (!slot) slot = Create();
    return *slot;
}

std::unique_ptr<IPlatformAccount> PlatformAccount::Create() {
    return std::make_unique<TapSdkAccount>(std::make_shared<LocalTapSdk>());
}

// The previous account is destroyed here, so references obtained earlier from Current() must not
// be used afterwards.
void PlatformAccount::SetCurrent(std::unique_ptr<IPlatformAccount> account) { Slot() = std::move(account); }

}  // namespace game
