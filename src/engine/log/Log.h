#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace fb {

/// The game's one debug log. The fixed texts the game writes ("FaulPlayerBallEnter", "GAME IS FINISHED.")
/// go through here. Every line is kept in memory so tests and the scenario driver can read what was
/// logged; it is also echoed to stderr at or above the chosen level and appended to a file once one is
/// opened (beside the profile). All calls are made from the main thread, except warn/error, which are
/// safe from any thread.
class Log {
public:
    enum class Level { Debug = 0, Info = 1, Warn = 2, Error = 3, Off = 4 };

    /// Game diagnostics: the fixed texts of the game (kept exactly as given).
    static void info(std::string_view line);
    static void debug(std::string_view line);
    /// Bad data or a failing device, handled with a default: says what went wrong and what was done.
    static void warn(std::string_view line);
    static void error(std::string_view line);

    /// While held, lines are dropped (kept nowhere, written nowhere): an instant replay plays the match
    /// again and what the match logs then was logged already. Holds nest; each hold(true) wants its
    /// hold(false).
    static void hold(bool on);
    static bool held();

    /// Lines at or above this level are echoed to stderr (default Warn; tests may set Off).
    static void setConsoleLevel(Level level);
    /// Opens (appends to) a log file, creating its folder; returns false, with a warning (kept, and on
    /// stderr at the default level), when it cannot. A file already open is closed first.
    static bool openFile(const std::string& path);
    static void closeFile();

    /// The lines logged since start (text only, without level prefixes), oldest first; a long session keeps
    /// only the newest 20000 to 40000 in memory.
    static std::vector<std::string> lines();
    /// Lines logged since the last call of takeNew() (the driver's {"dump": "log"}).
    static std::vector<std::string> takeNew();
    /// Whether a line equal to `line` was logged since the last clear().
    static bool contains(std::string_view line);
    /// Forgets all kept lines (tests call this between cases).
    static void clear();
};

} // namespace fb
