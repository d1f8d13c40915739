#include "engine/replay/ReplayRecorder.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>
#include <tuple>

namespace fb {

namespace fs = std::filesystem;

namespace {

constexpr const char* Extension = ".fbreplay";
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
    return out.empty() ? "_" : out;
}

void mix(uint64_t& h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}

void digestTree(uint64_t& h, const GameObject& o) {
    if (!o.alive()) return;
    const std::string path = o.path();
    mix(h, path.data(), path.size());
    const unsigned char active = o.activeInHierarchy() ? 1 : 0;
    mix(h, &active, 1);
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
    finish();
}

void ReplayRecorder::recordScenes(std::vector<std::string> names) {
    scenes_.clear();
    for (auto& n : names)
        scenes_.insert(std::move(n));
}

std::unique_ptr<Engine> ReplayRecorder::makeGuest() const {
    return makeGuest_ ? makeGuest_() : nullptr;
}

void ReplayRecorder::setFolder(fs::path folder) {
    folder_ = std::move(folder);
}

uint32_t ReplayRecorder::frame() const {
    return recording_ ? static_cast<uint32_t>(engine_.time().frameCount() - base_) : 0;
}

uint64_t ReplayRecorder::sceneDigest(const Engine& engine) {
    uint64_t h = 14695981039346656037ull;
    if (const Scene* s = engine.activeScene()) {
        mix(h, s->name().data(), s->name().size());
        for (const auto& r : s->roots())
            digestTree(h, *r);
    }
    return h;
}

void ReplayRecorder::sceneOpening(int buildIndex) {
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
    r->openShot_ = engine.inFrame() && f > 0 ? f - 1 : f;
}

void ReplayRecorder::shotAtRest(Engine& engine) {
    auto* r = engine.findSystem<ReplayRecorder>();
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
    if (following_) {
        recording_ = held_ = following_ = false;
        return;
    }
    last_ = withKeys();
    recording_ = false;
    engine_.input().onFeed = nullptr;
    engine_.profile().onRead = nullptr;
    engine_.device().onClockChange = nullptr;
    lastPath_.clear();
    file_ = ReplayFile{};
    startProfile_.clear();
    readKeys_.clear();
    if (!folder_.empty()) write(*last_);
}

void ReplayRecorder::write(const ReplayFile& f) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const fs::path target = folder_ / ("last-" + fileSafe(f.scene) + Extension);
    const std::string failed = "replays: cannot keep the match in " + target.string() + ": ";
    // The last match of this scene before it keeps a name of its own, numbered after every file there.
    if (fs::exists(target, ec)) {
        uint64_t serial = 0;
        for (const auto& entry : fs::directory_iterator(folder_, ec)) {
            const std::string n = entry.path().filename().string();
            const auto dash = n.rfind('-');
            if (dash == std::string::npos || entry.path().extension() != Extension) continue;
            serial = std::max<uint64_t>(serial, std::strtoull(n.c_str() + dash + 1, nullptr, 10));
        }
        fs::rename(target, folder_ / (fileSafe(f.scene) + "-" + std::to_string(serial + 1) + Extension), ec);
        if (ec) Log::warn(failed + "the one before it cannot be moved aside (" + ec.message() + ")");
    }
    const fs::path temp = target.string() + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << f.write();
        out.close();
        if (!out) {
            Log::warn(failed + "writing failed");
            fs::remove(temp, ec);
            return;
        }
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
