/*
 * Picks the policy address, checks it and hands it to a replaceable opener or to xdg-open. The
 * check in Open comes before either route, so a replaced opener also receives only addresses that
 * passed. A true result from the built-in route means the launcher process was started, not that a
 * page appeared.
 */
#include "Platform/PrivacyPolicy.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "Platform/TapTapSettings.h"
#include "engine/core/Log.h"

extern char** environ;

namespace game {

namespace {
PrivacyPolicy::Opener& OpenerSlot() {
    static PrivacyPolicy::Opener opener;
    return opener;
}

// Only s is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}
}  // namespace

std::string PrivacyPolicy::Url() {
    const TapTapSettings* s = TapTapSettings::Load();
    if (s && !s->privacyPolicyUrl.empty()) return s->privacyPolicyUrl;
    return kDefaultUrl;
}

bool PrivacyPolicy::IsOpenableUrl(const std::string& url) {
    size_t schemeLen = 0;
    if (StartsWithNoCase(url, "https://")) schemeLen = 8;
    else if (StartsWithNoCase(url, "http://")) schemeLen = 7;
    else return false;
    if (url.size() <= schemeLen) return false;
    char first = url[schemeLen];
    if (first == '/' || first == '?' || first == '#') return false;  // no host
    // The unsigned type matters: bytes of 0x80 and above would be negative in a signed char and be
    // refused as control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

void PrivacyPolicy::SetOpener(Opener opener) { OpenerSlot() = std::move(opener); }

bool PrivacyPolicy::Open() {
    std::string url = Url();
    if (!IsOpenableUrl(url)) {
        engine::Log::Warning("[TapTap] privacy policy: refusing to open a non-web address");
        return false;
    }
    if (OpenerSlot()) return OpenerSlot()(url);
    return LaunchBrowser(url);
}

bool PrivacyPolicy::LaunchBrowser(const std::string& url) {
    // argv needs writable char pointers, so both strings are local copies that live until the
    // spawn call returns.
    std::string program = "xdg-open";
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so rc rather than errno goes to strerror.
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        engine::Log::Warning(std::string("[TapTap] privacy policy: cannot start xdg-open: ") + std::strerror(rc));
        return false;
    }
    // Reap the launcher when it exits, so it leaves no zombie behind.
    std::thread([pid] {
        // The wait runs on its own detached thread so the caller is not held up; it captures only
        // the pid. A signal can interrupt waitpid, hence the retry on EINTR.
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace game
