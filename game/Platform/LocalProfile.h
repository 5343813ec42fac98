#pragma once
// LocalProfile: the desktop stand-in's player profile, kept in the data
// folder as "platform_profile.json".
//
// One profile per data folder: made on the first sign-in (its nickname is
// the OS user name), reused by every later one; signing out only clears
// signedIn.

#include <optional>
#include <string>

namespace game {

struct LocalProfile {
    static constexpr const char* kFileName = "platform_profile.json";

    std::string openId;
    std::string nickname;
    bool signedIn = false;

    template <class V>
    void Fields(V& v) {
        v("openId", openId);
        v("nickname", nickname);
        v("signedIn", signedIn);
    }

    // The stored profile; none when there is no file, or a broken one (a
    // broken file is set aside as "<file>.bad", with a warning, so a new
    // profile does not destroy it).
    static std::optional<LocalProfile> LoadStored();
    // Writes the profile; false (logged) on failure.
    static bool Store(const LocalProfile& profile);
    // The OS user name ($USER, else the password database), cleaned of
    // control characters and cut to 32 bytes; "玩家" when there is none.
    static std::string OsUserName();
};

}  // namespace game
