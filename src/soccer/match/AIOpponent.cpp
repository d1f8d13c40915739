/*
 * Plays the computer side. awake() gathers its units into MatchState and start() lines them up, so
 * awake() has to come first. From then on update() watches the turn flags and starts shoot(),
 * which waits, asks pickShooter() for a unit, turns aimPoint() and shotForce() into one impulse
 * and hands over to GameController. The turn flags, unit list and shot counters sit in MatchState,
 * shared with the other match components.
 */
#include "soccer/match/AIOpponent.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "services/StoredKeys.h"
#include "soccer/match/ComputerUnit.h"
#include "soccer/match/GameController.h"
#include "soccer/match/MatchState.h"
#include "soccer/match/UnitMoves.h"
#include "soccer/teams/FormationManager.h"
#include "soccer/teams/TeamsManager.h"

#include <algorithm>
#include <cmath>

namespace soccer {

namespace keys = services::keys;
using GC = GameController;

void AIOpponent::awake() {
    MatchState& match = MatchState::of(engine());
    fb::Engine& e = engine();
    target = e.findWithTag("ball");
    gameController = e.findWithTag("GameController");
    PlayerBasketCenter = e.findWithTag("PlayerBasketCenter");
    match.opponentCanShoot = true;
    match.canPerformCrazyMove = true;
    fb::Profile& p = profile();
    opponentFormation = FormationManager::storedFormation(p, keys::OpponentFormation);
    int flag = TeamsManager::storedTeam(p, keys::OpponentFlag, 1);
    // Emptied before refilling, so a second awake() on the same engine does not list units twice.
    match.opponentTeam.clear();
    int n = 0;
    for (fb::GameObject* o : e.findGameObjectsWithTag("Opponent")) {
        o->setName("Opponent-Player-" + std::to_string(++n));
        if (auto* c = o->getComponent<ComputerUnit>()) c->number = n;
        // The stored number indexes availableFlags, so it is checked at both ends first. When it
        // does not fit, each unit keeps the texture it has but is still numbered and added to the
        // team.
        if (flag >= 0 && flag < static_cast<int>(availableFlags.size())) {
            fb::GameObject* top = o->findChild("Top");
            if (auto* r = (top ? *top : *o).getComponent<fb::MeshRenderer>())
                r->material().mainTexture = availableFlags[static_cast<size_t>(flag)];
        } else {
            fb::Log::warn("No disc top for the computer's team " + std::to_string(flag));
        }
        match.opponentTeam.emplace_back(o);
    }
    if (!target || !PlayerBasketCenter)
        fb::Log::warn(
            "AIOpponent: the scene lacks the ball or \"PlayerBasketCenter\"; the computer cannot aim");
}

void AIOpponent::start() {
    MatchState& match = MatchState::of(engine());
    if (match.isPenaltyKick)
        startSequence(goToPosition(match.opponentTeam, match.AIDestination, 1));
    else
        startSequence(changeFormation(opponentFormation, 1));
}

void AIOpponent::update() {
    MatchState& match = MatchState::of(engine());
    if (match.opponentsTurn && match.opponentCanShoot && !match.gameIsFinished) {
        // Cleared before the sequence starts. shoot() waits at least a second before it strikes,
        // and with the flag still set each frame of that wait would start another shot.
        match.opponentCanShoot = false;
        startSequence(shoot());
    }
}

fb::Sequence AIOpponent::changeFormation(int formation, float speed) {
    return moves::formation(time(), MatchState::of(engine()).opponentTeam, moves::usableFormation(formation),
                            speed, -1);
}

// `units` is a copy of the caller's list, so moving it onward leaves the list in MatchState whole.
fb::Sequence AIOpponent::goToPosition(std::vector<fb::Ref<fb::GameObject>> units, fb::Vec3 position,
                                      float speed) {
    return moves::single(time(), std::move(units), position, speed);
}

// Works in two passes: the nearest active unit far enough on the positive X side of the ball, else
// a random active one. Without a ball it returns nullptr, and shoot() then ends without a shot.
fb::GameObject* AIOpponent::pickShooter() {
    MatchState& match = MatchState::of(engine());
    bestShooter = fb::Ref<fb::GameObject>();
    if (!target) return nullptr;
    fb::Vec3 ball = target->transform().position();
    float best = 1000;
    for (auto& u : match.opponentTeam) {
        if (!u || !u->activeInHierarchy()) continue;
        fb::Vec3 at = u->transform().position();
        // The shot travels toward negative X, so a unit needs more than 1.5 of room on the other
        // side of the ball. With the ball at x = 2, a unit at 3.5 is skipped and one at 3.6
        // qualifies.
        if (at.x <= ball.x + 1.5f) continue;
        float d = (at - ball).length();
        // On equal distances the later unit in the list wins, and a unit more than 1000 away is
        // not taken in this pass.
        if (d <= best) {
            best = d;
            bestShooter = u;
        }
    }
    if (!bestShooter) {
        std::vector<fb::GameObject*> live;
        for (auto& u : match.opponentTeam)
            if (u && u->activeInHierarchy()) live.push_back(u.get());
        if (!live.empty())
            bestShooter = live[static_cast<size_t>(random().range(0, static_cast<int>(live.size())))];
    }
    return bestShooter.get();
}

// Shifts the aim off the ball's centre in Y, so that the disc meets the ball on the side facing
// away from the goal and drives it more along X. A missing goal object is replaced by a fixed
// point; a missing ball makes the shooter's own position the aim.
fb::Vec3 AIOpponent::aimPoint(const fb::GameObject& shooter) const {
    fb::Vec3 s = shooter.transform().position();
    fb::Vec3 ball = target ? target->transform().position() : s;
    fb::Vec3 goal =
        PlayerBasketCenter ? PlayerBasketCenter->transform().position() : fb::Vec3{-15.3f, -1, -0.5f};
    float angle = fb::Vec3::angle(goal - s, ball - s);
    float dy = s.y - ball.y;
    float e = std::fabs(dy);
    float size = shooter.transform().lossyScale().z;
    // Shooter, ball and goal are nearly in line, or the heights differ by at most 0.5, so a
    // straight hit will do.
    if (angle <= 10 || e <= 0.5f) return ball;
    // The shift grows in steps with the height difference. For a unit of size 2 it is 0.8 up to a
    // difference of 1, then 1.0 up to 2, 1.25 up to 3 and 1.6 beyond. A shooter at y = 2 with the
    // ball at y = 0.5 differs by 1.5 and aims at y = -0.5.
    float f = e <= 1 ? size / 2.5f : e <= 2 ? size * 0.5f : e <= 3 ? size / 1.6f : size / 1.25f;
    return ball + fb::Vec3{0, dy > 0 ? -f : f, 0};
}

fb::Vec3 AIOpponent::shotForce(fb::Vec3 direction) const {
    float len = direction.length();
    // A zero direction gives a zero force instead of a division by zero.
    fb::Vec3 force = len > 0 ? direction / len * shootPower : fb::Vec3{};
    fb::Log::info("OLD appliedPower: " + std::to_string(force.length()));
    float power =
        TeamsManager::getTeamSettings(profile(), TeamsManager::storedTeam(profile(), keys::Player2Flag, 0)).x;
    force = force * (power / 60 + 1);
    fb::Log::info("NEW appliedPower: " + std::to_string(force.length()));
    // With shootPower 40 and a team power of 30 the force is 40 * 1.5 = 60, halved here to 30.
    // With shootPower 20 it would be 30 and stay as it is, so the result does not rise steadily
    // with the power.
    if (force.length() >= 40) force = force * 0.5f;
    return force;
}

fb::Sequence AIOpponent::shoot() {
    MatchState& match = MatchState::of(engine());
    if (profile().getInt(keys::CounterType, 0) == 0) {
        if (!match.canPerformCrazyMove) co_return;
        match.canPerformCrazyMove = false;
        // The sequence runs on the controller beside this one, so its delay does not hold up the
        // shot.
        if (auto* gc = gameController ? gameController->getComponent<GameController>() : nullptr)
            gc->startSequence(gc->enableCrazyMoveForAi(forcedCrazyMoveDelay));
    }
    co_await fb::Wait(1);
    if (match.isPenaltyKick) co_await fb::Wait(random().range(2.5f, 5.0f));
    // The whistle or a goal may have come while the computer made up its mind; the next turn change
    // lets it try again.
    if (match.gameIsFinished || match.goalHappened) co_return;
    // Picked after the waits, so the choice rests on where the ball and units are now.
    fb::GameObject* shooter = pickShooter();
    if (!shooter || !target) co_return;
    fb::Vec3 force;
    if (match.isPenaltyKick) {
        float sign = random().value() > 0.5f ? 1.0f : -1.0f;
        // A smaller divisor means a wider miss of the ball's centre: for size 2 the shift runs
        // from about 0.42 (r = 4.75) to 1.29 (r = 1.55), up or down at random.
        float r = random().range(1.55f, 4.75f);
        float size = shooter->transform().lossyScale().z;
        fb::Vec3 aim = target->transform().position() + fb::Vec3{0, -sign * size / r, 0};
        directionToTarget = aim - shooter->transform().position();
        float len = directionToTarget.length();
        // Penalties bypass shotForce(), so neither the team factor nor the halving applies:
        // shootPower 40 gives 36.
        force = len > 0 ? directionToTarget / len * shootPower * 0.9f : fb::Vec3{};
    } else {
        directionToTarget = aimPoint(*shooter) - shooter->transform().position();
        force = shotForce(directionToTarget);
    }
    if (auto* rb = shooter->getComponent<fb::Rigidbody>()) rb->addForce(force, fb::ForceMode::Impulse);
    fb::Log::info(shooter->name() + " shot the ball with a power of " + std::to_string(force.length()));
    // Only the strength decides how the move is counted; exactly 15 is still a pass.
    if (force.length() > 15)
        ++match.opponentShoots;
    else
        ++match.opponentPasses;
    if (auto* gc = gameController ? gameController->getComponent<GameController>() : nullptr)
        gc->startPostShoot("Opponent");
}

void AIOpponent::reflect(fb::Reflection& r) {
    MatchState& match = MatchState::of(engine());
    // Goes straight to shoot(), past the turn and opponentCanShoot checks in update(); the checks
    // inside shoot() still hold.
    r.op("shoot", [this](const fb::Reflection::Args&) { startSequence(shoot()); });
    r.op(
        "changeFormation",
        [this](const fb::Reflection::Args& a) {
            startSequence(
                changeFormation(fb::Reflection::argAs<int>(a.at(0)), fb::Reflection::argAs<float>(a.at(1))));
        },
        2);
    r.field("myTeam", match.opponentTeam);
    r.field("target", target);
    r.field("directionToTarget", directionToTarget);
    r.field("shootPower", shootPower);
    r.field("opponentCanShoot", match.opponentCanShoot);
    r.field("opponentFormation", opponentFormation);
    r.field("forcedCrazyMoveDelay", forcedCrazyMoveDelay);
    r.field("canPerformCrazyMove", match.canPerformCrazyMove);
    r.field("bestShooter", bestShooter);
}

} // namespace soccer
