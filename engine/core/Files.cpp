#include "engine/core/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace fs = std::filesystem;
namespace {
std::string g_dataDir;
std::string g_contentDir;

std::string DefaultDataDir() {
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
    // A directory opens as a stream on Linux and reads as nothing; that is
    // not an empty file.
    std::error_code dirEc;
    if (fs::is_directory(path, dirEc)) {
        SetError(error, "cannot read " + path + ": it is a directory");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SetError(error, "cannot open " + path + ": " + std::strerror(errno));
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        SetError(error, "cannot read " + path);
        return false;
    }
    out = ss.str();
    return true;
}

bool Files::WriteAtomic(const std::string& path, const std::string& content, std::string* error) {
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, "cannot create " + tmp + ": " + std::strerror(errno));
        return false;
    }
    const char* p = content.data();
    size_t left = content.size();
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
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        SetError(error, "cannot flush " + tmp + ": " + std::strerror(errno));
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
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        (void)::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool Files::Delete(const std::string& path, std::string* error) {
    std::error_code ec;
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
    if (a.back() == '/') return a + b;
    return a + "/" + b;
}

}  // namespace engine
