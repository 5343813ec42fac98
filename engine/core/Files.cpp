/*
 * Resolves the app's data and content folders and does whole-file disk work through POSIX calls
 * and std::filesystem. A folder is looked up on each call: the override held here first, then
 * environment variables, then a fallback. The file operations return false and fill an optional
 * message, and the filesystem calls take an error_code so that they report instead of throwing.
 * The two overrides are plain shared strings, so they need to be set before other threads ask for
 * paths.
 */
#include "engine/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace engine {
namespace fs = std::filesystem;
namespace {
std::string g_dataDir;
std::string g_contentDir;

std::string DefaultDataDir() {
    // A variable that is set but empty counts as unset, and the lookup moves on to the next one.
    if (const char* e = std::getenv("BRINEVALE_DATA_DIR"); e && *e) return e;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/brinevale";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/brinevale";
    return "./brinevale-data";
}

void SetError(std::string* error, const std::string& what) {
    if (error) *error = what;
}
}  // namespace

std::string Files::DataDir() {
    std::string dir = g_dataDir.empty() ? DefaultDataDir() : g_dataDir;
    // Runs on each call, not just the first. An error is dropped here and shows up when a file
    // inside the folder is opened.
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

void Files::SetDataDir(const std::string& dir) { g_dataDir = dir; }
std::string Files::DataPath(const std::string& fileName) { return Join(DataDir(), fileName); }

std::string Files::ContentDir() {
    if (!g_contentDir.empty()) return g_contentDir;
    if (const char* e = std::getenv("BRINEVALE_CONTENT_DIR"); e && *e) return e;
#ifdef BRINEVALE_DEFAULT_CONTENT_DIR
    return BRINEVALE_DEFAULT_CONTENT_DIR;
#else
    return "data";
#endif
}

void Files::SetContentDir(const std::string& dir) { g_contentDir = dir; }
std::string Files::ContentPath(const std::string& relative) { return Join(ContentDir(), relative); }

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Files::ReadAll(const std::string& path, std::string& out, std::string* error) {
    // Open without blocking, then look at what was opened: a FIFO would wait
    // for a writer, and a device (a link to /dev/zero) reads forever. Only a
    // regular file of a bounded size is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        SetError(error, "cannot open " + path + ": " + std::strerror(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // The message is built before close, which may overwrite errno.
        SetError(error, "cannot read " + path + ": " + std::strerror(errno));
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        SetError(error, "cannot read " + path + (S_ISDIR(st.st_mode) ? ": it is a directory" : ": not a regular file"));
        ::close(fd);
        return false;
    }
    // Checked ahead of the reserve below, so an oversized file costs no memory.
    if (st.st_size > static_cast<off_t>(kMaxReadBytes)) {
        SetError(error, "cannot read " + path + ": larger than " + std::to_string(kMaxReadBytes) + " bytes");
        ::close(fd);
        return false;
    }
    // Back to blocking reads for a regular file (O_NONBLOCK does not apply
    // to them, but say what is meant).
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::string text;
    text.reserve(static_cast<size_t>(st.st_size));
    char buf[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // A signal can interrupt read before any byte arrives; that is a retry, not a failure.
            if (errno == EINTR) continue;
            SetError(error, "cannot read " + path + ": " + std::strerror(errno));
            ::close(fd);
            return false;
        }
        // Zero bytes marks the end. The loop goes by this and not by st_size, which may be out of
        // date by now.
        if (n == 0) break;
        // The file may grow while it is read; the cap holds all the same.
        if (text.size() + static_cast<size_t>(n) > kMaxReadBytes) {
            SetError(error, "cannot read " + path + ": larger than " + std::to_string(kMaxReadBytes) + " bytes");
            ::close(fd);
            return false;
        }
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    // out is assigned only here, so after a failure the caller's string keeps its old content.
    out = std::move(text);
    return true;
}

bool Files::WriteAtomic(const std::string& path, const std::string& content, std::string* error) {
    // The temporary file sits beside the target because rename replaces a file atomically only
    // within one filesystem. Its name is fixed per path, so writes of the same path must not
    // overlap.
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, "cannot create " + tmp + ": " + std::strerror(errno));
        return false;
    }
    const char* p = content.data();
    size_t left = content.size();
    // write may take only part of the buffer: if it accepts 4 of 10 bytes, the next pass offers
    // the other 6. Empty content skips the loop and gives an empty file.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetError(error, "cannot write " + tmp + ": " + std::strerror(errno));
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The bytes must be on disk before the rename makes them the real file.
    // The handle is closed whatever fsync answered.
    const bool synced = ::fsync(fd) == 0;
    // Saved because close may overwrite errno. The message uses this value when fsync failed, and
    // close's own errno otherwise.
    const int syncErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        SetError(error, "cannot flush " + tmp + ": " + std::strerror(synced ? errno : syncErrno));
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        SetError(error, "cannot replace " + path + ": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // Flush the directory entry too, so the rename itself survives a power
    // cut. Best effort: the new file is already complete either way.
    std::string dir = fs::path(path).parent_path().string();
    // A bare file name has an empty parent path, which stands for the working directory.
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        (void)::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool Files::Delete(const std::string& path, std::string* error) {
    std::error_code ec;
    // For a missing file remove returns false but leaves ec clear, so ec alone decides.
    fs::remove(path, ec);
    if (ec) {
        SetError(error, "cannot delete " + path + ": " + ec.message());
        return false;
    }
    return true;
}

bool Files::Rename(const std::string& from, const std::string& to, std::string* error) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        SetError(error, "cannot rename " + from + ": " + ec.message());
        return false;
    }
    return true;
}

bool Files::CreateDirectories(const std::string& dir, std::string* error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        SetError(error, "cannot create " + dir + ": " + ec.message());
        return false;
    }
    return true;
}

std::string Files::Join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    // "data" and "data/" joined with "a.txt" both give "data/a.txt". An empty a adds no slash,
    // which would make b absolute.
    if (a.back() == '/') return a + b;
    return a + "/" + b;
}

}  // namespace engine
