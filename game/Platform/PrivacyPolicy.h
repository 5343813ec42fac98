#pragma once
// PrivacyPolicy: opens the privacy-policy page in the system browser.
//
// The address is a setting of the platform's settings asset
// (privacyPolicyUrl), with a built-in fallback. Only http and https
// addresses without spaces or control characters are opened; the browser
// is launched without a shell (xdg-open with the address as its one
// argument), so nothing in the address is interpreted.

#include <functional>
#include <string>

namespace game {

class PrivacyPolicy {
public:
    static constexpr const char* kDefaultUrl = "https://brinevale.example.com/privacy.html";

    // The configured address (the built-in one when the setting is empty).
    static std::string Url();
    // Opens Url(); false (logged) when it is refused or cannot be launched.
    static bool Open();

    // True for an http or https address with a host and no whitespace or
    // control characters.
    static bool IsOpenableUrl(const std::string& url);

    // Replaces the launcher (tests); null restores xdg-open.
    using Opener = std::function<bool(const std::string& url)>;
    static void SetOpener(Opener opener);

private:
    static bool LaunchBrowser(const std::string& url);
};

}  // namespace game
