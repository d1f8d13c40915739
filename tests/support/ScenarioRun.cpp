/*
 * Runs the game binary in a child shell and turns its standard output into JSON values that tests
 * can query. Both public runners make a temporary folder, build the arguments and hand over to one
 * shared helper, which waits for the child and collects its output, errors and exit status. The
 * query methods then scan the stored lines in order.
 */
#include "support/ScenarioRun.h"

#include "support/TempFolder.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace fbtest {

using nlohmann::json;

std::vector<json> ScenarioRun::gets(const std::string& what) const {
    std::vector<json> v;
    for (const auto& l : lines)
        if (l.contains("get") && l["get"] == what) v.push_back(l["value"]);
    return v;
}

std::vector<json> ScenarioRun::profiles() const {
    std::vector<json> v;
    for (const auto& l : lines)
        if (l.contains("profile")) v.push_back(l["profile"]);
    return v;
}

std::vector<json> ScenarioRun::scenes() const {
    std::vector<json> v;
    for (const auto& l : lines)
        if (l.contains("scene")) v.push_back(l["scene"]);
    return v;
}

// Each later dump overwrites the earlier one, so the last wins; with no dump the value stays null.
json ScenarioRun::scene() const {
    json s;
    for (const auto& l : lines)
        if (l.contains("scene")) s = l["scene"];
    return s;
}

// A null scene has no "objects" and gives null; if paths repeat, the first match is returned.
json ScenarioRun::objectIn(const json& scene, const std::string& path) {
    if (!scene.contains("objects")) return {};
    for (const auto& o : scene["objects"])
        if (o["path"] == path) return o;
    return {};
}

namespace {

ScenarioRun run(const std::string& arguments, const TempFolder& dir) {
    const std::string cmd = std::string("SDL_AUDIODRIVER=dummy '") + FB_BINARY + "' --headless " + arguments +
                            " 2>'" + dir.file("err.txt") + "'";
    ScenarioRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::string out;
    char buf[65536];
    // Reads to end of file before pclose, so a child with much output never blocks on a full pipe.
    while (size_t n = fread(buf, 1, sizeof buf, p))
        out.append(buf, n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Parsing without exceptions turns a non-JSON line into a discarded value, for which
    // contains() is false, so the queries skip it.
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) r.lines.push_back(json::parse(line, nullptr, false));
    // Read only after pclose, when the child has finished writing.
    std::ifstream e(dir / "err.txt");
    std::ostringstream err;
    err << e.rdbuf();
    r.err = err.str();
    return r;
}

} // namespace

ScenarioRun runScenario(const std::string& script, unsigned seed, ScenarioProfile profile) {
    TempFolder dir("fb-scenario");
    const std::string profilePath = profile == ScenarioProfile::InMemory ? ":memory:" : dir.file("p.db");
    return run("--profile '" + profilePath + "' --seed " + std::to_string(seed) + " --script '" +
                   FB_SOURCE_DIR + "/" + script + "'",
               dir);
}

ScenarioRun runGame(const std::string& arguments) {
    TempFolder dir("fb-game");
    return run(arguments, dir);
}

} // namespace fbtest
