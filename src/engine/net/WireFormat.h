#pragma once
#include "engine/net/Payload.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The room protocol's frames: one WebSocket binary message each, a leading code byte (its low five bits;
/// the high three are modifiers), then the code's fields. Strings and numbers in the frame header use the
/// protocol's own msgpack-like encoding with little-endian lengths; a typed message's payload is plain
/// msgpack.
namespace fb::net::wire {

using Bytes = std::vector<uint8_t>;

enum class Code : uint8_t {
    JoinRoom = 10,
    Error = 11,
    LeaveRoom = 12,
    RoomData = 13,
    RoomState = 14,
    RoomStatePatch = 15,
    RoomDataBytes = 17,
    Ping = 18,
};

/// Close codes the server sends with a WebSocket close.
namespace close {
inline constexpr uint16_t Normal = 1000;
inline constexpr uint16_t GoingAway = 1001;
inline constexpr uint16_t NoStatus = 1005;
inline constexpr uint16_t Abnormal = 1006;
inline constexpr uint16_t Consented = 4000;
inline constexpr uint16_t ServerShutdown = 4001;
inline constexpr uint16_t WithError = 4002;
inline constexpr uint16_t FailedToReconnect = 4003;
inline constexpr uint16_t MayTryReconnect = 4010;
} // namespace close

/// The longest message type a frame may name.
inline constexpr std::size_t MaxTypeBytes = 256;

/// A frame that is only its code (the join acknowledgement, leave, ping).
Bytes encodeCode(Code code);
/// A typed message: `type` (at most MaxTypeBytes bytes) and the msgpack bytes of its payload (empty for
/// none).
Bytes encodeMessage(std::string_view type, std::span<const uint8_t> payload);
/// The protocol's string and number encodings, appended to `out`.
void appendString(Bytes& out, std::string_view text);
void appendNumber(Bytes& out, int64_t value);

/// One frame from the server, decoded.
struct ServerFrame {
    enum class Kind { Joined, Error, Leave, Message, MessageBytes, State, Ping };
    Kind kind = Kind::Ping;
    /// Joined: the new reconnection token and the state serializer's name.
    std::string token, serializer;
    /// Error: the error code. State: the frame's code (RoomState or RoomStatePatch).
    int64_t code = 0;
    /// Error: the message. Message, MessageBytes: the type (a numeric type as its decimal digits).
    std::string text;
    bool numericType = false;
    /// Message: the msgpack value.
    Payload payload;
    /// MessageBytes and State: the raw bytes after the header.
    Bytes bytes;
};

/// The frame, or nothing with `why` set to one line saying what is wrong with it. Never reads past the
/// frame, never allocates more than the frame's size allows, whatever the bytes claim.
std::optional<ServerFrame> decodeServerFrame(std::span<const uint8_t> frame, std::string* why);

} // namespace fb::net::wire
