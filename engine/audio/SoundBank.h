#pragma once
// SoundBank: every synthesised clip of the game, by role name.
//
// Load reads the recipe file (data/sounds.json: {"instruments": {...},
// "sounds": {"role": recipe, ...}}, see SoundSynth for the recipe format)
// and renders every recipe, spread over worker threads so start-up stays
// short. A broken recipe is logged with the file and the role and skipped;
// the rest still load. A file that cannot be read or parsed is logged and
// leaves the bank as it was.
//
// Get hands out clips by role (nullptr for an unknown role); clips are
// shared, so a bank may be reloaded while sounds still play.

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class SoundBank {
public:
    // The app's bank.
    static SoundBank& I();

    // Loading. Each returns the number of clips rendered by this call.
    int Load(const std::string& path);
    int LoadDefault();  // Files::ContentPath("sounds.json")
    int LoadText(const std::string& text, const std::string& fileLabel);

    // Lookup.
    AudioClipPtr Get(const std::string& role) const;
    bool Has(const std::string& role) const { return clips_.count(role) != 0; }
    std::vector<std::string> Roles() const;
    size_t Size() const { return clips_.size(); }

    // Registers (or replaces) a clip made in code.
    void Add(const std::string& role, AudioClipPtr clip);
    void Clear() { clips_.clear(); }

    // Messages of the last load, one per problem ("" when all went well).
    const std::vector<std::string>& Errors() const { return errors_; }
    // Seconds of wall time the last load spent rendering.
    double LastLoadSeconds() const { return lastLoadSeconds_; }

private:
    std::map<std::string, AudioClipPtr> clips_;
    std::vector<std::string> errors_;
    double lastLoadSeconds_ = 0;
};

}  // namespace engine
