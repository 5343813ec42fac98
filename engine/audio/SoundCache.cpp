/*
 * Keeps rendered clips in one file, so a later run can play them from a read-only mapping instead
 * of rendering them again. Store puts a clip's samples at a page-aligned offset and hands back a
 * mapping of them; Finish then appends a table of the clips and a fixed-size footer, and gives the
 * file its real name. Read goes the other way, from the footer to the table to the samples. The
 * mutex guards the writer's bookkeeping, while the sample writes run outside it.
 */
#include "engine/audio/SoundCache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

constexpr char kMagic[8] = {'B', 'R', 'V', 'S', 'N', 'D', 'C', '1'};
constexpr uint64_t kPage = 4096;
constexpr size_t kFooterBytes = 8 + 8 + 8 + 8;  // magic, key, table offset, table size
// Bump when the layout or the meaning of the samples changes.
constexpr uint64_t kFormatVersion = 1;

// One FNV-1a pass that continues from h, so calls can be chained and their order affects the
// result.
uint64_t Fnv(uint64_t h, const void* data, size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Leaves exact multiples alone: 4096 stays 4096, 4097 becomes 8192.
uint64_t AlignUp(uint64_t v) { return (v + kPage - 1) / kPage * kPage; }

// A read-only mapping of part of a file, unmapped when the last clip using
// it goes.
struct Mapping {
    void* address = MAP_FAILED;
    size_t length = 0;
    ~Mapping() {
        if (address != MAP_FAILED) munmap(address, length);
    }
};

std::shared_ptr<Mapping> Map(int fd, uint64_t offset, size_t length) {
    auto m = std::make_shared<Mapping>();
    m->address = mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, off_t(offset));
    if (m->address == MAP_FAILED) return nullptr;
    m->length = length;
    return m;
}

// pwrite may write less than asked, so this loops until all is out. It takes its own offset and
// ignores the descriptor's position, which lets several Stores share one descriptor.
bool WriteAllAt(int fd, const void* data, size_t n, uint64_t offset) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t w = pwrite(fd, p, n, off_t(offset));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= size_t(w);
        offset += uint64_t(w);
    }
    return true;
}

// Appends the raw bytes in the machine's byte order without padding; Read must Take the same types
// in the same order.
template <typename T>
void Put(std::string& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof(T));
}

// Leaves p and v untouched when too few bytes remain. The copy is needed because p may be
// unaligned after a name of odd length.
template <typename T>
bool Take(const unsigned char*& p, const unsigned char* end, T& v) {
    if (size_t(end - p) < sizeof(T)) return false;
    std::memcpy(&v, p, sizeof(T));
    p += sizeof(T);
    return true;
}

}  // namespace

uint64_t SoundCache::Key(const std::string& recipeText, int sampleRate) {
    uint64_t h = 1469598103934665603ull;
    h = Fnv(h, &kFormatVersion, sizeof(kFormatVersion));
    h = Fnv(h, &sampleRate, sizeof(sampleRate));
    // The running program: any new build may synthesise differently.
    struct stat st {};
    if (stat("/proc/self/exe", &st) == 0) {
        int64_t id[3] = {int64_t(st.st_size), int64_t(st.st_mtim.tv_sec), int64_t(st.st_mtim.tv_nsec)};
        h = Fnv(h, id, sizeof(id));
    }
    return Fnv(h, recipeText.data(), recipeText.size());
}

// All or nothing: one bad entry discards the clips already collected and returns an empty map,
// with the reason in why.
std::map<std::string, AudioClipPtr> SoundCache::Read(const std::string& path, uint64_t key, int sampleRate,
                                                     std::string* why) {
    std::map<std::string, AudioClipPtr> clips;
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return std::map<std::string, AudioClipPtr>{};
    };
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(errno == ENOENT ? "no cache yet" : std::strerror(errno));
    struct stat st {};
    if (fstat(fd, &st) != 0 || uint64_t(st.st_size) < kFooterBytes) {
        close(fd);
        return fail("too short");
    }
    uint64_t size = uint64_t(st.st_size);
    std::shared_ptr<Mapping> map = Map(fd, 0, size_t(size));
    close(fd);  // the mapping stays valid
    if (!map) return fail("cannot be mapped");
    const unsigned char* base = static_cast<const unsigned char*>(map->address);

    const unsigned char* p = base + size - kFooterBytes;
    const unsigned char* end = base + size;
    char magic[8];
    std::memcpy(magic, p, 8);
    p += 8;
    uint64_t fileKey = 0, tableOffset = 0, tableSize = 0;
    // These results need no check: the size test above guarantees a whole footer, and three 8-byte
    // fields follow the magic.
    Take(p, end, fileKey);
    Take(p, end, tableOffset);
    Take(p, end, tableSize);
    if (std::memcmp(magic, kMagic, 8) != 0) return fail("not a sound cache");
    if (fileKey != key) return fail("made from other recipes or another build");
    // The first test keeps the subtraction from wrapping. The table must exactly fill the space up
    // to the footer: in a 10000-byte file with the table at 8192, its size must be 9968 - 8192 =
    // 1776.
    if (tableOffset > size - kFooterBytes || tableSize != size - kFooterBytes - tableOffset) return fail("broken table");

    p = base + tableOffset;
    end = base + tableOffset + tableSize;
    uint32_t count = 0;
    if (!Take(p, end, count)) return fail("broken table");
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t nameLength = 0;
        uint8_t channels = 0;
        int64_t frames = 0;
        uint64_t offset = 0;
        if (!Take(p, end, nameLength) || size_t(end - p) < nameLength) return fail("broken table");
        std::string role(reinterpret_cast<const char*>(p), nameLength);
        p += nameLength;
        if (!Take(p, end, channels) || !Take(p, end, frames) || !Take(p, end, offset)) return fail("broken table");
        // The order matters: frames is known positive before the cast, and offset is within
        // tableOffset before the subtraction. Dividing avoids an overflow that multiplying frames
        // could cause. Stereo samples at 4096 with the table at 8192 allow at most 4096 / 4 = 1024
        // frames.
        if ((channels != 1 && channels != 2) || frames <= 0 || offset % kPage != 0 || offset > tableOffset ||
            uint64_t(frames) > (tableOffset - offset) / (2u * channels))
            return fail("broken entry \"" + role + "\"");
        const int16_t* data = reinterpret_cast<const int16_t*>(base + offset);
        clips[role] = std::make_shared<AudioClip>(role, channels, sampleRate, data, frames, map);
    }
    if (p != end) return fail("broken table");
    return clips;
}

// tmpPath_ is built from path_, so path_ must be declared first in the class. A failed open is not
// reported here; Store then returns false and Finish gives an error.
SoundCache::SoundCache(std::string path, uint64_t key)
    : path_(std::move(path)), tmpPath_(path_ + "." + std::to_string(getpid()) + ".tmp"), key_(key) {
    // An unnamed file in the data folder: two players starting at once can
    // never truncate each other's file under its mappings, and a crash
    // leaves nothing behind. It gets a name only in Finish.
    std::string dir = path_.find('/') == std::string::npos ? "." : path_.substr(0, path_.rfind('/'));
    if (dir.empty()) dir = "/";
    fd_ = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        // File systems without unnamed files: a name of this process's own.
        named_ = true;
        fd_ = open(tmpPath_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    if (fd_ < 0) failed_ = true;
}

SoundCache::~SoundCache() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (fd_ >= 0) close(fd_);
    if (!finished_ && named_) unlink(tmpPath_.c_str());
}

bool SoundCache::Ok() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !failed_;
}

// The descriptor stays open until the writer goes, because another Store
// may still be writing through it; the unlinked file just disappears.
void SoundCache::Fail() {
    // Callers hold mutex_. One failure ends the whole cache, but clips already stored keep their
    // mappings.
    failed_ = true;
    if (named_) unlink(tmpPath_.c_str());
}

// On false, data and keeper are untouched and the caller must keep its own samples. Names are
// limited to 0xFFFF bytes because the table holds their length in 16 bits.
bool SoundCache::Store(const std::string& role, int channels, const int16_t* samples, int64_t frames,
                       const int16_t** data, std::shared_ptr<const void>* keeper) {
    if (!samples || frames <= 0 || (channels != 1 && channels != 2) || role.size() > 0xFFFF) return false;
    size_t bytes = size_t(frames) * size_t(channels) * sizeof(int16_t);
    uint64_t offset = 0;
    int fd = -1;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (failed_ || finished_) return false;
        // Reserves the range before writing, so no other Store gets it: 6000 bytes at 4096 move
        // end_ to 12288.
        offset = end_;
        end_ = AlignUp(offset + bytes);
        fd = fd_;
    }
    // Writes to separate places of one descriptor need no lock.
    bool ok = WriteAllAt(fd, samples, bytes, offset);
    std::shared_ptr<Mapping> map = ok ? Map(fd, offset, bytes) : nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    // Another Store may have failed during this write, in which case this clip is refused too.
    if (!map || failed_) {
        if (!failed_) Fail();
        return false;
    }
    // Recorded only after the write and the mapping succeeded, so the table names no half-written
    // clip.
    entries_.push_back({role, channels, frames, offset});
    *data = static_cast<const int16_t*>(map->address);
    *keeper = map;
    return true;
}

// Call it after the last Store, since later ones are refused. Calling it again after success just
// returns true.
bool SoundCache::Finish(std::string* error) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto fail = [&](const std::string& what) {
        if (error) *error = path_ + ": " + what;
        if (!failed_) Fail();
        return false;
    };
    if (failed_) return fail("an earlier write failed");
    if (finished_) return true;
    std::string table;
    Put(table, uint32_t(entries_.size()));
    for (const Entry& e : entries_) {
        Put(table, uint16_t(e.role.size()));
        table += e.role;
        Put(table, uint8_t(e.channels));
        Put(table, int64_t(e.frames));
        Put(table, uint64_t(e.offset));
    }
    uint64_t tableOffset = end_;
    std::string footer(kMagic, 8);
    Put(footer, key_);
    Put(footer, tableOffset);
    Put(footer, uint64_t(table.size()));
    if (!WriteAllAt(fd_, table.data(), table.size(), tableOffset) ||
        !WriteAllAt(fd_, footer.data(), footer.size(), tableOffset + table.size()))
        return fail(std::string("cannot write: ") + std::strerror(errno));
    // Flushed before the rename, so a crash cannot leave the real name on unwritten data.
    if (fsync(fd_) != 0) return fail(std::string("cannot flush: ") + std::strerror(errno));
    if (!named_) {
        // Name the unnamed file, then move it over the old cache in one step.
        unlink(tmpPath_.c_str());
        // linkat does not replace an existing name, hence the unlink before it and the later
        // rename.
        std::string self = "/proc/self/fd/" + std::to_string(fd_);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tmpPath_.c_str(), AT_SYMLINK_FOLLOW) != 0)
            return fail(std::string("cannot name: ") + std::strerror(errno));
        // From here on a failure must also remove the temporary name.
        named_ = true;
    }
    if (std::rename(tmpPath_.c_str(), path_.c_str()) != 0) return fail(std::string("cannot rename: ") + std::strerror(errno));
    close(fd_);
    // Keeps the destructor from closing a descriptor number that may be in use again.
    fd_ = -1;
    finished_ = true;
    return true;
}

}  // namespace engine
