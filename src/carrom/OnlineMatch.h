#pragma once
#include "engine/core/Component.h"
#include "engine/core/EngineLocal.h"
#include "engine/math/Vec2.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace carrom {

class OnlineSession;

/// The online side of a two-player match played through the game server (the opponent search's
/// OnlineSession, started). Added to the match scene only when such a session exists; every offline
/// path stays as it is.
///
/// - The device's player shoots only on its own seat's turn, once the last rest state has been taken;
///   each shot a finger (or ShootStriker) fires is sent as the server's shot message in world units.
/// - The opponent's shot, arriving with the referee's rest state, is played at the first frame the board
///   stands at rest on the shooter's base line, through the striker input's own ShootStriker; a timeout
///   lets the turn timer run out. The device's turn timer is held while the opponent has the turn.
/// - Each time the board comes to rest after a played input, the referee's positions and counts are
///   taken, so two devices never drift apart.
/// - The link's state drives the match display's network watch (NO INTERNET while reconnecting, the
///   lost panel once lost). The server's result pays the winner the prize once; the loser's fee was
///   taken at the start. A server gone (lost, or the match abandoned) returns the fee and ends the match
///   with one line in the log.
///
/// Published as `instance` when created.
class OnlineMatch : public fb::Component {
    FB_COMPONENT_AS(OnlineMatch, "OnlineMatch")
public:
    static fb::EngineLocal<OnlineMatch> instance;

    /// Local turn time: below the server's 20 s, so the device passes a turn before the server does.
    static constexpr float TurnSeconds = 16;

    /// The turn number the next shot must carry.
    int64_t turn = 1;
    /// The result has been settled (paid, or the fee returned).
    bool settled = false;

    void awake() override;
    void update() override;

    /// Whether the device's player may aim and shoot now.
    bool handFree() const;
    /// Whether the shot firing now is the opponent's, played from the network.
    bool playingRemote() const { return remote_; }
    /// A shot of the device's player left the striker input: sends it.
    void shotFired(float x, fb::Vec2 direction, float power);

protected:
    void reflect(fb::Reflection& r) override;

private:
    OnlineSession* session() const;
    bool boardReady() const;
    bool myTurnOnBoard() const;
    void watchLink(OnlineSession& s);
    void settle(OnlineSession& s);
    void endWithoutResult(OnlineSession& s, const std::string& why);
    bool playInput(const nlohmann::json& input);
    void takeRest(const nlohmann::json& rest);

    std::string seat_;
    bool namesShown_ = false;
    bool remote_ = false;
    /// The front rest's input has been played on this board.
    bool inputPlayed_ = false;
    /// Frames left before a placed remote shot fires (the placement settles first, as a slide does).
    int placing_ = -1;
    nlohmann::json pendingShot_;
    bool wasMyTurn_ = false;
    /// The turn timer was halted here (not by a shot), and runs again once this device may play.
    bool held_ = false;
    bool ended_ = false;
};

} // namespace carrom
