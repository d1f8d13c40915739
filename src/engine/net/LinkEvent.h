#pragma once
#include "engine/net/LinkState.h"
#include "engine/net/Payload.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fb::net {

/// One thing that happened on a room link, handed to the game at the start of a frame.
struct LinkEvent {
    enum class Kind {
        State,        ///< the link's state changed to `state`; `text` says why (empty when all is well)
        Message,      ///< a typed message: `type` and its msgpack `payload`
        MessageBytes, ///< a typed message of raw bytes: `type` and `bytes`
        RoomState,    ///< the room's schema state or a patch of it (`code` tells which), passed on raw
        ServerError,  ///< the room reported an error: `code` and `text`
    };
    Kind kind = Kind::State;
    LinkState state = LinkState::Idle;
    std::string type;
    /// A numeric message type, spelt as its digits in `type`.
    bool numericType = false;
    Payload payload;
    std::vector<uint8_t> bytes;
    int64_t code = 0;
    std::string text;
    /// State Connected: the room, this client's session and the token that takes the seat again.
    std::string roomId, sessionId, reconnectionToken;
};

} // namespace fb::net
