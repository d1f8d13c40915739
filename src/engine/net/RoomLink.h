#pragma once
#include "engine/net/LinkEvent.h"
#include "engine/net/LinkState.h"
#include "engine/net/Payload.h"
#include "engine/net/SeatReservation.h"
#include "engine/net/ServerAddress.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fb::net {

class RoomSession;
struct LinkInbox;

/// One seat in one room of a game server: the matchmaker's seat reservation over HTTP, then the room's
/// WebSocket, typed msgpack messages both ways, leaving, and taking the seat again with the reconnection
/// token when the socket drops.
///
/// The socket lives on a worker thread of the link's own. Nothing that arrives reaches the game by
/// itself: the game calls poll() once at the start of a frame and acts on what it returns, so what a
/// frame sees is fixed when the frame begins. Every call is made from the game's thread; join, send and
/// leave hand their work to the worker and return at once.
///
/// Failures never throw: they arrive as a State event (Refused, Lost) and poll() logs each in one line
/// saying what to check. Bad frames from the server are logged and dropped; the link goes on.
class RoomLink {
public:
    struct Settings {
        /// One attempt to reach the server (name lookup, connect, the HTTP round trip or the socket's
        /// handshake, the room's join) may take this long.
        double connectSeconds = 5;
        /// A dropped link tries to take its seat again for this long before it is Lost (the server holds
        /// a dropped seat for 20 s).
        double reconnectSeconds = 20;
        /// A message from the server longer than this drops the socket (which is then reconnected).
        std::size_t maxMessageBytes = 64 * 1024;
        /// Messages sent while the link is connecting or reconnecting wait, up to this many.
        std::size_t maxWaiting = 64;
        /// After leave(), the server has this long to close the socket before the link closes it.
        double leaveSeconds = 2;
    };

    explicit RoomLink(ServerAddress server);
    RoomLink(ServerAddress server, Settings settings);
    /// Closes the socket without leaving (the server sees a drop). May wait for a name lookup in progress.
    ~RoomLink();
    RoomLink(const RoomLink&) = delete;
    RoomLink& operator=(const RoomLink&) = delete;

    /// Reserve a seat in a room named `room` (A-Z a-z 0-9 _ -) with `options` (a JSON object the server's
    /// room reads), then open its socket. Only on an Idle link: a link holds one seat for its life.
    void joinOrCreate(std::string_view room, const nlohmann::json& options = nlohmann::json::object());
    void join(std::string_view room, const nlohmann::json& options = nlohmann::json::object());
    void create(std::string_view room, const nlohmann::json& options = nlohmann::json::object());
    /// Take a seat again with the reconnection token ("roomId:token") of an earlier link, within the
    /// time the server holds it. A malformed token makes the link Refused.
    void reconnect(std::string_view reconnectionToken);

    /// A typed message: `type` (1 to 256 bytes) and its msgpack bytes (none for a bare message). Sent
    /// when connected; held while connecting or reconnecting (up to Settings::maxWaiting, then dropped
    /// with a line); dropped with a line once the link is final. Only after a join.
    void send(std::string_view type, std::span<const uint8_t> payload = {});
    /// send() with `value` packed as msgpack.
    template <class T> void sendValue(std::string_view type, const T& value) {
        const auto bytes = packPayload(value);
        send(type, bytes);
    }
    /// Leave the room: the server is told, and the link becomes Closed.
    void leave();

    /// What arrived since the last poll, oldest first; logs each failure in one line. Call once at the
    /// start of a frame.
    std::vector<LinkEvent> poll();

    /// As of the last poll (Connecting right after a join call).
    LinkState state() const { return state_; }
    /// Whether the link was ever Connected, as of the last poll: a link Lost before it tells of a server
    /// that cannot be reached, one Lost after of a connection that went.
    bool wasConnected() const { return wasConnected_; }
    /// The room, this client's session in it and the token that takes the seat again ("roomId:token"),
    /// as of the last poll; empty before the first Connected.
    const std::string& roomId() const { return roomId_; }
    const std::string& sessionId() const { return sessionId_; }
    const std::string& reconnectionToken() const { return reconnectionToken_; }
    const ServerAddress& server() const { return server_; }

private:
    void start(JoinMethod method, std::string_view room, std::string body);

    ServerAddress server_;
    Settings settings_;
    std::shared_ptr<LinkInbox> inbox_;
    std::unique_ptr<RoomSession> session_;
    LinkState state_ = LinkState::Idle;
    bool wasConnected_ = false;
    std::string roomId_, sessionId_, reconnectionToken_;
};

} // namespace fb::net
