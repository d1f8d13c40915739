/*
 * The game-thread side of a room link: it checks the arguments, hands the work to a RoomSession
 * and collects the results from an inbox both share. The four ways of joining all end in start(),
 * which accepts only an Idle link. After that, state and identifiers change only in poll(), which
 * empties the inbox and replays its State events onto the members.
 */
#include "engine/net/RoomLink.h"

#include "engine/base/Assert.h"
#include "engine/log/Log.h"
#include "engine/net/RoomSession.h"
#include "engine/net/WireFormat.h"

namespace fb::net {

RoomLink::RoomLink(ServerAddress server) : RoomLink(std::move(server), Settings{}) {}

RoomLink::RoomLink(ServerAddress server, Settings settings)
    : server_(std::move(server)), settings_(settings), inbox_(std::make_shared<LinkInbox>()) {
    FB_ASSERT(!server_.host.empty() && server_.port != 0, "a RoomLink needs a parsed ServerAddress");
}

RoomLink::~RoomLink() = default;

// For Reconnect, `room` carries the whole token and `body` is replaced; for the other methods they
// are the room name and the options as JSON text.
void RoomLink::start(JoinMethod how, std::string_view room, std::string body) {
    FB_ASSERT(state_ == LinkState::Idle, "a RoomLink joins once: make a new RoomLink for another seat");
    std::string token;
    std::string target(room);
    if (how == JoinMethod::Reconnect) {
        // Split at the first colon: "abc:xyz" gives target "abc" and token "xyz". Without a colon
        // the whole text is the target and the token stays empty.
        const auto colon = room.find(':');
        target = std::string(room.substr(0, colon));
        token = colon == std::string_view::npos ? std::string() : std::string(room.substr(colon + 1));
        if (!plainIdentifier(target) || !plainIdentifier(token)) {
            // A token comes from stored data or another run: bad data, not a mistake of the caller.
            state_ = LinkState::Refused;
            // No session exists to report this, so the event is queued here and the game learns of
            // the refusal from poll() like any other. Its kind is State by default.
            LinkEvent event;
            event.state = LinkState::Refused;
            event.text = "the reconnection token is not of the form roomId:token";
            inbox_->push(event);
            inbox_->warn("net: " + event.text);
            return;
        }
        body = nlohmann::json{{"reconnectionToken", token}}.dump();
    } else {
        FB_ASSERT(plainIdentifier(target), "a room name is 1 to 64 of A-Z a-z 0-9 _ -");
    }
    // Set at once rather than through an event, so a second join before the next poll() already
    // fails the Idle check.
    state_ = LinkState::Connecting;
    session_ = std::make_unique<RoomSession>(server_, settings_, inbox_);
    session_->start(how, std::move(target), std::move(body), std::move(token));
}

void RoomLink::joinOrCreate(std::string_view room, const nlohmann::json& options) {
    FB_ASSERT(options.is_object(), "join options are a JSON object");
    start(JoinMethod::JoinOrCreate, room, options.dump());
}

void RoomLink::join(std::string_view room, const nlohmann::json& options) {
    FB_ASSERT(options.is_object(), "join options are a JSON object");
    start(JoinMethod::Join, room, options.dump());
}

void RoomLink::create(std::string_view room, const nlohmann::json& options) {
    FB_ASSERT(options.is_object(), "join options are a JSON object");
    start(JoinMethod::Create, room, options.dump());
}

void RoomLink::reconnect(std::string_view reconnectionToken) {
    start(JoinMethod::Reconnect, reconnectionToken, {});
}

void RoomLink::send(std::string_view type, std::span<const uint8_t> payload) {
    FB_ASSERT(state_ != LinkState::Idle, "join a room before sending on its link");
    // Past the Idle check, a missing session means that start() refused a malformed token.
    if (!session_) {
        Log::warn("net: message \"" + std::string(type) + "\" not sent: the link is " +
                  linkStateName(state_));
        return;
    }
    session_->send(wire::encodeMessage(type, payload), std::string(type));
}

void RoomLink::leave() {
    // state_ is left alone here; it follows once poll() reads the session's State event.
    if (session_) session_->leave();
}

std::vector<LinkEvent> RoomLink::poll() {
    std::vector<LinkEvent> events;
    std::vector<std::string> warnings;
    {
        // Swapping with empty vectors keeps the lock short: logging and the state updates below
        // run without it.
        std::lock_guard lock(inbox_->mutex);
        events.swap(inbox_->events);
        warnings.swap(inbox_->warnings);
    }
    for (const auto& line : warnings)
        Log::warn(line);
    for (const auto& e : events) {
        if (e.kind != LinkEvent::Kind::State) continue;
        // Events apply in order, so after Connecting and Connected in one batch the link reads
        // Connected, while the caller still gets both.
        state_ = e.state;
        if (e.state == LinkState::Connected) {
            wasConnected_ = true;
            // Written only on Connected, so the identifiers of the last connection remain readable
            // after the link drops or closes.
            roomId_ = e.roomId;
            sessionId_ = e.sessionId;
            reconnectionToken_ = e.reconnectionToken;
        }
    }
    return events;
}

} // namespace fb::net
