/*
 * Loads and saves the player's profile as one JSON file and works out a nickname from the
 * operating system. No copy is held in memory: a load reads the file again and a store writes the
 * whole profile, so a change means load, edit, store. File failures are logged and come back as
 * none or false.
 */
#include "Platform/LocalProfile.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace game {

namespace {
std::string ProfilePath() { return engine::Files::DataPath(LocalProfile::kFileName); }

// Filters bytes first, then cuts at a character start. Eleven 3-byte characters make 33 bytes:
// s[32] and s[31] are continuation bytes, s[30] is a lead byte, so 30 bytes (ten characters)
// remain.
std::string CleanName(const std::string& raw) {
    std::string s;
    for (char c : raw)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) s += c;
    if (s.size() > 32) {
        size_t cut = 32;
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
        s.resize(cut);
    }
    return s;
}
}  // namespace

std::optional<LocalProfile> LocalProfile::LoadStored() {
    std::string path = ProfilePath();
    if (!engine::Files::Exists(path)) return std::nullopt;
    std::string text, error;
    if (!engine::Files::ReadAll(path, text, &error)) {
        engine::Log::Warning("[TapTap] local profile unreadable: " + error);
        return std::nullopt;
    }
    engine::Json j;
    LocalProfile p;
    bool ok = engine::ParseJson(text, j, &error) && j.is_object();
    if (ok) {
        engine::FromJson(j, p);
        // Valid JSON without an open id is treated as broken too, because the id is what later
        // sign-ins reuse.
        ok = !p.openId.empty();
        if (!ok) error = "no open id";
    }
    if (!ok) {
        engine::Log::Warning("[TapTap] local profile broken (" + error + "), kept as " + std::string(kFileName) + ".bad");
        engine::Files::Rename(path, path + ".bad");
        return std::nullopt;
    }
    return p;
}

bool LocalProfile::Store(const LocalProfile& profile) {
    std::string error;
    if (!engine::Files::WriteAtomic(ProfilePath(), engine::DumpJson(engine::ToJson(profile)), &error)) {
        engine::Log::Warning("[TapTap] local profile not saved: " + error);
        return false;
    }
    return true;
}

std::string LocalProfile::OsUserName() {
    std::string name;
    if (const char* user = std::getenv("USER")) name = CleanName(user);
    if (name.empty()) {
        // Reached when USER is unset and also when cleaning leaves nothing of it.
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) name = CleanName(pw->pw_name);
    }
    return name.empty() ? std::string("玩家") : name;
}

}  // namespace game
