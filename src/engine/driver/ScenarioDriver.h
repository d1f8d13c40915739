#pragma once
#include <nlohmann/json.hpp>

#include <ostream>
#include <stdexcept>
#include <string>

namespace fb {

class Engine;
class Component;
class GameObject;

/// Runs a scenario script against an engine in simulated time (60 frames a second, as fast as the machine
/// allows). A script is a JSON array of steps, each an object with one command:
///
///   {"load": 2} / {"load": "Menu-qz"}            open a scene by build index or name (at once)
///   {"wait": 1.5} / {"frames": 10}               run simulated seconds / frames
///   {"click": "Canvas/Panel/Button"}             press a UI button by object path, as a tap would
///   {"call": "TARGET", "op": "Name", "args": []} run a bound operation; TARGET is an object path or the
///                                                class name of the one live component of that class
///   {"pointer": "down"|"move"|"up", "world": [x, y]} or "screen": [x, y]   the primary pointer
///   {"drag": {"from": [x, y], "to": [x, y], "seconds": 0.5, "space": "world"|"screen"}}
///   {"key": "P", "action": "down"|"up"|"tap"}    {"text": "Ann"}
///   {"network": false}  {"clock": "2026-12-22T10:00:00Z"}  {"advance_clock": 3600}
///   {"set_profile": {"Coins": 500, "OnlinePlayer2Name": "Ann"}}
///   {"dump": "profile"|"log"|"scene"}  {"get": "ClassOrPath.field"}  {"screenshot": "out.png"}
///
/// Each dump or get prints one JSON object on its own line to `out`. A malformed script, an unknown command,
/// object, operation or field stops the run: run() returns 2 after writing "step N: ..." to `err` (N counted
/// from 1). Otherwise run() returns 0.
class ScenarioDriver {
public:
    ScenarioDriver(Engine& engine, std::ostream& out, std::ostream& err)
        : engine_(engine), out_(out), err_(err) {}

    /// Parses and runs a whole script. Returns the exit status (0 or 2).
    int run(const std::string& scriptText);
    /// Runs parsed steps. Returns the exit status (0 or 2).
    int runSteps(const nlohmann::json& steps);
    /// Runs one step; throws StepError on failure.
    void step(const nlohmann::json& s);

    struct StepError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    /// The scene dump, as {"dump": "scene"} prints it.
    nlohmann::json sceneJson() const;
    /// The profile dump, as {"dump": "profile"} prints it.
    nlohmann::json profileJson() const;

private:
    void frames(int n);
    void pointer(const std::string& action, const nlohmann::json& s);
    void drag(const nlohmann::json& d);
    void call(const nlohmann::json& s);
    void get(const std::string& what);
    void click(const std::string& path);
    Component* resolveComponent(const std::string& target, const std::string& opOrField, bool isOp) const;
    struct Point {
        float x, y;
    };
    Point screenPoint(const nlohmann::json& xy, bool world) const;

    Engine& engine_;
    std::ostream& out_;
    std::ostream& err_;
};

} // namespace fb
