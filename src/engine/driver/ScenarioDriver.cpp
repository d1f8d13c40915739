/*
 * Plays a JSON script of steps against an engine whose frames run only when a step asks for them,
 * each of the headless frame length. The text is parsed in full, then the steps run in order until
 * one throws, which reports its number and ends the run with code 2. Each step passes check(),
 * which judges its shape without touching the engine, and then execute(), which mostly reads the
 * values without testing them again. Pointer and text steps send an event and run frames so that
 * the game can see it; dump, get and replay print JSON lines.
 */
#include "engine/driver/ScenarioDriver.h"

#include "engine/core/Camera.h"
#include "engine/core/Clickable.h"
#include "engine/core/Engine.h"
#include "engine/driver/ScriptReader.h"
#include "engine/log/Log.h"
#include "engine/log/Quote.h"
#include "engine/replay/InstantReplay.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace fb {

using nlohmann::json;
using script::brief;
using StepError = ScenarioDriver::StepError;

namespace {

json vec(const Vec3& v) {
    return json::array({v.x, v.y, v.z});
}

bool parseKey(const json& v, Key& k) {
    return v.is_string() && keyFromName(v.get<std::string>(), k);
}

/// Each command with the other fields its step may carry.
const std::map<std::string, std::set<std::string>>& commands() {
    // check() picks the command by these names and holds the remaining fields against the set. A
    // new command needs an entry here, a branch in check(), or its value passes untested with a
    // frame count of 0, and a branch in execute(), or it does nothing. The fields of drag are not
    // listed because they sit inside its value.
    static const std::map<std::string, std::set<std::string>> c = {{"load", {}},
                                                                   {"wait", {}},
                                                                   {"frames", {}},
                                                                   {"replay_ends", {}},
                                                                   {"click", {}},
                                                                   {"tap", {}},
                                                                   {"call", {"op", "args"}},
                                                                   {"pointer", {"world", "screen"}},
                                                                   {"drag", {}},
                                                                   {"key", {"action"}},
                                                                   {"text", {}},
                                                                   {"network", {}},
                                                                   {"screen_size", {}},
                                                                   {"clock", {}},
                                                                   {"advance_clock", {}},
                                                                   {"set_profile", {}},
                                                                   {"dump", {}},
                                                                   {"get", {}},
                                                                   {"screenshot", {}},
                                                                   {"replay", {}}};
    return c;
}

/// "from 0 to N (a day of play)" for the step limits.
std::string upToADay(double limit) {
    return "from 0 to " + std::to_string(static_cast<int64_t>(limit)) + " (a day of play)";
}

/// An integer in [lo, hi]; unsigned JSON numbers are compared as such, so nothing wraps.
int64_t integer(const json& v, int64_t lo, int64_t hi, const std::string& what) {
    bool ok = false;
    int64_t n = 0;
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        // The test on lo comes before its cast: a lower bound of -2147483648 cast to unsigned
        // would be huge and refuse 5. A number written with a fraction, even 3.0, takes neither
        // branch and is refused.
        ok = hi >= 0 && u <= static_cast<uint64_t>(hi) && (lo <= 0 || u >= static_cast<uint64_t>(lo));
        n = static_cast<int64_t>(u);
    } else if (v.is_number_integer()) {
        n = v.get<int64_t>();
        ok = n >= lo && n <= hi;
    }
    if (!ok) throw StepError(what + ", not " + brief(v));
    return n;
}

/// A finite number in [lo, hi].
double number(const json& v, double lo, double hi, const std::string& what) {
    const double d = v.is_number() ? v.get<double>() : NAN;
    if (!std::isfinite(d) || d < lo || d > hi) throw StepError(what + ", not " + brief(v));
    return d;
}

int64_t framesFor(double seconds) {
    // Nearest whole frame: at 1/60 s, 0.5 s gives 30 frames and 0.005 s gives none.
    return std::llround(seconds / Engine::HeadlessFrame);
}

void checkPoint(const json& xy, const std::string& what) {
    if (!xy.is_array() || xy.size() != 2) throw StepError(what + " is [x, y], not " + brief(xy));
    for (const auto& c : xy)
        number(c, -script::MaxCoordinate, script::MaxCoordinate,
               what + " takes coordinates from -1e6 to 1e6");
}

const json& field(const json& s, const char* name) {
    // The const operator[] of nlohmann json must not be asked for a key that is absent, so an
    // absent field comes back as a null that outlives the call.
    static const json none;
    auto it = s.find(name);
    return it == s.end() ? none : *it;
}

bool validUtf8(const std::string& s) {
    try {
        (void)json(s).dump();
        return true;
    } catch (const json::type_error&) {
        return false;
    }
}

} // namespace

int ScenarioDriver::run(const std::string& scriptText) {
    json steps;
    try {
        steps = script::parse(scriptText);
    } catch (const script::ReadError& e) {
        err_ << "step " << e.step << ": " << e.what() << "\n";
        out_.flush();
        return 2;
    }
    return runSteps(steps);
}

int ScenarioDriver::runSteps(const json& steps) {
    if (!steps.is_array()) {
        err_ << "step 1: a script is a JSON array of steps\n";
        return 2;
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        try {
            // A failing step ends the script, but what the earlier steps did to the engine stays.
            // StepError and whatever else derives from std::exception end up here alike, numbered
            // from 1.
            step(steps[i]);
        } catch (const std::exception& e) {
            err_ << "step " << (i + 1) << ": " << e.what() << "\n";
            out_.flush();
            return 2;
        }
    }
    out_.flush();
    return 0;
}

void ScenarioDriver::frames(int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
        engine_.tick(Engine::HeadlessFrame);
        // Asked after the tick, so the frame in which the game quits is completed and the rest are
        // dropped.
        if (engine_.device().quitRequested()) return;
    }
}

void ScenarioDriver::print(const json& line) {
    out_ << script::line(line) << "\n";
}

// Throws a StepError for a step of the wrong shape, otherwise returns the most frames it can run:
// 2 for a click, 32 for a half-second drag, the whole waiting limit for replay_ends. What depends
// on the state of the engine, such as whether a scene or an object exists, is left to execute().
int64_t ScenarioDriver::check(const json& s) {
    // The empty object is refused here because the unknown-command message below reads the first
    // key.
    if (!s.is_object() || s.empty()) throw StepError("a step is an object with one command, not " + brief(s));
    if (script::deeperThan(s, script::MaxDepth - 1))
        throw StepError("the step nests deeper than " + std::to_string(script::MaxDepth) + " levels");
    std::string command;
    // Keys come in sorted order, not as written, so the command is found by name and not by place.
    // A step with "tap" and then "click" is reported as having "click" and "tap".
    for (auto& [k, v] : s.items()) {
        if (!commands().count(k)) continue;
        if (!command.empty())
            throw StepError("a step has one command; this one has \"" + command + "\" and \"" + k + "\"");
        command = k;
    }
    if (command.empty()) throw StepError("unknown command \"" + s.begin().key() + "\"");
    const auto& allowed = commands().at(command);
    for (auto& [k, v] : s.items())
        if (k != command && !allowed.count(k)) throw StepError(command + " has no field \"" + k + "\"");

    const json& v = s[command];
    if (command == "load") {
        if (!v.is_string()) integer(v, 0, INT32_MAX, "load takes a build index or a scene name");
    } else if (command == "wait") {
        return framesFor(
            number(v, 0, script::MaxSeconds, "wait takes seconds " + upToADay(script::MaxSeconds)));
    } else if (command == "frames") {
        return integer(v, 0, script::MaxFrames,
                       "frames takes a count " + upToADay(static_cast<double>(script::MaxFrames)));
    } else if (command == "replay_ends") {
        return framesFor(
            number(v, 0, script::MaxSeconds,
                   "replay_ends takes the most seconds to wait " + upToADay(script::MaxSeconds)));
    } else if (command == "click" || command == "get" || command == "screenshot" || command == "text" ||
               command == "replay") {
        static const std::map<std::string, const char*> takes = {
            {"click", "an object path"},
            {"replay", "a replay file path or \":last\""},
            {"get", "\"ClassOrPath.field\""},
            {"screenshot", "a file path"},
            {"text", "a string"}};
        if (!v.is_string()) throw StepError(command + " takes " + takes.at(command) + ", not " + brief(v));
        if (command == "get") {
            const std::string what = v.get<std::string>();
            const auto dot = what.rfind('.');
            // The last dot splits target from field, so "A.b.c" means field c of "A.b". Both sides
            // must hold something, since get() cuts there without a test.
            if (dot == std::string::npos || dot == 0 || dot + 1 == what.size())
                throw StepError("get takes \"ClassOrPath.field\", not " + brief(v));
        }
        return command == "click" ? 2 : command == "text" ? 1 : 0;
    } else if (command == "tap") {
        checkPoint(v, "tap");
        return 2;
    } else if (command == "call") {
        if (!v.is_string() || !field(s, "op").is_string())
            throw StepError("call takes {\"call\": TARGET, \"op\": \"Name\", \"args\": [...]}");
        if (s.contains("args") && !s["args"].is_array())
            throw StepError("call args is an array, not " + brief(s["args"]));
    } else if (command == "pointer") {
        if (!v.is_string() || (v != "down" && v != "move" && v != "up"))
            throw StepError("pointer takes \"down\", \"move\" or \"up\", not " + brief(v));
        const bool world = s.contains("world"), screen = s.contains("screen");
        if (world == screen) throw StepError("pointer needs one of \"world\": [x, y] or \"screen\": [x, y]");
        checkPoint(s[world ? "world" : "screen"], world ? "pointer world" : "pointer screen");
        return 1;
    } else if (command == "drag") {
        if (!v.is_object() || !v.contains("from") || !v.contains("to"))
            throw StepError(
                "drag takes {\"from\": [x, y], \"to\": [x, y], \"seconds\": s, \"space\": \"world\"}");
        // The general field test saw only the outer step, so the keys inside the value are tested
        // here.
        for (auto& [k, x] : v.items())
            if (k != "from" && k != "to" && k != "seconds" && k != "space")
                throw StepError("drag has no field \"" + k + "\"");
        checkPoint(v["from"], "drag from");
        checkPoint(v["to"], "drag to");
        const json& space = field(v, "space");
        if (!space.is_null() && space != "world" && space != "screen")
            throw StepError("drag space is \"world\" or \"screen\", not " + brief(space));
        // Must match the default in drag(), or the returned count no longer fits the frames run.
        double seconds = 0.5;
        if (v.contains("seconds"))
            seconds = number(v["seconds"], 0, script::MaxSeconds,
                             "drag seconds run " + upToADay(script::MaxSeconds));
        // One frame for the press and one for the release come on top of the moves, of which there
        // is at least one: 0.5 s gives 30 + 2 = 32.
        return std::max<int64_t>(1, framesFor(seconds)) + 2;
    } else if (command == "key") {
        Key k;
        if (!parseKey(v, k))
            throw StepError("unknown key " + brief(v) +
                            " (Escape, P, R, Tab, W, L, Return, Backspace, Space, S, F)");
        const json& action = field(s, "action");
        if (!action.is_null() && action != "down" && action != "up" && action != "tap")
            throw StepError("key action is \"down\", \"up\" or \"tap\", not " + brief(action));
        // A lone down or up runs no frame, so a key can be held across the steps that follow.
        return action.is_null() || action == "tap" ? 2 : 0;
    } else if (command == "network") {
        if (!v.is_boolean()) throw StepError("network takes true or false, not " + brief(v));
    } else if (command == "screen_size") {
        if (!v.is_array() || v.size() != 2)
            throw StepError("screen_size is [width, height] in pixels, not " + brief(v));
        // setScreenSize would only log a bad size and keep the old one; here it stops the script.
        for (const auto& d : v)
            integer(d, 1, DeviceServices::MaxScreenSide,
                    "screen_size sides are whole pixels from 1 to " +
                        std::to_string(DeviceServices::MaxScreenSide));
    } else if (command == "clock") {
        // execute() parses the same text again and dereferences the result without asking, which
        // holds only because of this test.
        if (!v.is_string() || !DateTime::parse(v.get<std::string>()))
            throw StepError("clock takes an ISO 8601 date and time, e.g. \"2026-12-22T10:00:00Z\", not " +
                            brief(v));
    } else if (command == "advance_clock") {
        number(v, -script::MaxClockStep, script::MaxClockStep,
               "advance_clock takes seconds, at most a century either way");
    } else if (command == "set_profile") {
        if (!v.is_object())
            throw StepError("set_profile takes an object of keys and values, not " + brief(v));
        for (auto& [k, x] : v.items()) {
            const std::string what = "set_profile value of " + brief(json(k));
            // Without the range test the later cast to int32_t would turn 4294967296 into 0.
            if (x.is_number_integer())
                integer(x, INT32_MIN, INT32_MAX, what + " is outside 32 bits (-2147483648 to 2147483647)");
            else if (!x.is_boolean() && !x.is_string() && !x.is_null())
                throw StepError(what + " must be an integer, a string, true, false or null, not " + brief(x));
        }
    } else if (command == "dump") {
        if (v != "profile" && v != "log" && v != "scene")
            throw StepError("dump takes \"profile\", \"log\" or \"scene\", not " + brief(v));
    }
    return 0;
}

void ScenarioDriver::step(const json& s) {
    // Checked right before it runs, because execute() reads types and array elements without
    // testing them. The frame count is not used here.
    check(s);
    const std::string command = [&] {
        for (auto& [k, v] : s.items())
            if (commands().count(k)) return k;
        return std::string();
    }();
    try {
        execute(s, command);
    } catch (const json::exception& e) {
        // Checked steps do not get here; an operation's own use of its arguments can.
        throw StepError(command + ": " + e.what());
    }
}

void ScenarioDriver::execute(const json& s, const std::string& command) {
    const json& v = s[command];
    if (command == "load") {
        int index = v.is_string() ? engine_.sceneIndex(v.get<std::string>()) : v.get<int>();
        if (index < 0 || index >= engine_.sceneCount())
            throw StepError("no scene " + brief(v) + " in the build list");
        engine_.openScene(index);
    } else if (command == "wait") {
        frames(framesFor(v.get<double>()));
    } else if (command == "frames") {
        frames(v.get<int64_t>());
    } else if (command == "replay_ends") {
        // Frames until the instant replay is over and the match stands where it stood.
        const int64_t most = framesFor(v.get<double>());
        // Looked up again for each test, so no pointer is held across a tick; an engine without an
        // InstantReplay counts as not running.
        const auto running = [&] {
            const auto* r = engine_.findSystem<InstantReplay>();
            return r && r->running();
        };
        // Ticks directly because the condition has to be tested between frames. The limit is a
        // ceiling: the loop ends with the replay, and a limit of 0 fails at once if one is
        // running.
        for (int64_t i = 0; i < most && running(); ++i)
            engine_.tick(Engine::HeadlessFrame);
        if (running()) throw StepError("replay_ends: the instant replay still runs after " + brief(v) + " s");
    } else if (command == "click") {
        click(v.get<std::string>());
    } else if (command == "tap") {
        tap(screenPoint(v, false));
    } else if (command == "call") {
        call(s);
    } else if (command == "pointer") {
        pointer(v.get<std::string>(), s);
    } else if (command == "drag") {
        drag(v);
    } else if (command == "key") {
        Key k = Key::Escape;
        parseKey(v, k);
        const std::string action = s.contains("action") ? s["action"].get<std::string>() : "tap";
        if (action == "down")
            engine_.input().keyEvent(k, true);
        else if (action == "up")
            engine_.input().keyEvent(k, false);
        else {
            // Unlike a tap of the pointer, press and release are both sent before the first of the
            // two frames.
            engine_.input().keyEvent(k, true);
            engine_.input().keyEvent(k, false);
            frames(2);
        }
    } else if (command == "text") {
        engine_.input().typeText(v.get<std::string>());
        frames(1);
    } else if (command == "network") {
        engine_.device().overrideNetwork(v.get<bool>());
    } else if (command == "screen_size") {
        engine_.device().setScreenSize(v[0].get<int>(), v[1].get<int>());
    } else if (command == "clock") {
        engine_.device().setClock(*DateTime::parse(v.get<std::string>()));
    } else if (command == "advance_clock") {
        engine_.device().advanceClock(v.get<double>());
    } else if (command == "set_profile") {
        setProfile(v);
    } else if (command == "dump") {
        if (v == "profile")
            print(json{{"profile", profileJson()}});
        else if (v == "log")
            print(json{{"log", Log::takeNew()}});
        else
            print(json{{"scene", sceneJson()}});
    } else if (command == "get") {
        get(v.get<std::string>());
    } else if (command == "replay") {
        replay(v.get<std::string>());
    } else if (command == "screenshot") {
        if (!engine_.screenshotHandler)
            throw StepError(
                "screenshot needs a renderer and a display; run with a display (for example under "
                "xvfb-run)");
        std::string error;
        if (!engine_.screenshotHandler(v.get<std::string>(), error)) throw StepError("screenshot: " + error);
    }
}

// Plays a recorded match in a second engine that the recorder makes, then prints the scene that
// engine ended in; engine_ itself is not ticked. Even a replay read from a file needs a
// ReplayRecorder in engine_, since the guest comes from its makeGuest().
void ScenarioDriver::replay(const std::string& path) {
    const auto* recorder = engine_.findSystem<ReplayRecorder>();
    std::optional<ReplayFile> file;
    std::string error;
    if (path == ":last") {
        if (!recorder || !recorder->lastFinished())
            throw StepError("replay: no match has been recorded yet in this run");
        file = recorder->lastFinished();
    } else {
        file = ReplayFile::load(path, error);
        if (!file) throw StepError("replay: " + inQuotes(path) + ": " + error);
    }
    std::unique_ptr<Engine> guest = recorder ? recorder->makeGuest() : nullptr;
    if (!guest) throw StepError("replay: this run cannot make an engine to replay in (the game sets one up)");
    ReplayPlayer player;
    if (!player.begin(*guest, std::move(*file), error)) throw StepError("replay: " + error);
    player.runToEnd();
    print(json{{"scene", sceneJsonOf(*guest)}});
}

// Booleans are stored as 1 or 0, so a later profile dump shows them as integers, and null removes
// the key. Keys that are not named keep their values.
void ScenarioDriver::setProfile(const json& p) {
    Profile& profile = engine_.profile();
    for (auto& [k, v] : p.items()) {
        if (v.is_number_integer())
            profile.setInt(k, static_cast<int32_t>(v.get<int64_t>()));
        else if (v.is_boolean())
            profile.setInt(k, v.get<bool>() ? 1 : 0);
        else if (v.is_string())
            profile.setString(k, v.get<std::string>());
        else
            profile.deleteKey(k);
    }
}

Vec2 ScenarioDriver::screenPoint(const json& xy, bool world) const {
    const float x = xy[0].get<float>(), y = xy[1].get<float>();
    if (!world) return {x, y};
    Camera* cam = Camera::main(engine_);
    if (!cam) throw StepError("world points need a camera in the scene");
    // World points lie in the plane z = 0. The result holds for the camera as it stands now and
    // does not follow it later.
    Vec3 p = cam->worldToScreenPoint({x, y, 0});
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        throw StepError("the world point " + brief(xy) + " has no place on the screen");
    return {p.x, p.y};
}

void ScenarioDriver::pointer(const std::string& action, const json& s) {
    // Press, move and release are separate steps of one frame each, so a press is not released
    // until a later step does it. Unlike tap(), a point off the screen is passed on.
    const bool world = s.contains("world");
    Vec2 p = screenPoint(world ? s["world"] : s["screen"], world);
    if (action == "down")
        engine_.input().pointerDown(p);
    else if (action == "move")
        engine_.input().pointerMove(p);
    else
        engine_.input().pointerUp(p);
    frames(1);
}

void ScenarioDriver::drag(const json& d) {
    const bool world = !d.contains("space") || d["space"] == "world";
    const double seconds = d.contains("seconds") ? d["seconds"].get<double>() : 0.5;
    // Both ends are turned into screen points before the press, so a camera that moves during the
    // drag does not bend the path.
    Vec2 a = screenPoint(d["from"], world), b = screenPoint(d["to"], world);
    engine_.input().pointerDown(a);
    frames(1);
    const int64_t n = std::max<int64_t>(1, framesFor(seconds));
    // Counting from 1 to n makes the last move land on b before the release. From x = 100 to 400
    // in 0.5 s, n is 30, the first move goes to 110 and the thirtieth to 400.
    for (int64_t i = 1; i <= n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        engine_.input().pointerMove({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        frames(1);
    }
    engine_.input().pointerUp(b);
    frames(1);
}

void ScenarioDriver::tap(Vec2 p) {
    const int w = engine_.device().screenWidth(), h = engine_.device().screenHeight();
    // Refused before an event is sent, so a failed tap leaves no pointer down.
    if (!Rect(0, 0, static_cast<float>(w), static_cast<float>(h)).contains(p))
        throw StepError("tap at " + brief(json::array({p.x, p.y})) + " is off the " + std::to_string(w) +
                        " x " + std::to_string(h) + " screen");
    // Press and release on frames of their own, as a finger's tap reaches the game.
    engine_.input().pointerDown(p);
    frames(1);
    engine_.input().pointerUp(p);
    frames(1);
}

// Presses a control the way a finger would, at its centre through the ordinary input, rather than
// calling it. The tests run from the object down to the hit test, so that the error names the
// first reason why the press would not reach it.
void ScenarioDriver::click(const std::string& path) {
    const std::string quoted = "\"" + path + "\"";
    GameObject* g = engine_.findPath(path);
    if (!g) throw StepError("no object at " + quoted);
    if (!g->activeInHierarchy()) throw StepError(quoted + " is not active");
    Component* control = nullptr;
    for (auto& c : g->components()) {
        auto* button = dynamic_cast<Clickable*>(c.get());
        // Components that are no longer alive are passed over. The first live Clickable decides:
        // if it is disabled or not interactable the step fails instead of trying the next.
        if (!button || !c->alive()) continue;
        if (!c->enabled() || !button->interactable()) throw StepError(quoted + " is not interactable");
        control = c.get();
        break;
    }
    if (!control) throw StepError(quoted + " has no button");
    auto* rect = g->getComponent<ui::RectTransform>();
    if (!rect) throw StepError(quoted + " has no place on the screen (no RectTransform)");
    // A finger presses the middle of the control; whatever the UI's hit test finds there takes it.
    const Vec2 centre = rect->screenRect().center();
    const std::string at = " at " + brief(json::array({centre.x, centre.y}));
    const int w = engine_.device().screenWidth(), h = engine_.device().screenHeight();
    // tap() tests the same, but a centre off the screen has to be told apart from a covered one
    // before the hit test.
    if (!Rect(0, 0, static_cast<float>(w), static_cast<float>(h)).contains(centre))
        throw StepError(quoted + " has its centre off the " + std::to_string(w) + " x " + std::to_string(h) +
                        " screen" + at);
    auto* ui = engine_.findSystem<ui::UiSystem>();
    const ui::UiSystem::Hit hit = ui ? ui->hitTest(centre) : ui::UiSystem::Hit{};
    if (hit.control != control) {
        if (!hit.graphic) throw StepError(quoted + " catches no pointer at its centre" + at);
        // What is in the way may be another control or a plain graphic; the control is named when
        // there is one.
        GameObject& top = hit.control ? hit.control->gameObject() : hit.graphic->gameObject();
        throw StepError(quoted + " is covered by \"" + top.path() + "\"" + at);
    }
    tap(centre);
}

// Finds the one component a call or get means. A target is tried as an object path first and as a
// class name only if no object is there, so an object hides a class of the same name. On an object
// the first live component with the member is taken; by class there must be exactly one instance,
// since nothing would tell two apart.
Component* ScenarioDriver::resolveComponent(const std::string& target, const std::string& member,
                                            bool isOp) const {
    auto has = [&](Component* c) {
        return isOp ? c->reflection().findOp(member) != nullptr
                    : c->reflection().findField(member) != nullptr;
    };
    if (GameObject* g = engine_.findPath(target)) {
        for (auto& c : g->components())
            if (c->alive() && has(c.get())) return c.get();
        throw StepError("no component on \"" + target + "\" has " + (isOp ? "an operation" : "a field") +
                        " \"" + member + "\"");
    }
    auto found = engine_.findComponentsByClass(target);
    if (found.empty()) throw StepError("no object or live component \"" + target + "\"");
    if (found.size() > 1)
        throw StepError(std::to_string(found.size()) + " live instances of " + target +
                        "; name an object path");
    if (!has(found[0]))
        throw StepError(target + " has no " + (isOp ? "operation" : "field") + " \"" + member + "\"");
    return found[0];
}

void ScenarioDriver::call(const json& s) {
    const std::string op = s["op"].get<std::string>();
    Component* c = resolveComponent(s["call"].get<std::string>(), op, true);
    const json args = s.contains("args") ? s["args"] : json::array();
    try {
        // findOp cannot give null here, as resolveComponent returns only a component that has the
        // operation. Argument errors thrown by the operation are caught here so that the message
        // names class and operation; step() would add only the command.
        c->reflection().findOp(op)->call(args);
    } catch (const std::invalid_argument& e) {
        throw StepError(std::string(c->className()) + "." + op + " " + e.what());
    } catch (const json::exception& e) {
        throw StepError(std::string(c->className()) + "." + op + " args: " + e.what());
    }
}

void ScenarioDriver::get(const std::string& what) {
    const auto dot = what.rfind('.');
    const std::string field = what.substr(dot + 1);
    Component* c = resolveComponent(what.substr(0, dot), field, false);
    print(json{{"get", what}, {"value", c->reflection().findField(field)->get()}});
}

json ScenarioDriver::profileJson() const {
    json p = json::object();
    for (auto& [k, v] : engine_.profile().all()) {
        // Stored text can hold bytes that are not UTF-8, which strict JSON output refuses, so such
        // an entry gets a warning.
        const bool keyOk = validUtf8(k);
        if (!keyOk)
            Log::warn("ScenarioDriver: the stored key " + brief(json(k)) +
                      " is not valid UTF-8; the profile dump shows its bad bytes as U+FFFD");
        if (auto* i = std::get_if<int32_t>(&v)) {
            p[k] = *i;
        } else {
            const std::string& text = std::get<std::string>(v);
            // A bad key has been reported already, so an entry gives one warning at most.
            if (keyOk && !validUtf8(text))
                Log::warn("ScenarioDriver: the stored value of " + brief(json(k)) +
                          " is not valid UTF-8; the profile dump shows its bad bytes as U+FFFD");
            p[k] = text;
        }
    }
    return p;
}

json ScenarioDriver::sceneJson() const {
    return sceneJsonOf(engine_);
}

// Lists the objects the engine visits with their world positions and their live components,
// disabled ones included, and the reflected field values. It takes the engine as an argument so
// that replay() can describe the guest in the same form.
json ScenarioDriver::sceneJsonOf(const Engine& engine) {
    json objs = json::array();
    engine.forEachObject([&](GameObject& o) {
        json comps = json::array();
        std::string text;
        bool hasText = false;
        for (auto& c : o.components()) {
            if (!c->alive()) continue;
            // The first live component with a display text speaks for the object; texts of later
            // ones are left out.
            if (const std::string* t = c->displayText(); t && !hasText) {
                text = *t;
                hasText = true;
            }
            json fields = json::object();
            Reflection& r = c->reflection();
            for (const auto& name : r.fieldNames())
                fields[name] = r.findField(name)->get();
            comps.push_back({{"class", c->className()}, {"fields", fields}});
        }
        json e = {{"path", o.path()},
                  {"name", o.name()},
                  {"tag", o.tag()},
                  {"active", o.activeInHierarchy()},
                  {"position", vec(o.transform().position())},
                  {"components", comps}};
        // Left out rather than empty, so a reader can tell an object without text from one showing
        // "".
        if (hasText) e["text"] = text;
        objs.push_back(std::move(e));
    });
    Scene* s = engine.activeScene();
    // Without an active scene the name is empty and the index -1, while the objects are still
    // listed.
    return {{"name", s ? s->name() : ""}, {"index", s ? s->buildIndex() : -1}, {"objects", objs}};
}

} // namespace fb
