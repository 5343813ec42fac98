#pragma once
// Files: the app's private data folder and whole-file reads and writes.
//
// The data folder is $BRINEVALE_DATA_DIR when set (tests and unattended runs
// point it at a temp folder), else $XDG_DATA_HOME/brinevale, else
// ~/.local/share/brinevale. Writes go through "<path>.tmp", flushed to disk,
// then renamed over the old file, so a crash mid-write leaves the old file
// whole. Failures return false with a message; nothing here throws.

#include <cstddef>
#include <string>

namespace engine {

class Files {
public:
    // The private data folder, created on first use.
    static std::string DataDir();
    // Overrides the data folder (empty restores the default lookup).
    static void SetDataDir(const std::string& dir);
    // Path of a file inside the data folder.
    static std::string DataPath(const std::string& fileName);

    // The authored content folder (data/ of the build or install; --data DIR).
    static std::string ContentDir();
    static void SetContentDir(const std::string& dir);
    static std::string ContentPath(const std::string& relative);

    // The largest file ReadAll reads (saves, profiles and content files are
    // far smaller).
    static constexpr size_t kMaxReadBytes = 64u * 1024u * 1024u;

    static bool Exists(const std::string& path);
    // Reads a regular file whole; a directory, FIFO, device or a file above
    // kMaxReadBytes is refused with a message, without blocking.
    static bool ReadAll(const std::string& path, std::string& out, std::string* error = nullptr);
    // Write through "<path>.tmp" (flushed), then rename over path.
    static bool WriteAtomic(const std::string& path, const std::string& content, std::string* error = nullptr);
    // Deleting a file that does not exist succeeds.
    static bool Delete(const std::string& path, std::string* error = nullptr);
    static bool Rename(const std::string& from, const std::string& to, std::string* error = nullptr);
    static bool CreateDirectories(const std::string& dir, std::string* error = nullptr);
    static std::string Join(const std::string& a, const std::string& b);
};

}  // namespace engine
