#pragma once
#include "engine/net/ServerAddress.h"

#include <optional>
#include <string>
#include <string_view>

namespace fb::net {

/// A seat the server's matchmaker holds for this client in one room: what the matchmake POST answers,
/// and what the room's socket is opened with.
struct SeatReservation {
    std::string roomName, roomId, sessionId, processId;
    /// Set when the seat is held for a reconnection (the token part after "roomId:").
    std::string reconnectionToken;
};

/// What a matchmake POST answered: a seat, or the server's refusal (its code and message).
struct MatchmakeAnswer {
    std::optional<SeatReservation> seat;
    int code = 0;
    std::string error;
};

/// The matchmaker's methods this link uses.
enum class JoinMethod { JoinOrCreate, Join, Create, Reconnect };
const char* joinMethodName(JoinMethod method);

/// Whether `name` may stand in a URL path as a room name, a room or session id or a token: 1 to 64 of
/// A-Z a-z 0-9 _ -.
bool plainIdentifier(std::string_view name);

/// The HTTP target of a matchmake POST ("/matchmake/joinOrCreate/carrom" below the server's path).
std::string matchmakeTarget(const ServerAddress& server, JoinMethod method, std::string_view room);

/// Reads the matchmaker's answer to a POST: status 200 with the seat's JSON, or an error status with the
/// server's `{"code", "error"}`. A body that is not what a matchmaker sends (not JSON, ids missing or
/// holding characters a URL path cannot carry) is a refusal with code 0 and a line saying why.
MatchmakeAnswer readMatchmakeAnswer(unsigned status, std::string_view body);

/// The WebSocket target of the room's socket for `seat`; `reconnectionToken` non-empty reopens a
/// dropped seat without the state handshake the client already has.
std::string roomTarget(const ServerAddress& server, const SeatReservation& seat,
                       std::string_view reconnectionToken = {});

} // namespace fb::net
