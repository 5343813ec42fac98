#pragma once
// TapAccountResult: the answer of an account-service request.
//
// Either error is set, or the request succeeded and account holds the
// account (none when nobody is signed in, for the cached-account query).

#include <optional>

#include "Platform/TapAccount.h"
#include "Platform/TapError.h"

namespace game {

struct TapAccountResult {
    std::optional<TapAccount> account;
    std::optional<TapError> error;

    static TapAccountResult Of(std::optional<TapAccount> a) { return {std::move(a), std::nullopt}; }
    static TapAccountResult Fail(TapError e) { return {std::nullopt, std::move(e)}; }
};

}  // namespace game
