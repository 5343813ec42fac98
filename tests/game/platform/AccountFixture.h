#pragma once
// AccountFixture: a TapSdkAccount over the fake platform, in virtual time,
// recording every Changed raise and every Login answer.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FakeTapSdk.h"
#include "Platform/TapSdkAccount.h"
#include "Platform/TapTapSettings.h"
#include "VirtualTime.h"
#include "engine/core/Log.h"

namespace game::test {

struct LoginAnswer {
    bool ok = false;
    std::string message;
};

class AccountFixture : public ::testing::Test {
protected:
    AccountFixture() {
        settings.clientId = "client-abc";
        settings.clientToken = "SECRET-TOKEN-9f8e7d";
    }

    // Builds the account (call after scripting the fake or the settings).
    TapSdkAccount& Account() {
        if (!account) {
            account = std::make_unique<TapSdkAccount>(fake, [this]() -> const TapTapSettings* {
                return haveSettings ? &settings : nullptr;
            });
            account->AddChanged([this] {
                ++changed;
                statuses.push_back(account->Status());
            });
        }
        return *account;
    }

    // Init; ready's answer lands in `ready`.
    void Init() {
        Account().Init([this](bool ok) {
            ++readyCalls;
            ready = ok;
        });
    }
    // Login; each answer is appended to `answers`.
    void Login() {
        Account().Login([this](bool ok, const std::string& message) { answers.push_back({ok, message}); });
    }
    // Init and let the start-up succeed.
    void InitReady() {
        Init();
        time.Step(0.5);
        ASSERT_EQ(ready, std::optional<bool>(true));
    }
    // A signed-in account in the verifying state with no compliance answer.
    void Verifying() {
        fake->complianceCode.reset();
        InitReady();
        Login();
        time.Step(0.5);
        ASSERT_EQ(account->Status(), TapSdkAccount::kVerifying);
    }
    // True when no log line contains the text.
    bool LogFree(const std::string& text) const {
        for (const auto& line : log.Lines())
            if (line.text.find(text) != std::string::npos) return false;
        return true;
    }

    engine::LogCapture log;
    VirtualTime time;
    std::shared_ptr<FakeTapSdk> fake = std::make_shared<FakeTapSdk>();
    TapTapSettings settings;
    bool haveSettings = true;
    std::unique_ptr<TapSdkAccount> account;

    int changed = 0;
    std::vector<std::string> statuses;
    int readyCalls = 0;
    std::optional<bool> ready;
    std::vector<LoginAnswer> answers;
};

}  // namespace game::test
