#include "engine/driver/ScenarioDriver.h"

#include "engine/core/Camera.h"
#include "engine/core/Clickable.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

#include <cmath>

namespace fb {

using nlohmann::json;

namespace {
json vec(const Vec3& v) {
    return json::array({v.x, v.y, v.z});
}

bool parseKey(const std::string& name, Key& k) {
    static const std::pair<const char*, Key> keys[] = {
        {"Escape", Key::Escape}, {"P", Key::P}, {"R", Key::R},           {"Tab", Key::Tab},
        {"W", Key::W},           {"L", Key::L}, {"Return", Key::Return}, {"Backspace", Key::Backspace}};
    for (auto& [n, key] : keys)
        if (name == n) {
            k = key;
            return true;
        }
    return false;
}
} // namespace

int ScenarioDriver::run(const std::string& scriptText) {
    json steps;
    try {
        steps = json::parse(scriptText);
    } catch (const json::parse_error& e) {
        err_ << "step 1: the script is not valid JSON: " << e.what() << "\n";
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

void ScenarioDriver::frames(int n) {
    for (int i = 0; i < n; ++i) {
        engine_.tick(Engine::HeadlessFrame);
        if (engine_.device().quitRequested()) return;
    }
}

void ScenarioDriver::step(const json& s) {
    if (!s.is_object() || s.empty()) throw StepError("a step is an object with one command");
    if (s.contains("load")) {
        const json& v = s["load"];
        int index = v.is_number_integer() ? v.get<int>()
                    : v.is_string()       ? engine_.sceneIndex(v.get<std::string>())
                                          : -1;
        if (index < 0 || index >= engine_.sceneCount())
            throw StepError("no scene " + v.dump() + " in the build list");
        engine_.openScene(index);
    } else if (s.contains("wait")) {
        if (!s["wait"].is_number() || s["wait"].get<double>() < 0) throw StepError("wait takes seconds >= 0");
        frames(static_cast<int>(std::lround(s["wait"].get<double>() / Engine::HeadlessFrame)));
    } else if (s.contains("frames")) {
        if (!s["frames"].is_number_integer() || s["frames"].get<int>() < 0)
            throw StepError("frames takes a count >= 0");
        frames(s["frames"].get<int>());
    } else if (s.contains("click")) {
        if (!s["click"].is_string()) throw StepError("click takes an object path");
        click(s["click"].get<std::string>());
    } else if (s.contains("call")) {
        call(s);
    } else if (s.contains("pointer")) {
        if (!s["pointer"].is_string()) throw StepError("pointer takes \"down\", \"move\" or \"up\"");
        pointer(s["pointer"].get<std::string>(), s);
    } else if (s.contains("drag")) {
        drag(s["drag"]);
    } else if (s.contains("key")) {
        Key k;
        if (!s["key"].is_string() || !parseKey(s["key"].get<std::string>(), k))
            throw StepError("unknown key " + s["key"].dump() +
                            " (Escape, P, R, Tab, W, L, Return, Backspace)");
        std::string action = s.value("action", "tap");
        if (action == "down")
            engine_.input().keyEvent(k, true);
        else if (action == "up")
            engine_.input().keyEvent(k, false);
        else if (action == "tap") {
            engine_.input().keyEvent(k, true);
            engine_.input().keyEvent(k, false);
            frames(2);
        } else
            throw StepError("key action is \"down\", \"up\" or \"tap\"");
    } else if (s.contains("text")) {
        if (!s["text"].is_string()) throw StepError("text takes a string");
        engine_.input().typeText(s["text"].get<std::string>());
        frames(1);
    } else if (s.contains("network")) {
        if (!s["network"].is_boolean()) throw StepError("network takes true or false");
        engine_.device().overrideNetwork(s["network"].get<bool>());
    } else if (s.contains("clock")) {
        auto t = s["clock"].is_string() ? DateTime::parse(s["clock"].get<std::string>()) : std::nullopt;
        if (!t) throw StepError("clock takes an ISO 8601 date and time, e.g. \"2026-12-22T10:00:00Z\"");
        engine_.device().setClock(*t);
    } else if (s.contains("advance_clock")) {
        if (!s["advance_clock"].is_number()) throw StepError("advance_clock takes seconds");
        engine_.device().advanceClock(s["advance_clock"].get<double>());
    } else if (s.contains("set_profile")) {
        const json& p = s["set_profile"];
        if (!p.is_object()) throw StepError("set_profile takes an object of keys and values");
        for (auto& [k, v] : p.items()) {
            if (v.is_number_integer()) {
                long long n = v.get<long long>();
                if (n < INT32_MIN || n > INT32_MAX)
                    throw StepError("value of \"" + k + "\" is outside 32 bits");
                engine_.profile().setInt(k, static_cast<int32_t>(n));
            } else if (v.is_boolean())
                engine_.profile().setInt(k, v.get<bool>() ? 1 : 0);
            else if (v.is_string())
                engine_.profile().setString(k, v.get<std::string>());
            else if (v.is_null())
                engine_.profile().deleteKey(k);
            else
                throw StepError("value of \"" + k + "\" must be an integer or a string");
        }
    } else if (s.contains("dump")) {
        std::string what = s["dump"].is_string() ? s["dump"].get<std::string>() : "";
        if (what == "profile")
            out_ << json{{"profile", profileJson()}}.dump() << "\n";
        else if (what == "log")
            out_ << json{{"log", Log::takeNew()}}.dump() << "\n";
        else if (what == "scene")
            out_ << json{{"scene", sceneJson()}}.dump() << "\n";
        else
            throw StepError("dump takes \"profile\", \"log\" or \"scene\"");
    } else if (s.contains("get")) {
        if (!s["get"].is_string()) throw StepError("get takes \"ClassOrPath.field\"");
        get(s["get"].get<std::string>());
    } else if (s.contains("screenshot")) {
        if (!s["screenshot"].is_string()) throw StepError("screenshot takes a file path");
        if (!engine_.screenshotHandler)
            throw StepError(
                "screenshot needs a renderer and a display; run with a display (for example under "
                "xvfb-run)");
        std::string error;
        if (!engine_.screenshotHandler(s["screenshot"].get<std::string>(), error))
            throw StepError("screenshot: " + error);
    } else {
        throw StepError("unknown command \"" + s.begin().key() + "\"");
    }
}

ScenarioDriver::Point ScenarioDriver::screenPoint(const json& xy, bool world) const {
    if (!xy.is_array() || xy.size() != 2 || !xy[0].is_number() || !xy[1].is_number())
        throw StepError("a point is [x, y]");
    float x = xy[0].get<float>(), y = xy[1].get<float>();
    if (!world) return {x, y};
    Camera* cam = Camera::main(engine_);
    if (!cam) throw StepError("world points need a camera in the scene");
    Vec3 p = cam->worldToScreenPoint({x, y, 0});
    return {p.x, p.y};
}

void ScenarioDriver::pointer(const std::string& action, const json& s) {
    bool world = s.contains("world");
    if (!world && !s.contains("screen"))
        throw StepError("pointer needs \"world\": [x, y] or \"screen\": [x, y]");
    Point p = screenPoint(world ? s["world"] : s["screen"], world);
    if (action == "down")
        engine_.input().pointerDown({p.x, p.y});
    else if (action == "move")
        engine_.input().pointerMove({p.x, p.y});
    else if (action == "up")
        engine_.input().pointerUp({p.x, p.y});
    else
        throw StepError("pointer takes \"down\", \"move\" or \"up\"");
    frames(1);
}

void ScenarioDriver::drag(const json& d) {
    if (!d.is_object() || !d.contains("from") || !d.contains("to"))
        throw StepError(
            "drag takes {\"from\": [x, y], \"to\": [x, y], \"seconds\": s, \"space\": \"world\"}");
    std::string space = d.value("space", "world");
    if (space != "world" && space != "screen") throw StepError("drag space is \"world\" or \"screen\"");
    bool world = space == "world";
    double seconds = d.value("seconds", 0.5);
    if (seconds < 0) throw StepError("drag seconds must be >= 0");
    Point a = screenPoint(d["from"], world), b = screenPoint(d["to"], world);
    engine_.input().pointerDown({a.x, a.y});
    frames(1);
    int n = std::max(1, static_cast<int>(std::lround(seconds / Engine::HeadlessFrame)));
    for (int i = 1; i <= n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        engine_.input().pointerMove({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        frames(1);
    }
    engine_.input().pointerUp({b.x, b.y});
    frames(1);
}

void ScenarioDriver::click(const std::string& path) {
    GameObject* g = engine_.findPath(path);
    if (!g) throw StepError("no object at \"" + path + "\"");
    if (!g->activeInHierarchy()) throw StepError("\"" + path + "\" is not active");
    for (auto& c : g->components()) {
        auto* button = dynamic_cast<Clickable*>(c.get());
        if (!button || !c->alive()) continue;
        if (!c->enabled() || !button->interactable()) throw StepError("\"" + path + "\" is not interactable");
        button->click();
        return;
    }
    throw StepError("\"" + path + "\" has no button");
}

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
    if (!s["call"].is_string() || !s.contains("op") || !s["op"].is_string())
        throw StepError("call takes {\"call\": TARGET, \"op\": \"Name\", \"args\": [...]}");
    std::string op = s["op"].get<std::string>();
    Component* c = resolveComponent(s["call"].get<std::string>(), op, true);
    json args = s.value("args", json::array());
    if (!args.is_array()) throw StepError("args is an array");
    try {
        c->reflection().findOp(op)->call(args);
    } catch (const std::invalid_argument& e) {
        throw StepError(std::string(c->className()) + "." + op + " " + e.what());
    }
}

void ScenarioDriver::get(const std::string& what) {
    auto dot = what.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == what.size())
        throw StepError("get takes \"ClassOrPath.field\"");
    std::string field = what.substr(dot + 1);
    Component* c = resolveComponent(what.substr(0, dot), field, false);
    out_ << json{{"get", what}, {"value", c->reflection().findField(field)->get()}}.dump() << "\n";
}

json ScenarioDriver::profileJson() const {
    json p = json::object();
    for (auto& [k, v] : engine_.profile().all()) {
        if (auto* i = std::get_if<int32_t>(&v))
            p[k] = *i;
        else
            p[k] = std::get<std::string>(v);
    }
    return p;
}

json ScenarioDriver::sceneJson() const {
    json objs = json::array();
    engine_.forEachObject([&](GameObject& o) {
        json comps = json::array();
        std::string text;
        bool hasText = false;
        for (auto& c : o.components()) {
            if (!c->alive()) continue;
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
        if (hasText) e["text"] = text;
        objs.push_back(std::move(e));
    });
    Scene* s = engine_.activeScene();
    return {{"name", s ? s->name() : ""}, {"index", s ? s->buildIndex() : -1}, {"objects", objs}};
}

} // namespace fb
