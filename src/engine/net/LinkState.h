#pragma once

namespace fb::net {

/// Where a room link stands, as the game shows it.
enum class LinkState {
    Idle,         ///< not asked to join yet
    Connecting,   ///< reserving a seat and opening the room's socket
    Connected,    ///< in the room: messages flow
    Reconnecting, ///< the socket dropped; the seat is being taken again with the reconnection token
    Refused,      ///< the server answered and said no (no such room, join refused, seat expired)
    Lost,         ///< the server cannot be reached, or the link dropped and did not come back in time
    Closed,       ///< left the room (this side asked, or the server closed the room)
};

inline const char* linkStateName(LinkState s) {
    switch (s) {
    case LinkState::Idle:
        return "idle";
    case LinkState::Connecting:
        return "connecting";
    case LinkState::Connected:
        return "connected";
    case LinkState::Reconnecting:
        return "reconnecting";
    case LinkState::Refused:
        return "refused";
    case LinkState::Lost:
        return "lost";
    case LinkState::Closed:
        return "closed";
    }
    return "?";
}

/// No message will flow again on a link in this state.
inline bool linkStateIsFinal(LinkState s) {
    return s == LinkState::Refused || s == LinkState::Lost || s == LinkState::Closed;
}

} // namespace fb::net
