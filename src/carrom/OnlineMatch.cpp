/*
 * Keeps the local board in step with the referee over the session's queue of rest states. Every
 * frame the link is checked first, then a waiting result, then the turn timer, and last the front
 * of the queue. A queue entry goes through two stages: its input is played here if this board has
 * not seen it, and once the board is at rest again the referee's positions and counts are taken
 * and the entry is removed. The match finishes either in settle, with a result, or in
 * endWithoutResult, with the fee given back; the shared settled flag keeps the two from both
 * running.
 */
#include "carrom/OnlineMatch.h"

#include "carrom/BlackPlacement.h"
#include "carrom/GameplayUi.h"
#include "carrom/InputControls.h"
#include "carrom/PlayControls.h"
#include "carrom/TurnTimer.h"
#include "carrom/WhitePlacement.h"
#include "carrom_flow/OnlineSession.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "kit/BoardLayout.h"
#include "kit/DiscBody.h"
#include "kit/FineTurn.h"
#include "kit/SteadyAim.h"
#include "services/Balances.h"
#include "services/StoredKeys.h"

#include <algorithm>
#include <cmath>

namespace keys = services::keys;

namespace carrom {

fb::EngineLocal<OnlineMatch> OnlineMatch::instance;

namespace {
/// Frames a remote placement is given to settle before its shot, as the referee gives it.
constexpr int PlacementFrames = 3;
} // namespace

void OnlineMatch::awake() {
    instance = this;
}

// Looked up anew on each use and null until the session has started, so callers treat "no session"
// and "not started" alike and do nothing.
OnlineSession* OnlineMatch::session() const {
    auto* s = const_cast<fb::Engine&>(engine()).findSystem<OnlineSession>();
    return s && s->started() ? s : nullptr;
}

// Missing controls count as not ready, which leaves queued rests waiting instead of losing them.
bool OnlineMatch::boardReady() const {
    auto* pc = PlayControls::instance.get();
    return pc && pc->readyForShot();
}

bool OnlineMatch::myTurnOnBoard() const {
    auto* pc = PlayControls::instance.get();
    return pc && (seat_ == "white" ? pc->WhiteTurn : pc->BlackTurn);
}

// A remote shot passes through the same striker input as a finger, so it must be let through here
// whatever the turn or link says. For the local player a queued rest also blocks the hand, since
// taking it may still move the discs and change the turn number.
bool OnlineMatch::handFree() const {
    if (remote_) return true;
    auto* s = session();
    return s && !ended_ && !s->shotInFlight && s->rests.empty() && !s->opponentAway && myTurnOnBoard() &&
           boardReady() && s->state() == fb::net::LinkState::Connected;
}

// The remote check stops the opponent's replayed shot from being sent back to the server as one of
// ours. The direction is sent as fired, with a fine turn of 0.
void OnlineMatch::shotFired(float x, fb::Vec2 direction, float power) {
    if (remote_) return;
    auto* s = session();
    if (!s) return;
    s->sendShot(turn, x, direction.x, direction.y, power, 0);
}

void OnlineMatch::update() {
    auto* s = session();
    if (!s) return;
    seat_ = s->mySeat();
    auto* ui = GameplayUi::Instance1.get();
    if (!namesShown_ && ui) {
        const auto& st = *s->started();
        ui->hud.showNames(st.whiteName, st.blackName);
        namesShown_ = true;
    }
    watchLink(*s);
    if (ended_) return;
    settle(*s);
    if (ended_) return;

    auto* timer = TurnTimer::InstanceTimer.get();
    const bool mine = myTurnOnBoard();
    // The opponent's time is the server's: their turn passes only when the server says so. So is this
    // device's while its last shot's rest is on its way: the board may not pass a turn the referee has
    // not yet decided.
    const bool waiting = s->shotInFlight || !s->rests.empty();
    // held_ is set only if the timer was running, so a halt made elsewhere is not undone later by
    // the branch below. Once an input is played or being placed this branch keeps out; otherwise
    // it would freeze the timer that playInput has just set to run out.
    if (timer && (!mine || waiting) && !inputPlayed_ && placing_ < 0) {
        if (!timer->IsStop) held_ = true;
        timer->IsStop = true;
    } else if (timer && mine && held_) {
        held_ = false;
        timer->IsStop = false;
    }
    // Applied once, on the frame the turn comes to this seat. The time left is lowered but not
    // raised: 20 seconds become 16, while 9 stay 9.
    if (timer && mine && !wasMyTurn_) {
        timer->TotalTurnTime = TurnSeconds;
        timer->TurnTime = std::min(timer->TurnTime, TurnSeconds);
    }
    wasMyTurn_ = mine;

    if (placing_ >= 0) {
        // Counts 3, 2, 1 over three waiting frames; the next frame finds 0 and fires. Returning
        // here also keeps the rest from being taken before its shot has been played.
        if (placing_-- > 0) return;
        auto* pc = PlayControls::instance.get();
        auto* in = InputControls::instance.get();
        if (pc && in) {
            if (fb::GameObject* striker = pc->Striker.get()) {
                fb::Vec3 at = striker->transform().position();
                // The x from the message replaces the one the slider gave, which may have been
                // clamped; y and z stay as the board placed them.
                at.x = pendingShot_.value("x", 0.0f);
                striker->transform().setPosition(at);
            }
            const fb::Vec2 dir =
                kit::turned(fb::Vec2{pendingShot_.value("dx", 0.0f), pendingShot_.value("dy", 0.0f)},
                            -static_cast<float>(pendingShot_.value("fine", 0)) * kit::FineTurn::StepDegrees);
            // Raised just around the call, so handFree and shotFired see this one shot as the
            // opponent's. Left set, it would let the local player shoot at any time without the
            // shots being sent.
            remote_ = true;
            in->ShootStriker(dir.x, dir.y, pendingShot_.value("power", 0.0f));
            remote_ = false;
        }
        placing_ = -1;
        return;
    }
    if (s->rests.empty()) return;
    const nlohmann::json& front = s->rests.front();
    const bool hasInput = front.contains("input") && front["input"].is_object();
    const bool byMe = front.value("by", std::string()) == seat_;
    // Waits for a still board, because an input played into moving discs would start from another
    // position than the referee's.
    if (hasInput && !inputPlayed_ && boardReady()) {
        const auto& input = front["input"];
        const bool timeout = input.value("type", std::string()) == "timeout";
        // A shot of this device was played here already; a timeout may still have to run out here.
        if (!byMe || (timeout && myTurnOnBoard())) {
            inputPlayed_ = playInput(input);
            return;
        }
        inputPlayed_ = true;
    }
    // An entry without an input, or with one played already, needs just its positions taken. After
    // a replayed shot this is reached in a later frame, when the discs have stopped. The entry is
    // removed last because takeRest reads from it.
    if ((!hasInput || inputPlayed_) && boardReady()) {
        takeRest(front["rest"]);
        s->rests.pop_front();
        inputPlayed_ = false;
    }
}

bool OnlineMatch::playInput(const nlohmann::json& input) {
    auto* pc = PlayControls::instance.get();
    if (!pc) return false;
    if (input.value("type", std::string()) == "timeout") {
        if (auto* t = TurnTimer::InstanceTimer.get()) {
            t->IsStop = false;
            t->TurnTime = 0;
        }
        return true;
    }
    pendingShot_ = input;
    const float x = input.value("x", 0.0f);
    // Maps the base line, centred on x = 0, to the slider's 0 to 1: the centre gives 0.5, and half
    // a slide length to either side gives 0 or 1.
    const float slider = std::clamp(x / kit::layout::SlideLength + 0.5f, 0.0f, 1.0f);
    if (pc->WhiteTurn) {
        if (auto* w = pc->WhiteBreakPoint.get()) w->setSliderValue(slider);
    } else if (auto* b = pc->BlackBreakPoint.get()) {
        b->setSliderValue(slider);
    }
    placing_ = PlacementFrames;
    return true;
}

void OnlineMatch::takeRest(const nlohmann::json& rest) {
    auto* pc = PlayControls::instance.get();
    if (!pc || !rest.is_object()) return;
    if (auto t = rest.find("turn"); t != rest.end() && t->is_number_integer()) turn = t->get<int64_t>();
    const auto pieces = rest.find("pieces");
    if (pieces == rest.end() || !pieces->is_object()) return;
    bool moved = false;
    // Pieces are matched by object name. A null entry takes the piece off the board, a pair of
    // numbers puts it there, and a missing or malformed entry leaves it untouched.
    auto take = [&](const fb::Ref<fb::GameObject>& r) {
        fb::GameObject* o = r.get();
        if (!o) return;
        auto it = pieces->find(o->name());
        if (it == pieces->end()) return;
        if (it->is_null()) {
            if (o->activeInHierarchy()) o->setActive(false), moved = true;
            return;
        }
        if (!it->is_array() || it->size() != 2) return;
        if (!o->activeSelf()) o->setActive(true), moved = true;
        // The referee's board is at rest: so is this one from here on.
        if (auto* body = o->getComponent<fb::Rigidbody2D>()) {
            body->setVelocity({0, 0});
            body->setAngularVelocity(0);
        }
        fb::Vec3 p = o->transform().position();
        const auto x = (*it)[0].get<float>(), y = (*it)[1].get<float>();
        if (p.x != x || p.y != y) {
            moved = true;
            p.x = x;
            p.y = y;
            o->transform().setPosition(p);
        }
    };
    for (const auto& d : pc->WhiteDiscs)
        take(d);
    for (const auto& d : pc->BlackDiscs)
        take(d);
    take(pc->Queen);
    take(pc->Striker);
    if (auto c = rest.find("counts"); c != rest.end() && c->is_object()) {
        // A count missing from the message keeps its local value.
        pc->NoOfWhiteDiscPocked = c->value("white", pc->NoOfWhiteDiscPocked);
        pc->NoOfBlackDiscPocked = c->value("black", pc->NoOfBlackDiscPocked);
        pc->PlayerWScoreCounter = c->value("whitePoints", pc->PlayerWScoreCounter);
        pc->PlayerBScoreCounter = c->value("blackPoints", pc->PlayerBScoreCounter);
        pc->TotalBallPockedCounter = c->value("pocketed", pc->TotalBallPockedCounter);
    }
    const std::string next = rest.value("next", std::string());
    // A differing turn is just logged; the board's own turn is not changed here.
    if (pc->once && !next.empty() && (next == "white") != pc->WhiteTurn)
        fb::Log::warn("online: this board gives the turn to the other side than the referee's (" + next +
                      ")");
    if (moved) fb::Log::info("online: the board was set to the referee's at turn " + std::to_string(turn));
}

void OnlineMatch::watchLink(OnlineSession& s) {
    auto* ui = GameplayUi::Instance1.get();
    const auto state = s.state();
    if (ui && !ended_) {
        if (state == fb::net::LinkState::Reconnecting) {
            fb::setActive(ui->network.InternetAlertPanel, true);
        } else if (state == fb::net::LinkState::Connected) {
            fb::setActive(ui->network.InternetAlertPanel, false);
        }
    }
    // A result already received outranks a lost link or an abandoned match: it is left to settle,
    // so a winner is still paid if the server goes away right after sending it.
    if (ended_ || settled || s.result) return;
    if (s.abandoned) return endWithoutResult(s, "the match was abandoned: " + *s.abandoned);
    if (fb::net::linkStateIsFinal(state)) endWithoutResult(s, "the game server is gone");
}

void OnlineMatch::endWithoutResult(OnlineSession& s, const std::string& why) {
    ended_ = true;
    settled = true;
    auto& p = profile();
    const int32_t fee = s.started()->fee;
    // The flag is cleared before the coins are added, so one held fee leads to one refund or one
    // prize, not both.
    if (s.feeHeld) {
        s.feeHeld = false;
        p.transaction([&] {
            services::Balances(p).add(keys::Coins, fee, 0);
            return true;
        });
    }
    fb::Log::warn("online: " + why + "; the match ends with no result and the fee of " + std::to_string(fee) +
                  " is returned");
    if (auto* ui = GameplayUi::Instance1.get()) {
        ui->IsStopGame = true;
        fb::setActive(ui->network.InternetAlertPanel, false);
        fb::setActive(ui->network.InternetLostPanel, true);
    }
    s.end();
}

void OnlineMatch::settle(OnlineSession& s) {
    if (settled || !s.result) return;
    // The board is brought to the referee's last rest before the result shows.
    if (!s.rests.empty()) return;
    settled = true;
    const auto& r = *s.result;
    // Payment goes by session id, while the panel below names the winner by colour. The prize
    // falls back to the one agreed at the start when the result carries none.
    const bool won = r.value("winnerId", std::string()) == s.sessionId();
    const int32_t prize = r.value("prize", s.started()->prize);
    auto& p = profile();
    if (s.feeHeld) {
        s.feeHeld = false;
        if (won)
            p.transaction([&] {
                services::Balances(p).add(keys::Coins, prize, 0);
                return true;
            });
    }
    fb::Log::info("online: " + r.value("reason", std::string()) +
                  (won ? "; prize paid" : "; the fee is lost"));
    auto* ui = GameplayUi::Instance1.get();
    auto* pc = PlayControls::instance.get();
    if (ui && pc) {
        ui->Winner = r.value("winner", std::string()) == "white" ? "White" : "Black";
        // Cleared before the call so that the result is announced once, and not at all if the
        // board has already ended its match.
        if (pc->once) {
            pc->once = false;
            ui->ResultCall();
        }
    }
    s.end();
}

void OnlineMatch::reflect(fb::Reflection& r) {
    r.field("turn", turn);
    r.field("settled", settled);
}

} // namespace carrom
