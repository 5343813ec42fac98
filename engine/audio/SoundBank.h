#pragma once
// SoundBank: every synthesised clip of the game, by role name.
//
// The recipe file (data/sounds.json: {"instruments": {...}, "sounds":
// {"role": recipe, ...}}, see SoundSynth for the recipe format) is loaded in
// one of two ways:
//
//   Load / LoadText      renders every recipe before it returns, spread over
//                        worker threads (tests and tools: everything is
//                        there and every error is known at once).
//   LoadInBackground     what the player uses: returns at once with a clip
//                        for every role. Clips found in the sound cache of
//                        the data folder (SoundCache; same recipes, same
//                        build) are ready at once and read from the mapped
//                        file as they play. The rest are deferred clips
//                        (AudioClip) made by one low-priority worker thread:
//                        first those played before they were ready, then the
//                        roles the caller names first, then the short
//                        effects (cheapest first), then the roles it names
//                        next, then the rest (cheapest first);
//                        reading one of them on the main thread makes it
//                        there and then if the worker has not started it.
//                        When the last one is made the cache is written, so
//                        the next start-up renders nothing.
//
// A broken recipe is reported with the file and the role and skipped: by
// Load it is left out of the bank; in the background it is only found when
// it is rendered, so its role holds a clip without samples (which plays
// nothing). Background errors are logged on the main thread by Poll
// (AudioSystem::Update calls it each frame) and are in Errors(). A file that
// cannot be read or parsed is logged and leaves the bank as it was.
//
// Get hands out clips by role (nullptr for an unknown role); clips are
// shared, so a bank may be reloaded while sounds still play. A new load or
// Clear ends a background load first: the clips it had not made then stay
// silent.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class SoundBank {
public:
    // The app's bank.
    static SoundBank& I();
    SoundBank();
    // Stops a background load (waits for the clip being made).
    ~SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    // Loading everything now. Each returns the number of clips rendered by
    // this call.
    int Load(const std::string& path);
    int LoadDefault();  // Files::ContentPath("sounds.json")
    int LoadText(const std::string& text, const std::string& fileLabel);

    // Loading in the background (see above). cachePath "" keeps no cache;
    // first: roles to make before all others, next: roles to make right
    // after the short effects, each in order. Returns the number of roles
    // (0 when the file cannot be read or parsed).
    struct Background {
        std::string cachePath;
        std::vector<std::string> first;
        std::vector<std::string> next;
    };
    // Recipes estimated cheaper than this (SoundSynth::Cost) are the short
    // effects.
    static constexpr double kShortCost = 5.0;
    int LoadInBackground(const std::string& path, const Background& options);
    int LoadInBackgroundText(const std::string& text, const std::string& fileLabel, const Background& options);
    // True while a background load still has clips to make.
    bool Loading() const;
    // Blocks until every clip of a background load is made and the cache
    // written.
    void WaitUntilLoaded();
    // Clips of the last load that came from the cache.
    int FromCache() const { return fromCache_; }
    // The roles the background load makes, in the order it takes them
    // (before any is asked for out of turn); empty without one.
    std::vector<std::string> MakingOrder() const;
    // Logs (on the calling thread) the errors a background load found since
    // the last call.
    void Poll();

    // Lookup.
    AudioClipPtr Get(const std::string& role) const;
    bool Has(const std::string& role) const { return clips_.count(role) != 0; }
    std::vector<std::string> Roles() const;
    size_t Size() const { return clips_.size(); }

    // Registers (or replaces) a clip made in code.
    void Add(const std::string& role, AudioClipPtr clip);
    void Clear();

    // Messages of the last load, one per problem (empty when all went well).
    std::vector<std::string> Errors() const;
    // Seconds of wall time the last load spent rendering (a background load:
    // until its last clip was made, 0 before).
    double LastLoadSeconds() const;

    // Ends the background worker (clips not made yet stay silent). The
    // player calls it when it shuts down, so no worker is still making a
    // sound while the process's statics are torn down.
    void StopBackground();

private:
    class Worker;

    std::map<std::string, AudioClipPtr> clips_;
    std::vector<std::string> errors_;
    double lastLoadSeconds_ = 0;
    int fromCache_ = 0;
    std::shared_ptr<Worker> background_;
};

}  // namespace engine
