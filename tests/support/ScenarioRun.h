#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace fbtest {

/// What one run of the real game binary (FB_BINARY, headless) printed for a scenario script.
struct ScenarioRun {
    int status = -1;                   ///< exit status; -1 when the binary could not run or was killed
    std::vector<nlohmann::json> lines; ///< one value per line on standard output (discarded when not JSON)
    std::string err;                   ///< everything on standard error

    /// Values of the "get" lines for `what`, in order.
    std::vector<nlohmann::json> gets(const std::string& what) const;
    /// Every profile dump, in order.
    std::vector<nlohmann::json> profiles() const;
    /// Every scene dump, in order.
    std::vector<nlohmann::json> scenes() const;
    /// The last scene dump (null when there is none).
    nlohmann::json scene() const;
    /// The object at `path` in the last scene dump (null when absent).
    nlohmann::json object(const std::string& path) const { return objectIn(scene(), path); }
    /// The object at `path` in a scene dump (null when absent).
    static nlohmann::json objectIn(const nlohmann::json& scene, const std::string& path);
};

/// Where the run keeps its profile.
enum class ScenarioProfile {
    InMemory,  ///< `--profile :memory:`
    FreshFile, ///< a new file in a folder of the run's own, with the log beside it
};

/// Runs the game binary headless on the script at `script` (relative to the source tree) with `seed`,
/// and waits for it. Each run has a temporary folder of its own for its standard error (and its profile
/// file), so runs side by side never share a file.
ScenarioRun runScenario(const std::string& script, unsigned seed,
                        ScenarioProfile profile = ScenarioProfile::InMemory);

/// Runs the game binary headless with `arguments` after --headless (paths quoted by the caller, e.g.
/// "--replay '/tmp/x.fbreplay'"), and waits for it.
ScenarioRun runGame(const std::string& arguments);

} // namespace fbtest
