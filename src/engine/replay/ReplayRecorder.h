#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/replay/ReplayFile.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fb {

class Engine;

/// Records every match: while a scene named in recordScenes() is open, it keeps what the match started
/// from and every event that drove it (see ReplayFile), and when the scene closes (or the engine ends)
/// it writes the recording to "<folder>/last-<scene>.fbreplay". The one before it of that scene is kept
/// under "<scene>-<serial>.fbreplay"; only the KeptReplays newest files of the folder stay.
///
/// It listens to Input (every event fed), the profile (every key read: the file holds those keys as they
/// were when the scene opened) and, once a frame, the network answer, the screen size and the clock.
/// Games mark their shots with shotStarted() and shotAtRest(); the instant replay plays the last one.
///
/// Pointer moves with no button held (a mouse hovering) drive nothing a match keeps: only the last one
/// before each other event (and before the end) is kept, so the pointer stands where it stood whenever
/// anything happens. After each quiet stretch of ReplayFile::MaxQuietFrames the network is noted as it
/// stands, so a match left standing still stays a file that plays.
///
/// Recording costs no allocation per frame (events go into room reserved when the match opens; text
/// typed is the exception). A folder that cannot be written costs one log line; the match plays on.
class ReplayRecorder : public EngineSystem {
public:
    explicit ReplayRecorder(Engine& engine);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    static constexpr size_t KeptReplays = 20;

    /// The scenes whose matches are recorded, by name.
    void recordScenes(std::vector<std::string> names);
    /// Where finished recordings are written; empty (the default) keeps the last one in memory only.
    void setFolder(std::filesystem::path folder);
    const std::filesystem::path& folder() const { return folder_; }
    /// How to make an engine to replay in, beside this one: the game's build list and settings, a
    /// throw-away profile, no window (the instant replay and the driver's {"replay"} play there, so
    /// nothing of this engine is touched). Set by the game; without it there are no replays in-process.
    using GuestFactory = std::function<std::unique_ptr<Engine>()>;
    void setGuestFactory(GuestFactory make) { makeGuest_ = std::move(make); }
    /// A new guest engine, or nullptr when no factory is set.
    std::unique_ptr<Engine> makeGuest() const;

    /// While held, the recorder lets the running recording stand as it is: scene changes, events and
    /// shot marks are not taken (an instant replay plays the match again in this engine meanwhile).
    void hold(bool held) { held_ = held; }
    bool held() const { return held_; }

    /// Makes this recorder stand for a match being replayed from `file` (the scene opened `base` frames
    /// into the engine's life): it holds, records nothing, and answers frame() and lastShot() as the
    /// recorded match's did, so what the match shows by them shows the same.
    void follow(const ReplayFile& file, uint64_t base);

    bool recording() const { return recording_; }
    /// The running recording as it would be written now (its end is the frames run so far).
    std::optional<ReplayFile> current() const;
    /// The last finished recording, and the file it went to ("" when none was written).
    const std::optional<ReplayFile>& lastFinished() const { return last_; }
    const std::string& lastPath() const { return lastPath_; }
    /// The last shot of the running recording that came to rest before this frame, if any. It answers the
    /// same while an instant replay plays the match again (the recorder holds the shots it had).
    std::optional<ReplayShot> lastShot() const;
    /// Frames run since the recorded scene opened.
    uint32_t frame() const;

    /// A game's shot leaves the player's hand (or the computer's) / everything has come to rest. Safe to
    /// call in any engine: without a recorder, or outside a recorded match, nothing happens.
    static void shotStarted(Engine& engine);
    static void shotAtRest(Engine& engine);

    /// A digest of the active scene (each object's path, activity and position, bit for bit): a replay
    /// compares the start it opens with the recorded one.
    static uint64_t sceneDigest(const Engine& engine);

    int order() const override { return -1000; }
    void beginFrame() override;
    void sceneUnloading() override;
    void sceneOpening(int buildIndex) override;
    void sceneOpened() override;

private:
    void begin(const std::string& scene);
    void finish();
    void write(const ReplayFile& f);
    void note(ReplayEvent e);
    /// Adds an event at the end of the recording, after the hover move that waited before it.
    void push(const ReplayEvent& e);
    ReplayFile withKeys() const;

    Engine& engine_;
    std::set<std::string, std::less<>> scenes_;
    std::filesystem::path folder_;
    bool held_ = false;
    bool following_ = false; ///< standing for a replayed match (follow)
    bool recording_ = false;
    ReplayFile file_;
    std::map<std::string, ReplayFile::Value> startProfile_;
    std::set<std::string, std::less<>> readKeys_;
    uint64_t base_ = 0;
    bool lastNetwork_ = false;
    int lastW_ = 0, lastH_ = 0;
    std::optional<uint32_t> openShot_;
    bool pointerDown_ = false;         ///< a button is held, as the events fed so far leave it
    std::optional<ReplayEvent> hover_; ///< the last hover move not yet kept
    uint32_t lastEvent_ = 0;           ///< the frame of the last event kept
    std::optional<ReplayFile> last_;
    std::string lastPath_;
    GuestFactory makeGuest_;
};

} // namespace fb
