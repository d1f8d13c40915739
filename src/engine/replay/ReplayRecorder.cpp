#include "engine/replay/ReplayRecorder.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/log/Quote.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <tuple>
#include <unistd.h>

namespace fb {

namespace fs = std::filesystem;

namespace {

constexpr const char* Extension = ".fbreplay";
constexpr const char* PartExtension = ".part";
std::atomic<uint64_t> tempCounter{0};

/// The folder's lock (flock on "<folder>/.lock"), held while the object lives. A lock another process
/// holds for longer than LockWaitSeconds (a process stopped mid-write) is given up on with a log line:
/// the write goes on without it, numbering so that nothing is overwritten.
class FolderLock {
public:
    static constexpr double LockWaitSeconds = 2;
    explicit FolderLock(const fs::path& folder) {
        const std::string path = (folder / ".lock").string();
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            Log::warn("replays: cannot lock " + inQuotes(path) + " (" + std::strerror(errno) +
                      "); writing without it");
            return;
        }
        for (int waited = 0; ::flock(fd_, LOCK_EX | LOCK_NB) != 0; ++waited) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                Log::warn("replays: cannot lock " + inQuotes(path) + " (" + std::strerror(errno) +
                          "); writing without it");
                break;
            }
            if (waited * 0.01 >= LockWaitSeconds) {
                Log::warn("replays: " + inQuotes(path) +
                          " stays locked by another process; writing without it");
                break;
            }
            ::usleep(10000);
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_); // closing lets the lock go
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

/// Writes `text` as the new file `path`; "" when it went well, else why not (the system's words).
std::string writeWhole(const fs::path& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const std::string why = std::strerror(errno);
            ::close(fd);
            return why;
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) return std::strerror(errno);
    return {};
}

/// Moves `from` to `to` unless `to` exists: "" when moved, "taken" when `to` exists, else why not.
std::string renameAside(const fs::path& from, const fs::path& to) {
#ifndef __EMSCRIPTEN__
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    if (errno == EEXIST) return "taken";
    if (errno != EINVAL && errno != ENOSYS) return std::strerror(errno);
#endif
    // A file system that cannot refuse to replace (and the browser's, where one page writes): the lock keeps
    // the numbers apart.
    std::error_code ec;
    if (fs::exists(to, ec)) return "taken";
    fs::rename(from, to, ec);
    return ec ? ec.message() : std::string();
}
/// Room for a long match's events, reserved when it opens so that frames of play allocate nothing.
constexpr size_t ReservedEvents = 8192;

/// A scene name as a file name: letters, digits, '-' and '_' kept, anything else '_'.
std::string fileSafe(std::string_view name) {
    std::string out;
    for (char c : name)
        out.push_back((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                              c == '-' || c == '_'
                          ? c
                          : '_');
    // "Lane 1/2" becomes "Lane_1_2"; an empty name still gives a usable file name.
    return out.empty() ? "_" : out;
}

// FNV-1a over the raw bytes: xor first, then multiply, so the order of the data counts. Any change
// here changes every digest, and replays recorded earlier would then be refused at their start.
void mix(uint64_t& h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}

void digestTree(uint64_t& h, const GameObject& o) {
    // A dead object leaves out its whole subtree, not just itself.
    if (!o.alive()) return;
    const std::string path = o.path();
    mix(h, path.data(), path.size());
    const unsigned char active = o.activeInHierarchy() ? 1 : 0;
    mix(h, &active, 1);
    // Coordinates are mixed as bits, not compared with a tolerance, so the smallest drift in a
    // position, or 0.0 against -0.0, gives another digest.
    const Vec3 p = o.transform().position();
    mix(h, &p.x, sizeof p.x);
    mix(h, &p.y, sizeof p.y);
    mix(h, &p.z, sizeof p.z);
    for (const auto& ch : o.children())
        digestTree(h, *ch);
}

} // namespace

ReplayRecorder::ReplayRecorder(Engine& engine) : engine_(engine) {}

ReplayRecorder::~ReplayRecorder() {
    // A match still running is written here, so the engine's input, profile and device must still
    // exist when the recorder is destroyed.
    finish();
}

void ReplayRecorder::recordScenes(std::vector<std::string> names) {
    // Replaces the earlier list. It is consulted when a scene opens, so a recording already
    // running goes on.
    scenes_.clear();
    for (auto& n : names)
        scenes_.insert(std::move(n));
}

std::unique_ptr<Engine> ReplayRecorder::makeGuest() const {
    return makeGuest_ ? makeGuest_() : nullptr;
}

void ReplayRecorder::setFolder(fs::path folder) {
    folder_ = std::move(folder);
    if (folder_.empty()) return;
    // A write cut short by a kill leaves its temporary file; every write is made holding the lock, so
    // what is left once it is ours belongs to no one.
    std::error_code ec;
    if (!fs::is_directory(folder_, ec)) return;
    const FolderLock lock(folder_);
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(folder_, ec))
        if (entry.path().extension() == PartExtension) left.push_back(entry.path());
    for (const auto& p : left)
        fs::remove(p, ec);
}

uint32_t ReplayRecorder::frame() const {
    return recording_ ? static_cast<uint32_t>(engine_.time().frameCount() - base_) : 0;
}

uint64_t ReplayRecorder::sceneDigest(const Engine& engine) {
    // With no active scene the digest is this bare starting value.
    uint64_t h = 14695981039346656037ull;
    if (const Scene* s = engine.activeScene()) {
        mix(h, s->name().data(), s->name().size());
        for (const auto& r : s->roots())
            digestTree(h, *r);
    }
    return h;
}

void ReplayRecorder::sceneOpening(int buildIndex) {
    // Checked before finish(), so a held recording survives the scene being opened again for an
    // instant replay.
    if (held_) return;
    finish();
    if (buildIndex < 0) return;
    const std::string& name = engine_.sceneName(buildIndex);
    if (scenes_.count(name)) begin(name);
}

void ReplayRecorder::begin(const std::string& scene) {
    file_ = ReplayFile{};
    file_.scene = scene;
    file_.events.reserve(ReservedEvents);
    DeviceServices& dev = engine_.device();
    file_.seed = dev.random().lastSeed();
    file_.draws = dev.random().drawsSinceSeed();
    file_.time = engine_.time().state();
    file_.screenW = lastW_ = dev.screenWidth();
    file_.screenH = lastH_ = dev.screenHeight();
    file_.network = lastNetwork_ = dev.networkReachable();
    const DateTime now = dev.now();
    file_.clockSet = dev.clockIsSet();
    file_.clockMicros = now.utcMicros;
    file_.clockOffset = now.offsetMinutes;
    dev.onClockChange = [this] {
        const DateTime now = engine_.device().now();
        ReplayEvent e;
        e.kind = ReplayEvent::Kind::Clock;
        e.clockSet = engine_.device().clockIsSet();
        e.clockMicros = now.utcMicros;
        e.clockOffset = now.offsetMinutes;
        note(e);
    };
    file_.held = engine_.input().held();
    file_.pending.assign(engine_.input().pending().begin(), engine_.input().pending().end());
    pointerDown_ = file_.held.pointerHeld;
    for (const InputEvent& e : file_.pending)
        if (e.kind == InputEvent::Kind::PDown || e.kind == InputEvent::Kind::PUp)
            pointerDown_ = e.kind == InputEvent::Kind::PDown;
    hover_.reset();
    lastEvent_ = 0;
    startProfile_ = engine_.profile().all();
    readKeys_.clear();
    openShot_.reset();
    base_ = engine_.time().frameCount();
    recording_ = true;
    engine_.input().onFeed = [this](const InputEvent& e) {
        ReplayEvent r;
        r.kind = ReplayEvent::Kind::Input;
        r.input = e;
        note(std::move(r));
    };
    engine_.profile().onRead = [this](std::string_view key) {
        if (readKeys_.find(key) == readKeys_.end()) readKeys_.emplace(key);
    };
}

void ReplayRecorder::follow(const ReplayFile& file, uint64_t base) {
    // Closes and writes a recording of this engine's own before file_ is replaced. It also takes
    // the callbacks off, so following captures nothing.
    finish();
    file_ = ReplayFile{};
    file_.scene = file.scene;
    file_.shots = file.shots;
    base_ = base;
    recording_ = true;
    held_ = true;
    following_ = true;
}

void ReplayRecorder::sceneOpened() {
    // The digest has to wait until the scene is built, unlike the rest of the start state, which
    // begin() reads beforehand.
    if (recording_ && !held_) file_.startDigest = sceneDigest(engine_);
}

void ReplayRecorder::sceneUnloading() {
    if (held_) return;
    finish();
}

void ReplayRecorder::note(ReplayEvent e) {
    if (held_) return;
    e.frame = frame();
    if (e.kind == ReplayEvent::Kind::Input) {
        const InputEvent::Kind k = e.input.kind;
        if (k == InputEvent::Kind::PMove && !pointerDown_) {
            hover_ = std::move(e);
            return;
        }
        if (k == InputEvent::Kind::PDown || k == InputEvent::Kind::PUp)
            pointerDown_ = k == InputEvent::Kind::PDown;
    }
    push(e);
}

void ReplayRecorder::push(const ReplayEvent& e) {
    if (hover_) {
        file_.events.push_back(*hover_);
        hover_.reset();
    }
    file_.events.push_back(e);
    lastEvent_ = e.frame;
}

void ReplayRecorder::beginFrame() {
    if (!recording_ || held_) return;
    // Changes seen now were made before this frame began: they count for the frames run before it.
    DeviceServices& dev = engine_.device();
    const uint32_t before = frame() - 1;
    // A quiet stretch ends with the network noted as it stands (it changes nothing), so the file never
    // holds a stretch longer than a replay accepts.
    const bool quiet = before > lastEvent_ && before - lastEvent_ >= ReplayFile::MaxQuietFrames;
    if (bool net = dev.networkReachable(); net != lastNetwork_ || quiet) {
        lastNetwork_ = net;
        ReplayEvent e;
        e.kind = ReplayEvent::Kind::Network;
        e.network = net;
        e.frame = before;
        push(e);
    }
    if (dev.screenWidth() != lastW_ || dev.screenHeight() != lastH_) {
        lastW_ = dev.screenWidth();
        lastH_ = dev.screenHeight();
        ReplayEvent e;
        e.kind = ReplayEvent::Kind::Screen;
        e.screenW = lastW_;
        e.screenH = lastH_;
        e.frame = before;
        push(e);
    }
}

void ReplayRecorder::shotStarted(Engine& engine) {
    auto* r = engine.findSystem<ReplayRecorder>();
    if (!r || !r->recording_ || r->held_) return;
    // A release inside a frame starts from the state the frame began with.
    const uint32_t f = r->frame();
    // Inside the tenth frame frame() is 10, so the shot starts at 9; between frames the count is
    // taken as it is. A second start before the rest mark replaces the first.
    r->openShot_ = engine.inFrame() && f > 0 ? f - 1 : f;
}

void ReplayRecorder::shotAtRest(Engine& engine) {
    auto* r = engine.findSystem<ReplayRecorder>();
    // A rest mark with no shot open is ignored, so repeated marks add no further shots.
    if (!r || !r->recording_ || r->held_ || !r->openShot_) return;
    r->file_.shots.push_back({*r->openShot_, r->frame()});
    r->openShot_.reset();
}

std::optional<ReplayShot> ReplayRecorder::lastShot() const {
    if (!recording_) return std::nullopt;
    // Only shots at rest before this frame: the answer must not depend on whether the asker runs before
    // or after the shot's own mark within a frame, and an instant replay, which plays the match again
    // with every shot already known, must get the answers the match got.
    const uint32_t now = frame();
    for (auto it = file_.shots.rbegin(); it != file_.shots.rend(); ++it)
        if (it->rest < now) return *it;
    return std::nullopt;
}

ReplayFile ReplayRecorder::withKeys() const {
    ReplayFile f = file_;
    if (hover_) f.events.push_back(*hover_);
    f.endFrame = frame();
    for (const auto& name : readKeys_)
        if (auto it = startProfile_.find(name); it != startProfile_.end())
            f.keys.emplace_back(name, it->second);
    return f;
}

std::optional<ReplayFile> ReplayRecorder::current() const {
    if (!recording_) return std::nullopt;
    return withKeys();
}

void ReplayRecorder::finish() {
    if (!recording_) return;
    // A followed match belongs to its replay, so it is neither kept in last_ nor written.
    if (following_) {
        recording_ = held_ = following_ = false;
        return;
    }
    // Must come before recording_ is cleared: frame() returns 0 after that, and endFrame would be
    // lost.
    last_ = withKeys();
    recording_ = false;
    engine_.input().onFeed = nullptr;
    engine_.profile().onRead = nullptr;
    engine_.device().onClockChange = nullptr;
    // Stays empty unless write() gets the file into place.
    lastPath_.clear();
    file_ = ReplayFile{};
    startProfile_.clear();
    readKeys_.clear();
    if (!folder_.empty()) write(*last_);
}

void ReplayRecorder::write(const ReplayFile& f) {
    const fs::path target = folder_ / ("last-" + fileSafe(f.scene) + Extension);
    const std::string failed = "replays: cannot keep the match in " + inQuotes(target.string()) + ": ";
    if (f.endFrame > ReplayFile::MaxFrames) {
        Log::warn(failed + "it ran past a day of play, longer than a replay plays");
        return;
    }
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        Log::warn(failed + "the folder cannot be made (" + ec.message() + ")");
        return;
    }
    // Processes ending matches at once take turns: each moves the last one aside and writes its own.
    const FolderLock lock(folder_);
    // The last match of this scene before it keeps a name of its own, numbered after every file there;
    // a number taken meanwhile (by a process that could not wait for the lock) moves on to the next.
    if (fs::exists(target, ec)) {
        uint64_t serial = 0;
        for (const auto& entry : fs::directory_iterator(folder_, ec)) {
            const std::string n = entry.path().filename().string();
            const auto dash = n.rfind('-');
            if (dash == std::string::npos || entry.path().extension() != Extension) continue;
            serial = std::max<uint64_t>(serial, std::strtoull(n.c_str() + dash + 1, nullptr, 10));
        }
        std::string why;
        for (int tries = 0; tries < 100; ++tries) {
            const fs::path aside = folder_ / (fileSafe(f.scene) + "-" + std::to_string(++serial) + Extension);
            why = renameAside(target, aside);
            if (why != "taken") break;
        }
        if (!why.empty()) Log::warn(failed + "the one before it cannot be moved aside (" + why + ")");
    }
    // Under a name of this process's own, so that writers side by side never share a file.
    const fs::path temp = target.string() + "." + std::to_string(::getpid()) + "-" +
                          std::to_string(tempCounter++) + PartExtension;
    if (const std::string why = writeWhole(temp, f.write()); !why.empty()) {
        Log::warn(failed + why);
        fs::remove(temp, ec);
        return;
    }
    fs::rename(temp, target, ec);
    if (ec) {
        Log::warn(failed + ec.message());
        fs::remove(temp, ec);
        return;
    }
    lastPath_ = target.string();
    // Only the newest stay: oldest by modification time first; on a tie the numbered ones by their
    // number, and each scene's last one after them.
    struct Kept {
        fs::file_time_type time;
        bool last;
        uint64_t serial;
        fs::path path;
        bool operator<(const Kept& o) const {
            return std::tie(time, last, serial, path) < std::tie(o.time, o.last, o.serial, o.path);
        }
    };
    std::vector<Kept> files;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        if (!entry.is_regular_file(ec) || entry.path().extension() != Extension) continue;
        const std::string n = entry.path().stem().string();
        const auto dash = n.rfind('-');
        files.push_back({entry.last_write_time(ec), n.rfind("last-", 0) == 0,
                         dash == std::string::npos ? 0 : std::strtoull(n.c_str() + dash + 1, nullptr, 10),
                         entry.path()});
    }
    if (files.size() <= KeptReplays) return;
    std::sort(files.begin(), files.end());
    for (size_t i = 0; i + KeptReplays < files.size(); ++i)
        if (files[i].path != target) fs::remove(files[i].path, ec);
}

} // namespace fb
