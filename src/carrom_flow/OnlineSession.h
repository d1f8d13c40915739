#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/net/LinkState.h"
#include "engine/net/RoomLink.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace fb {
class Engine;
class Profile;
} // namespace fb

namespace carrom {

/// One online carrom match's seat in the server's room "carrom", held by the engine across the search
/// and the match scenes. The link is polled once a frame, in beginFrame, before any component runs, so
/// what a frame sees of the network is fixed when the frame begins; components read what arrived here.
///
/// Nothing exists until `begin` is called: a game with no server address never opens a link.
class OnlineSession : public fb::EngineSystem {
public:
    /// What the room's "start" said: the seed of the match, both seats and the stake.
    struct Start {
        uint32_t seed = 0;
        std::string whiteName, blackName, whiteId, blackId;
        int32_t fee = 0, prize = 0;
    };

    explicit OnlineSession(fb::Engine& engine) : engine_(engine) {}
    ~OnlineSession() override;

    /// The address `--server` gave (empty: none); it comes before $FLICKBOARD_SERVER and the stored
    /// "ServerAddress".
    static void setAddressOverride(std::string address);
    /// The server to play on: `--server`, else $FLICKBOARD_SERVER, else the stored setting; empty for none.
    static std::string configuredAddress(const fb::Profile& profile);

    /// Opens a link and asks the room "carrom" for a seat at stake level `stake` under `name`. A bad
    /// address is logged in one line and returns false (no link is opened). Ends any earlier session.
    bool begin(const std::string& address, int stake, const std::string& name);
    /// Leaves the room (if in one) and forgets the match.
    void end();
    bool active() const { return link_ != nullptr; }

    /// Drops the socket without leaving, as a lost network would, keeping the token that takes the seat
    /// back; `comeBack` takes it again. For tests of a player who drops and returns.
    void dropLink();
    void comeBack();

    void beginFrame() override;

    /// As of this frame's poll.
    fb::net::LinkState state() const;
    bool wasConnected() const { return link_ && link_->wasConnected(); }
    const std::optional<Start>& started() const { return start_; }
    const std::string& sessionId() const { return sessionId_; }
    /// "white" or "black" once started, else empty.
    std::string mySeat() const;
    std::string opponentName() const;

    /// The rest states to apply, oldest first: {"by", "input", "rest"} from "rest" messages, and
    /// {"rest"} alone (no input to play) from "resume" and "correct".
    std::deque<nlohmann::json> rests;
    /// The room's "result" ({winner, winnerId, name, reason, fee, prize, rest}) once it came.
    std::optional<nlohmann::json> result;
    /// The room's "abandoned" reason once it came (no coins move).
    std::optional<std::string> abandoned;
    /// A shot of this device is on its way and its rest state has not come (nor its refusal).
    bool shotInFlight = false;
    /// The opponent dropped and is not back yet.
    bool opponentAway = false;
    /// The entry fee was taken for this match and not yet settled by a result, an abandonment or a loss
    /// of the server.
    bool feeHeld = false;

    /// Sends the shot message {turn, x, dx, dy, power, fine}.
    void sendShot(int64_t turn, float x, float dx, float dy, float power, int fine);

private:
    void onMessage(const std::string& type, const nlohmann::json& body);

    fb::Engine& engine_;
    std::unique_ptr<fb::net::RoomLink> link_;
    std::optional<Start> start_;
    std::string sessionId_, token_;
    /// The referee's latest board, taken again when a shot of this device is refused.
    nlohmann::json lastRest_;
    fb::net::ServerAddress address_;
};

} // namespace carrom
