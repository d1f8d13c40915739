/*
 * Answers dependency checks a frame later and appends events to a file of JSON lines. A check is
 * queued with its frame number and answered from beginFrame(); an event is validated, numbered and
 * written at once. Both depend on path_, and an empty path means there is nothing to check or
 * write.
 */
#include "engine/analytics/Analytics.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace fb::analytics {

namespace fs = std::filesystem;

Analytics::Analytics(Engine& engine) : engine_(engine), path_(pathBesideProfile(engine.profile().path())) {}

std::string Analytics::pathBesideProfile(const std::string& profilePath) {
    // "saves/player.db" gives "saves/analytics.jsonl", and a bare "player.db" gives
    // "analytics.jsonl" in the current folder.
    if (profilePath.empty() || profilePath == ":memory:") return {};
    fs::path folder = fs::path(profilePath).parent_path();
    return (folder / "analytics.jsonl").string();
}

void Analytics::beginFrame() {
    if (answers_.empty()) return;
    uint64_t now = engine_.time().frameCount();
    std::vector<Pending> due, later;
    for (auto& p : answers_)
        (p.frame < now ? due : later).push_back(std::move(p));
    // The remaining requests are stored back before any callback runs, so a callback can ask for
    // another check without disturbing this loop. That new request carries the current frame
    // number and waits for a later frame.
    answers_ = std::move(later);
    if (due.empty()) return;
    // One check serves all requests due in this frame.
    DependencyStatus status = runCheck();
    for (auto& p : due)
        if (p.fn) p.fn(status);
}

void Analytics::checkAndFixDependencies(std::function<void(DependencyStatus)> onAnswer) {
    answers_.push_back({engine_.time().frameCount(), std::move(onAnswer)});
}

DependencyStatus Analytics::runCheck() const {
    if (override_) return *override_;
    if (path_.empty()) return DependencyStatus::Available;
    fs::path folder = fs::path(path_).parent_path();
    // A bare file name has no parent path, and an empty path cannot be created or tested, so the
    // current folder stands in.
    if (folder.empty()) folder = ".";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) return DependencyStatus::UnavailableMissing;
    return ::access(folder.c_str(), W_OK) == 0 ? DependencyStatus::Available
                                               : DependencyStatus::UnavailablePermission;
}

bool Analytics::validEventName(std::string_view name) {
    if (name.empty() || name.size() > 40) return false;
    // The cast matters: std::isalpha is undefined for negative char values.
    if (!std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_') return false;
    return true;
}

void Analytics::logEvent(std::string_view name, const nlohmann::json& parameters) {
    if (!validEventName(name))
        throw std::invalid_argument("analytics: event name '" + std::string(name) +
                                    "' is not 1 to 40 letters, digits or underscores starting with a letter");
    if (!parameters.is_object())
        throw std::invalid_argument("analytics: event parameters must be a JSON object");
    if (!collecting_ || path_.empty()) return;

    // The number is taken before the write, so an event that fails to be written still uses one
    // up. Dropped events return earlier and use none.
    nlohmann::json line = {{"seq", ++seq_},
                           {"time", engine_.device().utcNow().toRoundTrip()},
                           {"event", std::string(name)},
                           {"params", parameters}};
    // The file is opened anew for each event, so a path set with setOutputPath() applies from the
    // next one. dump() escapes line breaks inside strings, which keeps each event on one line.
    std::ofstream out(path_, std::ios::app);
    if (out) out << line.dump() << '\n';
    if (!out) {
        if (!writeFailing_) Log::warn("analytics: cannot write events to " + path_ + "; events are not kept");
        writeFailing_ = true;
        return;
    }
    writeFailing_ = false;
    ++written_;
}

} // namespace fb::analytics
