#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>

namespace fb {

class Engine;
class Component;
class GameObject;
struct Vec2;

/// Runs a scenario script against an engine in simulated time (60 frames a second, as fast as the machine
/// allows). A script is a JSON array of steps, each an object with one command (and that command's own
/// fields, nothing else):
///
///   {"load": 2} / {"load": "Menu-qz"}            open a scene by build index or name (at once)
///   {"wait": 1.5} / {"frames": 10}               run simulated seconds / frames
///   {"click": "Canvas/Panel/Button"}             tap a UI control's centre as a finger would; the step
///                                                fails when something else (another control, an ad)
///                                                lies on top there
///   {"tap": [x, y]}                              press and release at a screen point (pixels, origin
///                                                bottom-left), through the normal input path
///   {"call": "TARGET", "op": "Name", "args": []} run a bound operation; TARGET is an object path or the
///                                                class name of the one live component of that class
///   {"pointer": "down"|"move"|"up", "world": [x, y]} or "screen": [x, y]   the primary pointer
///   {"drag": {"from": [x, y], "to": [x, y], "seconds": 0.5, "space": "world"|"screen"}}
///   {"key": "P", "action": "down"|"up"|"tap"}    {"text": "Ann"}
///   {"network": false}  {"clock": "2026-12-22T10:00:00Z"}  {"advance_clock": 3600}
///   {"set_profile": {"Coins": 500, "OnlinePlayer2Name": "Ann"}}   (null deletes a key)
///   {"dump": "profile"|"log"|"scene"}  {"get": "ClassOrPath.field"}  {"screenshot": "out.png"}
///
/// Every step is checked before it runs: seconds and frames lie from 0 to a day of play (script::MaxSeconds,
/// MaxFrames), coordinates within script::MaxCoordinate, profile values within 32 bits; containers nest at
/// most script::MaxDepth deep. Each dump or get prints one JSON object on its own line to `out` (invalid
/// UTF-8 in stored strings is printed as U+FFFD and the log names the key). A malformed script or step, an
/// unknown command, object, operation or field, or a covered control stops the run: run() returns 2 after
/// writing "step N: ..." to `err` (N counted from 1). Otherwise run() returns 0.
class ScenarioDriver {
public:
    ScenarioDriver(Engine& engine, std::ostream& out, std::ostream& err)
        : engine_(engine), out_(out), err_(err) {}

    /// Parses and runs a whole script. Returns the exit status (0 or 2).
    int run(const std::string& scriptText);
    /// Runs parsed steps. Returns the exit status (0 or 2).
    int runSteps(const nlohmann::json& steps);
    /// Checks and runs one step; throws StepError on failure.
    void step(const nlohmann::json& s);

    struct StepError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    /// Checks a step without running it (what step() checks before it runs anything that needs no
    /// engine state). Returns the frames the step itself runs. Throws StepError.
    static int64_t check(const nlohmann::json& s);

    /// The scene dump, as {"dump": "scene"} prints it.
    nlohmann::json sceneJson() const;
    /// The same of any engine.
    static nlohmann::json sceneJsonOf(const Engine& engine);
    /// The profile dump, as {"dump": "profile"} prints it. A stored string (or key) that is not valid
    /// UTF-8 is logged with its key; the dump itself replaces the bad bytes when printed.
    nlohmann::json profileJson() const;

private:
    void execute(const nlohmann::json& s, const std::string& command);
    void frames(int64_t n);
    void pointer(const std::string& action, const nlohmann::json& s);
    void drag(const nlohmann::json& d);
    void call(const nlohmann::json& s);
    void get(const std::string& what);
    void click(const std::string& path);
    void tap(Vec2 screen);
    void setProfile(const nlohmann::json& p);
    Component* resolveComponent(const std::string& target, const std::string& opOrField, bool isOp) const;
    Vec2 screenPoint(const nlohmann::json& xy, bool world) const;
    void print(const nlohmann::json& line);
    /// Plays a replay file (or ":last", the last match recorded in this run) to its end in an engine of
    /// its own (the recorder's guest: this engine and its profile are not touched) and prints its final
    /// scene as {"dump": "scene"} does.
    void replay(const std::string& path);

    Engine& engine_;
    std::ostream& out_;
    std::ostream& err_;
};

} // namespace fb
