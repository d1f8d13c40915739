#include "engine/driver/ScriptReader.h"

#include <utility>
#include <vector>

namespace fb::script {

using nlohmann::json;

namespace {

/// Thrown from the parser callback to stop at once; parse() turns it into a ReadError.
struct TooDeep {};

/// The library's message without its "[json.exception.x.n] " prefix.
std::string reason(const json::exception& e) {
    std::string w = e.what();
    auto end = w.find("] ");
    return end == std::string::npos ? w : w.substr(end + 2);
}

} // namespace

json parse(const std::string& text) {
    // Where the reader is: steps finished so far and the key at each depth inside the current step, so
    // a failure names the step and the field ("drag.seconds").
    size_t finished = 0;
    std::vector<std::string> keys;
    auto where = [&] {
        std::string path;
        for (size_t i = 2; i < keys.size(); ++i) // keys[1] is unused: the script's own level has none
            if (!keys[i].empty()) path += (path.empty() ? "" : ".") + keys[i];
        return path.empty() ? std::string() : " in \"" + path + "\"";
    };
    json::parser_callback_t track = [&](int depth, json::parse_event_t event, json& parsed) {
        const size_t d = static_cast<size_t>(depth);
        switch (event) {
        case json::parse_event_t::object_start:
        case json::parse_event_t::array_start:
            if (depth + 1 > MaxDepth) throw TooDeep{};
            if (keys.size() < d + 2) keys.resize(d + 2);
            keys[d + 1].clear();
            break;
        case json::parse_event_t::key:
            if (keys.size() < d + 1) keys.resize(d + 1);
            keys[d] = parsed.is_string() ? parsed.get<std::string>() : std::string();
            break;
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end:
            if (keys.size() > d + 1) keys.resize(d + 1);
            if (depth == 1) ++finished;
            break;
        case json::parse_event_t::value:
            if (depth == 1) ++finished;
            break;
        }
        return true;
    };
    try {
        json steps = json::parse(text, track);
        if (!steps.is_array()) throw ReadError(1, "a script is a JSON array of steps");
        return steps;
    } catch (const TooDeep&) {
        throw ReadError(finished + 1,
                        "the script nests deeper than " + std::to_string(MaxDepth) + " levels" + where());
    } catch (const json::exception& e) {
        throw ReadError(finished + 1, "the script is not valid JSON" + where() + ": " + reason(e));
    }
}

bool deeperThan(const json& v, int limit) {
    std::vector<std::pair<const json*, int>> todo{{&v, 1}};
    while (!todo.empty()) {
        auto [j, depth] = todo.back();
        todo.pop_back();
        if (!j->is_structured()) continue;
        if (depth > limit) return true;
        for (const auto& child : *j)
            todo.emplace_back(&child, depth + 1);
    }
    return false;
}

std::string brief(const json& v, size_t max) {
    std::string s = deeperThan(v, MaxDepth) ? std::string("(nested too deep to show)") : line(v);
    if (s.size() > max) {
        while (max > 0 && (static_cast<unsigned char>(s[max]) & 0xC0) == 0x80)
            --max; // cut between characters, not inside one
        s = s.substr(0, max) + "...";
    }
    return s;
}

std::string line(const json& v) {
    return v.dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace fb::script
