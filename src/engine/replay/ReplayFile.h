#pragma once
#include "engine/core/Time.h"
#include "engine/input/Input.h"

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
    /// Reads the text form. Anything else (another version, a damaged line, a number that is not finite,
    /// a quiet stretch past MaxQuietFrames) gives nothing, with `error` set to one line that says what is
    /// wrong ("line 7: ..."); never throws.
    static std::optional<ReplayFile> parse(std::string_view text, std::string& error);
};

} // namespace fb
