#pragma once
#include "engine/net/LinkEvent.h"
#include "engine/net/RoomLink.h"
#include "engine/net/SeatReservation.h"
#include "engine/net/ServerAddress.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace fb::net {

/// What the worker hands the game thread: events, and lines to log when the game polls.
struct LinkInbox {
    std::mutex mutex;
    std::vector<LinkEvent> events;
    std::vector<std::string> warnings;

    void push(LinkEvent event);
    void warn(std::string line);
};

/// The worker side of a RoomLink: its thread, the HTTP request and the room's socket. Every call is
/// handed to the worker and returns at once; destruction closes everything and joins the thread.
class RoomSession {
public:
    RoomSession(ServerAddress server, RoomLink::Settings settings, std::shared_ptr<LinkInbox> inbox);
    ~RoomSession();
    RoomSession(const RoomSession&) = delete;
    RoomSession& operator=(const RoomSession&) = delete;

    /// Reserve a seat with `method` in `room` (a JSON body), or take one again (`reconnectionToken`
    /// with JoinMethod::Reconnect; `room` is then the room id), then open the room's socket.
    void start(JoinMethod method, std::string room, std::string body, std::string reconnectionToken);
    /// A frame ready to go; `type` names it in log lines.
    void send(std::vector<uint8_t> frame, std::string type);
    void leave();

private:
    class Machine;
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

} // namespace fb::net
