#pragma once
#include "engine/analytics/DependencyStatus.h"
#include "engine/core/EngineSystem.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fb {
class Engine;
}

namespace fb::analytics {

/// The analytics layer of one engine (Engine::system<Analytics>(); it is the app's default analytics
/// instance). It answers a dependency check and, while collection is on, appends each logged event as
/// one JSON line to a file beside the stored profile ("analytics.jsonl" in the profile's folder):
///
///     {"seq":1,"time":"2026-12-22T10:00:00.0000000+00:00","event":"match_won","params":{}}
///
/// Collection starts off and is not stored: the app turns it on each run. Events logged while it is off
/// are dropped. An in-memory profile has no folder, so nothing is written unless setOutputPath() names
/// a file. A file that cannot be written is logged (once until a write works again) and its events are
/// lost. Events hold only what the app passes; no identifier in them is a secret.
///
/// Main thread only.
class Analytics : public EngineSystem {
public:
    explicit Analytics(Engine& engine);

    /// Delivers the answers of dependency checks.
    void beginFrame() override;

    /// Checks what analytics needs and fixes what it can (creates the events file's folder). The answer
    /// reaches `onAnswer` on the main thread at the next frame.
    void checkAndFixDependencies(std::function<void(DependencyStatus)> onAnswer);
    /// Forces the check's answer (tests); nothing: the real check.
    void overrideDependencyStatus(std::optional<DependencyStatus> status) { override_ = status; }

    void setAnalyticsCollectionEnabled(bool on) { collecting_ = on; }
    bool collectionEnabled() const { return collecting_; }

    /// Logs an event. Names are 1 to 40 letters, digits and underscores, starting with a letter;
    /// parameters are a JSON object. Throws std::invalid_argument for anything else (whether or not
    /// collection is on), so a caller learns of a bad name at once.
    void logEvent(std::string_view name, const nlohmann::json& parameters = nlohmann::json::object());
    static bool validEventName(std::string_view name);

    /// The events file ("" when there is none).
    const std::string& outputPath() const { return path_; }
    void setOutputPath(std::string path) { path_ = std::move(path); }
    /// "<folder of the profile>/analytics.jsonl", or "" for an in-memory profile.
    static std::string pathBesideProfile(const std::string& profilePath);
    /// Lines written since start.
    uint64_t eventsWritten() const { return written_; }

private:
    struct Pending {
        uint64_t frame; ///< asked during this frame; answered at a later one
        std::function<void(DependencyStatus)> fn;
    };
    /// The check itself: makes the events folder, then sees whether it can be written.
    DependencyStatus runCheck() const;

    Engine& engine_;
    std::string path_;
    bool collecting_ = false;
    std::optional<DependencyStatus> override_;
    std::vector<Pending> answers_;
    uint64_t seq_ = 0;
    uint64_t written_ = 0;
    bool writeFailing_ = false;
};

} // namespace fb::analytics
