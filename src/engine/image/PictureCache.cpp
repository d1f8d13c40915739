#include "engine/image/PictureCache.h"

#include "engine/base/Assert.h"
#include "engine/log/Log.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <unistd.h>

namespace fb {

namespace {

constexpr char Magic[4] = {'F', 'B', 'P', 'C'};
/// 2: the four-lane checksum.
constexpr uint32_t FileFormat = 2;

struct Header {
    char magic[4];
    uint32_t format;
    uint32_t imageVersion;
    uint32_t artVersion;
    uint32_t width;
    uint32_t height;
    uint64_t bytes;
    uint64_t checksum;
};
static_assert(sizeof(Header) == 40, "the cache header has no padding");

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
std::atomic<uint64_t> tempCounter{0};

/// A checksum of the pixels: four lanes of eight bytes side by side, so that the multiplications do not
/// wait on one another (a ten-megabyte pitch checks in about a millisecond), folded together at the end.
uint64_t checksum(const uint8_t* p, size_t n) {
    constexpr uint64_t M = 0x9E3779B97F4A7C15ull;
    uint64_t h[4] = {0x6A09E667F3BCC909ull ^ n, 0xBB67AE8584CAA73Bull, 0x3C6EF372FE94F82Bull,
                     0xA54FF53A5F1D36F1ull};
    size_t i = 0;
    for (; i + 32 <= n; i += 32)
        for (int k = 0; k < 4; ++k) {
            uint64_t w;
            std::memcpy(&w, p + i + 8 * k, 8);
            h[k] = (h[k] ^ w) * M;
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
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    return true;
}

void warnWrite(const std::string& what) {
    if (writeWarned.exchange(true)) return;
    Log::warn("PictureCache: " + what + "; pictures are drawn at every start");
}

/// Reads a cached picture; `out` is filled only when the file is sound and of these versions.
PictureCache::Outcome read(const std::string& path, uint32_t version, Image& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return PictureCache::Outcome::Drawn;
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return PictureCache::Outcome::Damaged;
    if (std::memcmp(h.magic, Magic, 4) != 0) return PictureCache::Outcome::Damaged;
    if (h.format != FileFormat || h.imageVersion != Image::DrawingVersion || h.artVersion != version)
        return PictureCache::Outcome::Stale;
    if (h.width > 16384 || h.height > 16384 || h.bytes != uint64_t{h.width} * h.height * 4)
        return PictureCache::Outcome::Damaged;
    Image img(static_cast<int>(h.width), static_cast<int>(h.height));
    if (!in.read(reinterpret_cast<char*>(img.data()), static_cast<std::streamsize>(h.bytes)))
        return PictureCache::Outcome::Damaged;
    // Anything after the pixels means the file is not what was written.
    if (in.peek() != std::char_traits<char>::eof()) return PictureCache::Outcome::Damaged;
    if (checksum(img.data(), img.byteSize()) != h.checksum) return PictureCache::Outcome::Damaged;
    out = std::move(img);
    return PictureCache::Outcome::Read;
}

void write(const std::string& dir, const std::string& path, uint32_t version, const Image& img) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        warnWrite("cannot make the folder \"" + dir + "\" (" + ec.message() + ")");
        return;
    }
    Header h{};
    std::memcpy(h.magic, Magic, 4);
    h.format = FileFormat;
    h.imageVersion = Image::DrawingVersion;
    h.artVersion = version;
    h.width = static_cast<uint32_t>(img.width());
    h.height = static_cast<uint32_t>(img.height());
    h.bytes = img.byteSize();
    h.checksum = checksum(img.data(), img.byteSize());
    // Under a name of this process's own, then renamed over the old file in one step.
    std::string temp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(tempCounter++);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(img.data()), static_cast<std::streamsize>(img.byteSize()));
        out.close();
        if (!out) {
            std::filesystem::remove(temp, ec);
            warnWrite("cannot write \"" + temp + "\"");
            return;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        warnWrite("cannot replace \"" + path + "\"");
    }
}

} // namespace

std::string PictureCache::folder() {
    {
        std::lock_guard<std::mutex> lock(folders().mutex);
        if (folders().cache) return *folders().cache;
    }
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

std::string PictureCache::fileFor(const std::string& name) {
    std::string dir = folder();
    return dir.empty() ? std::string() : dir + "/" + name + ".picture";
}

std::optional<Image> PictureCache::find(const std::string& name, uint32_t version) {
    FB_ASSERT(validName(name), "PictureCache names are file names of letters, digits, '-' and '_'");
    const std::string file = "/" + name + ".picture";
    Image img;
    const std::string dir = folder();
    const Outcome mine = dir.empty() ? Outcome::NoCache : read(dir + file, version, img);
    if (mine == Outcome::Read) {
        last = mine;
        return img;
    }
    if (const std::string shipped = shippedFolder(); !shipped.empty()) {
        const Outcome there = read(shipped + file, version, img);
        if (there == Outcome::Read) {
            // A stale or damaged copy in the cache would be read at every start only to be passed over.
            if (mine == Outcome::Stale || mine == Outcome::Damaged) {
                std::error_code ec;
                std::filesystem::remove(dir + file, ec);
            }
            last = Outcome::Shipped;
            return img;
        }
        if (there == Outcome::Damaged)
            Log::warn("PictureCache: the shipped \"" + shipped + file + "\" is damaged; it is passed over");
    }
    last = mine;
    if (mine == Outcome::Damaged)
        Log::warn("PictureCache: \"" + dir + file + "\" is damaged; it is drawn anew");
    return std::nullopt;
}

void PictureCache::store(const std::string& name, uint32_t version, const Image& picture) {
    FB_ASSERT(validName(name), "PictureCache names are file names of letters, digits, '-' and '_'");
    std::string dir = folder();
    if (dir.empty()) return;
    write(dir, dir + "/" + name + ".picture", version, picture);
}

Image PictureCache::get(const std::string& name, uint32_t version, const std::function<Image()>& draw) {
    if (std::optional<Image> cached = find(name, version)) return std::move(*cached);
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
