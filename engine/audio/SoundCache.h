#pragma once
// SoundCache: synthesised clips kept in one file of the data folder, so a
// second start-up maps them instead of rendering them again.
//
// The file is 16-bit PCM blocks at page-aligned offsets, then a table (role,
// channels, frames, offset) and a footer (magic, version key, table place).
// The version key (Key) covers the file format, the sample rate, the recipe
// text and the identity of the running program, so new recipes or a new
// build of the synthesiser never hear an old cache; a file whose key, table
// or sizes do not fit is ignored whole (and later replaced).
//
// Reading maps the file: clips point into the mapping and keep it alive,
// so a clip's pages are only read (and only count as resident) once they
// are played. Writing goes to an unnamed file in the same folder as clips
// are made, any thread at a time; each stored clip is mapped back from that
// file so its samples are not also held in memory, and Finish flushes the
// file, names it "<path>.<pid>.tmp" and renames it over the old one. A write that fails turns the writer off (the caller
// keeps its own copy of the samples) and the old file stays as it was.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class SoundCache {
public:
    // The version key of a cache made from recipeText at sampleRate.
    static uint64_t Key(const std::string& recipeText, int sampleRate);

    // --- Reading -------------------------------------------------------------
    // The clips of the file at path, by role, when its key is key; empty
    // (with the reason in *why) when the file is missing or does not fit.
    static std::map<std::string, AudioClipPtr> Read(const std::string& path, uint64_t key, int sampleRate,
                                                    std::string* why = nullptr);

    // --- Writing -------------------------------------------------------------
    SoundCache(std::string path, uint64_t key);
    // Abandons an unfinished file.
    ~SoundCache();
    SoundCache(const SoundCache&) = delete;
    SoundCache& operator=(const SoundCache&) = delete;

    // False once a write failed (or the file could not be made).
    bool Ok() const;
    // Writes one clip's samples and maps them back: true with *data and
    // *keeper set (the mapping), false when the writer is off.
    bool Store(const std::string& role, int channels, const int16_t* samples, int64_t frames, const int16_t** data,
               std::shared_ptr<const void>* keeper);
    // Writes the table, flushes and renames the file into place. False (and
    // the old file kept) when anything failed.
    bool Finish(std::string* error = nullptr);

private:
    struct Entry {
        std::string role;
        int channels;
        int64_t frames;
        uint64_t offset;
    };
    void Fail();

    std::string path_;
    std::string tmpPath_;
    uint64_t key_;
    int fd_ = -1;
    bool named_ = false;  // tmpPath_ exists (else the file is unnamed)
    bool failed_ = false;
    bool finished_ = false;
    uint64_t end_ = 0;
    std::vector<Entry> entries_;
    mutable std::mutex mutex_;
};

}  // namespace engine
