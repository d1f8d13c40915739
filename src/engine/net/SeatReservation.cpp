/*
 * Builds the request targets for reserving a seat and opening a room's socket, and turns the
 * matchmaker's answer into a seat or an error. The functions keep no state; ids from an answer are
 * checked before a seat is handed out, so roomTarget can paste them into a URL unescaped.
 */
#include "engine/net/SeatReservation.h"

#include <nlohmann/json.hpp>

namespace fb::net {

// These words are path segments of the matchmake URL as well as log text, so changing one changes
// the request.
const char* joinMethodName(JoinMethod method) {
    switch (method) {
    case JoinMethod::JoinOrCreate:
        return "joinOrCreate";
    case JoinMethod::Join:
        return "join";
    case JoinMethod::Create:
        return "create";
    case JoinMethod::Reconnect:
        return "reconnect";
    }
    return "joinOrCreate";
}

bool plainIdentifier(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-'))
            return false;
    return true;
}

// The room is pasted in unescaped and must already be a plain identifier.
std::string matchmakeTarget(const ServerAddress& server, JoinMethod method, std::string_view room) {
    return server.path + "/matchmake/" + joinMethodName(method) + "/" + std::string(room);
}

MatchmakeAnswer readMatchmakeAnswer(unsigned status, std::string_view body) {
    MatchmakeAnswer out;
    // With exceptions off, malformed input gives a discarded value, which is not an object and
    // falls into the error branches.
    const auto json = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (status != 200) {
        out.code = static_cast<int>(status);
        if (json.is_object()) {
            // The body's own code replaces the HTTP status; without one, a 502 with an HTML page
            // gives code 502 and "HTTP status 502".
            if (json.contains("code") && json["code"].is_number_integer()) out.code = json["code"].get<int>();
            for (const char* key : {"error", "message"})
                if (json.contains(key) && json[key].is_string()) {
                    out.error = json[key].get<std::string>();
                    break;
                }
        }
        if (out.error.empty()) out.error = "HTTP status " + std::to_string(status);
        return out;
    }
    if (!json.is_object()) {
        out.error = "the matchmaker's answer is not JSON";
        return out;
    }
    auto field = [&](const char* key) -> std::string {
        // The contains() check must come first, because operator[] on a const object requires the
        // key to exist.
        return json.contains(key) && json[key].is_string() ? json[key].get<std::string>() : std::string();
    };
    SeatReservation seat{field("name"), field("roomId"), field("sessionId"), field("processId"), {}};
    // A missing field is empty and fails this check too. The room name is not checked and may be
    // empty.
    for (const auto* id : {&seat.roomId, &seat.sessionId, &seat.processId})
        if (!plainIdentifier(*id)) {
            out.error = "the matchmaker's answer lacks a plain roomId, sessionId or processId";
            return out;
        }
    out.seat = std::move(seat);
    return out;
}

std::string roomTarget(const ServerAddress& server, const SeatReservation& seat,
                       std::string_view reconnectionToken) {
    std::string target =
        server.path + "/" + seat.processId + "/" + seat.roomId + "?sessionId=" + seat.sessionId;
    // For ids p1, r1, s1, an empty path and token t this gives
    // "/p1/r1?sessionId=s1&reconnectionToken=t&skipHandshake=true".
    if (!reconnectionToken.empty())
        target += "&reconnectionToken=" + std::string(reconnectionToken) + "&skipHandshake=true";
    return target;
}

} // namespace fb::net
