#pragma once
#include "engine/core/Time.h"
#include "engine/input/Input.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fb {

/// One thing that drove a match, on the frame it arrived: an input event, or a change of the network,
/// the device clock or the screen size. `frame` counts the frames run since the scene opened: an event
/// with frame N was fed after N frames had run, and is applied by frame N + 1.
struct ReplayEvent {
    enum class Kind : uint8_t { Input, Network, Clock, Screen };
    uint32_t frame = 0;
    Kind kind = Kind::Input;
    InputEvent input{};           ///< Kind::Input
    bool network = false;         ///< Kind::Network: reachable or not
    int64_t clockMicros = 0;      ///< Kind::Clock: the moment the clock now shows, UTC
    int clockOffset = 0;          ///< Kind::Clock: the local zone's offset, minutes east of UTC
    bool clockSet = true;         ///< Kind::Clock: false once the clock went back to the system clock
    int screenW = 0, screenH = 0; ///< Kind::Screen
};

/// A shot of the match: from the frame the player (or the computer) let go to the frame all was at rest.
struct ReplayShot {
    uint32_t start = 0, rest = 0;
};

/// A recorded match: what it started from (scene, random state, clock, time, screen, network, what was
/// held down, the stored keys it read) and what drove it (ReplayEvent), up to `endFrame`.
///
/// The text form, one item a line, starts with "fbreplay <Version>"; numbers are written so they read
/// back bit for bit (floats and doubles in their shortest exact form); names and texts are one token
/// each, with bytes outside printable ASCII, spaces and '%' written as %XX.
struct ReplayFile {
    static constexpr int Version = 1;
    /// The most frames (an hour of play) from the start to the first event, between two events and from
    /// the last one to the end. The recorder notes the network as it stands after each such quiet
    /// stretch, so a match left standing still stays within it; a file past it is refused, as a replay
    /// would spin through it.
    static constexpr uint32_t MaxQuietFrames = 60 * 60 * 60;

    /// What the reader takes, beyond which no match of this game can have gone; a file past any of them
    /// is refused, since playing it would hang (or ask for gigabytes) instead of showing a match.
    /// The most frames a replay runs: a day of play, the longest the scenario driver runs one step.
    static constexpr uint32_t MaxFrames = 24 * 60 * 60 * 60;
    /// Random draws made since the seed: a replay discards them one by one (about five seconds for the
    /// most). The game draws a few a second.
    static constexpr uint64_t MaxDraws = uint64_t{1} << 30;
    /// Frames and fixed steps the engine had run, and seconds of its clocks (about three centuries).
    static constexpr uint64_t MaxEngineFrames = uint64_t{1} << 48;
    static constexpr double MaxSeconds = 1e10;
    /// The time scale: the game sets 0 (paused) and 1; each unit costs about one physics step a frame.
    static constexpr double MaxTimeScale = 100;
    /// Pointer positions, in screen pixels, lie within this of the origin (as the scenario driver's).
    static constexpr float MaxCoordinate = 1e6f;
    /// A local zone lies less than a day from UTC.
    static constexpr int MaxOffsetMinutes = 24 * 60 - 1;
    /// The largest file read: a long match is a few tens of kilobytes.
    static constexpr size_t MaxBytes = 1 << 20;

    std::string scene;
    uint32_t seed = 0;
    uint64_t draws = 0;
    Time::State time{};
    int screenW = 1080, screenH = 1920;
    bool network = false;
    bool clockSet = false;
    int64_t clockMicros = 0;
    int clockOffset = 0;
    Input::Held held{};
    std::vector<InputEvent> pending; ///< events queued but not yet applied when the scene opened
    using Value = std::variant<int32_t, std::string>;
    std::vector<std::pair<std::string, Value>> keys; ///< stored keys read, as they were at the start
    /// A digest of the scene right after it opened; a replay whose start differs is refused.
    uint64_t startDigest = 0;
    std::vector<ReplayEvent> events;
    std::vector<ReplayShot> shots;
    uint32_t endFrame = 0;

    std::string write() const;
    /// Reads the text form. Anything else (another version, a damaged line, a number that is not finite
    /// or outside the ranges above, a quiet stretch past MaxQuietFrames, an end past MaxFrames) gives
    /// nothing, with `error` set to one line that says what is wrong ("line 7: ..."; what it quotes of
    /// the file is cut short and free of control bytes); never throws.
    static std::optional<ReplayFile> parse(std::string_view text, std::string& error);
    /// Reads and parses the file at `path`. It must be a regular file of at most MaxBytes: a folder, a
    /// FIFO or a device is refused without reading (the file is opened without waiting for a writer).
    /// `error` is one line that says what is wrong, without the path.
    static std::optional<ReplayFile> load(const std::string& path, std::string& error);
};

} // namespace fb
