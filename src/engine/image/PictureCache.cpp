#include "engine/image/PictureCache.h"

#include "engine/base/Assert.h"
#include "engine/log/Log.h"
#include "engine/log/Quote.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fb {

namespace {

constexpr char Magic[4] = {'F', 'B', 'P', 'C'};
/// 2: the four-lane checksum. 3: the header names its picture.
constexpr uint32_t FileFormat = 3;

/// The head of a file, then the picture's name (`nameBytes` of them), then the raw RGBA rows.
struct Header {
    char magic[4];
    uint32_t format;
    uint32_t imageVersion;
    uint32_t artVersion;
    uint32_t width;
    uint32_t height;
    uint32_t nameBytes;
    uint32_t reserved;
    uint64_t bytes;
    uint64_t checksum;
};
static_assert(sizeof(Header) == 48, "the cache header has no padding");
/// Picture names are file names; one longer than a file name can be is no picture's.
constexpr uint32_t MaxNameBytes = 255;

/// The folders set in code (the bake's cache folder, the shipped folder), read from any thread.
struct Folders {
    std::mutex mutex;
    std::optional<std::string> cache;
    std::string shipped;
};
Folders& folders() {
    static Folders f;
    return f;
}

thread_local PictureCache::Outcome last = PictureCache::Outcome::NoCache;
std::atomic<bool> writeWarned{false};
// Tells apart the temporary files of threads in one process; the process id in the name does so
// between processes.
std::atomic<uint64_t> tempCounter{0};

/// A checksum of the pixels: four lanes of eight bytes side by side, so that the multiplications do not
/// wait on one another (a ten-megabyte pitch checks in about a millisecond), folded together at the end.
uint64_t checksum(const uint8_t* p, size_t n) {
    constexpr uint64_t M = 0x9E3779B97F4A7C15ull;
    uint64_t h[4] = {0x6A09E667F3BCC909ull ^ n, 0xBB67AE8584CAA73Bull, 0x3C6EF372FE94F82Bull,
                     0xA54FF53A5F1D36F1ull};
    size_t i = 0;
    // Whole 32-byte blocks only: with n = 100 this stops at i = 96 and the last loop takes the 4
    // bytes left.
    for (; i + 32 <= n; i += 32)
        for (int k = 0; k < 4; ++k) {
            uint64_t w;
            std::memcpy(&w, p + i + 8 * k, 8);
            h[k] = (h[k] ^ w) * M;
            // Multiplication carries changes only towards higher bits; the shift brings them back
            // down.
            h[k] ^= h[k] >> 29;
        }
    uint64_t r = h[0];
    for (int k = 1; k < 4; ++k)
        r = (r ^ h[k]) * M;
    for (; i < n; ++i)
        r = (r ^ p[i]) * 0x100000001B3ull;
    return r ^ (r >> 32);
}

bool validName(const std::string& name) {
    if (name.empty()) return false;
    // Neither '/' nor '.' passes, so a name cannot lead out of the folder. The cast is needed
    // because isalnum is undefined for negative values other than EOF.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    return true;
}

void warnWrite(const std::string& what) {
    if (writeWarned.exchange(true)) return;
    Log::warn("PictureCache: " + what + "; pictures are drawn at every start");
}

/// Reads exactly `n` bytes; false at the end of the file or on a failure.
bool readAll(int fd, void* to, size_t n) {
    auto* p = static_cast<char*>(to);
    while (n > 0) {
        const ssize_t got = ::read(fd, p, n);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

/// Writes all `n` bytes; false, with errno set, when the device refuses.
bool writeAll(int fd, const void* from, size_t n) {
    const auto* p = static_cast<const char*>(from);
    while (n > 0) {
        const ssize_t put = ::write(fd, p, n);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return false;
        p += put;
        n -= static_cast<size_t>(put);
    }
    return true;
}

/// What reading a file found, and for a file that is not simply missing, stale or sound, why it is
/// passed over (for the log line).
struct Found {
    PictureCache::Outcome outcome;
    std::string why;
};

/// Reads the cached picture `name`; `out` is filled only when the file is sound, of these versions and
/// of that picture. Nothing is allocated for the pixels before the file's size says they are there.
Found read(const std::string& path, const std::string& name, uint32_t version, Image& out) {
    using O = PictureCache::Outcome;
    // Without waiting: a FIFO in the file's place would block the frame until a writer came.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return {errno == ENOENT ? O::Drawn : O::Damaged, ""};
    struct Close {
        int fd;
        ~Close() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return {O::Damaged, ""};
    if (!S_ISREG(st.st_mode)) return {O::Damaged, "is not a regular file"};
    Header h{};
    if (!readAll(fd, &h, 8) || std::memcmp(h.magic, Magic, 4) != 0) return {O::Damaged, ""};
    if (h.format != FileFormat) return {O::Stale, h.format < FileFormat ? "is of an older format" : ""};
    if (!readAll(fd, reinterpret_cast<char*>(&h) + 8, sizeof h - 8)) return {O::Damaged, ""};
    if (h.imageVersion != Image::DrawingVersion || h.artVersion != version) return {O::Stale, ""};
    if (h.width > 16384 || h.height > 16384 || h.bytes != uint64_t{h.width} * h.height * 4 ||
        h.nameBytes > MaxNameBytes || static_cast<uint64_t>(st.st_size) != sizeof h + h.nameBytes + h.bytes)
        return {O::Damaged, ""};
    std::string held(h.nameBytes, '\0');
    if (!readAll(fd, held.data(), held.size())) return {O::Damaged, ""};
    // A sound picture under another one's name would be shown in its place at every start.
    if (held != name) return {O::Damaged, "holds the picture " + inQuotes(held)};
    Image img(static_cast<int>(h.width), static_cast<int>(h.height));
    if (!readAll(fd, img.data(), img.byteSize())) return {O::Damaged, ""};
    if (checksum(img.data(), img.byteSize()) != h.checksum) return {O::Damaged, ""};
    out = std::move(img);
    return {O::Read, ""};
}

/// Removes, once a process for each folder, the temporary files of writers that are gone (killed mid-
/// write): "<name>.picture.tmp<pid>-<n>" of a process that no longer runs.
void sweepLeftovers(const std::string& dir) {
    static std::mutex mutex;
    static std::set<std::string> swept;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!swept.insert(dir).second) return;
    }
    std::error_code ec;
    std::vector<std::filesystem::path> gone;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        const size_t at = n.rfind(".picture.tmp");
        if (at == std::string::npos) continue;
        const long pid = std::strtol(n.c_str() + at + 12, nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) gone.push_back(it->path());
    }
    for (const auto& p : gone)
        std::filesystem::remove(p, ec);
}

void write(const std::string& dir, const std::string& path, const std::string& name, uint32_t version,
           const Image& img) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        warnWrite("cannot make the folder " + inQuotes(dir) + " (" + ec.message() + ")");
        return;
    }
    sweepLeftovers(dir);
    Header h{};
    std::memcpy(h.magic, Magic, 4);
    h.format = FileFormat;
    h.imageVersion = Image::DrawingVersion;
    h.artVersion = version;
    h.width = static_cast<uint32_t>(img.width());
    h.height = static_cast<uint32_t>(img.height());
    h.nameBytes = static_cast<uint32_t>(name.size());
    h.bytes = img.byteSize();
    h.checksum = checksum(img.data(), img.byteSize());
    // Under a name of this process's own, then renamed over the old file in one step.
    const std::string temp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(tempCounter++);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        warnWrite("cannot write " + inQuotes(temp) + " (" + std::strerror(errno) + ")");
        return;
    }
    const bool written = writeAll(fd, &h, sizeof h) && writeAll(fd, name.data(), name.size()) &&
                         writeAll(fd, img.data(), img.byteSize());
    const int writeErrno = errno;
    if (::close(fd) != 0 || !written) {
        const std::string why = std::strerror(written ? errno : writeErrno);
        std::filesystem::remove(temp, ec);
        warnWrite("cannot write " + inQuotes(temp) + " (" + why + ")");
        return;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        const std::string why = ec.message();
        std::filesystem::remove(temp, ec);
        warnWrite("cannot replace " + inQuotes(path) + " (" + why + ")");
    }
}

} // namespace

std::string PictureCache::folder() {
    {
        std::lock_guard<std::mutex> lock(folders().mutex);
        if (folders().cache) return *folders().cache;
    }
    // An empty variable counts as unset. These paths get a subfolder of their own, while a folder
    // set in code is used as it is.
    if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x) return std::string(x) + "/flickboard";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.cache/flickboard";
    return {};
}

void PictureCache::setFolder(const std::string& dir) {
    std::lock_guard<std::mutex> lock(folders().mutex);
    if (dir.empty())
        folders().cache.reset();
    else
        folders().cache = dir;
}

void PictureCache::setShippedFolder(const std::string& dir) {
    std::lock_guard<std::mutex> lock(folders().mutex);
    folders().shipped = dir;
}

std::string PictureCache::shippedFolder() {
    std::lock_guard<std::mutex> lock(folders().mutex);
    return folders().shipped;
}

// Names the cache folder's file even when find() would serve the shipped copy; empty when there is
// no cache folder.
std::string PictureCache::fileFor(const std::string& name) {
    std::string dir = folder();
    return dir.empty() ? std::string() : dir + "/" + name + ".picture";
}

std::optional<Image> PictureCache::find(const std::string& name, uint32_t version) {
    FB_ASSERT(validName(name), "PictureCache names are file names of letters, digits, '-' and '_'");
    const std::string file = "/" + name + ".picture";
    Image img;
    const std::string dir = folder();
    const Found mine = dir.empty() ? Found{Outcome::NoCache, ""} : read(dir + file, name, version, img);
    if (mine.outcome == Outcome::Read) {
        last = mine.outcome;
        return img;
    }
    if (const std::string shipped = shippedFolder(); !shipped.empty()) {
        const Found there = read(shipped + file, name, version, img);
        if (there.outcome == Outcome::Read) {
            // A stale or damaged copy in the cache would be read at every start only to be passed over.
            if (mine.outcome == Outcome::Stale || mine.outcome == Outcome::Damaged) {
                std::error_code ec;
                std::filesystem::remove(dir + file, ec);
            }
            last = Outcome::Shipped;
            return img;
        }
        if (there.outcome == Outcome::Damaged)
            Log::warn("PictureCache: the shipped " + inQuotes(shipped + file) + " " +
                      (there.why.empty() ? "is damaged" : there.why) + "; it is passed over");
    }
    last = mine.outcome;
    if (mine.outcome == Outcome::Damaged || !mine.why.empty())
        Log::warn("PictureCache: " + inQuotes(dir + file) + " " +
                  (mine.why.empty() ? "is damaged" : mine.why) + "; it is drawn anew");
    return std::nullopt;
}

void PictureCache::store(const std::string& name, uint32_t version, const Image& picture) {
    FB_ASSERT(validName(name), "PictureCache names are file names of letters, digits, '-' and '_'");
    std::string dir = folder();
    if (dir.empty()) return;
    write(dir, dir + "/" + name + ".picture", name, version, picture);
}

Image PictureCache::get(const std::string& name, uint32_t version, const std::function<Image()>& draw) {
    if (std::optional<Image> cached = find(name, version)) return std::move(*cached);
    // Kept aside because draw() may itself look up pictures on this thread and overwrite it.
    Outcome got = last;
    Image img = draw();
    if (got != Outcome::NoCache) store(name, version, img);
    last = got;
    return img;
}

PictureCache::Outcome PictureCache::lastOutcome() {
    return last;
}

} // namespace fb
