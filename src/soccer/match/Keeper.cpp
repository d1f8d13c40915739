/*
 * Moves a penalty goalkeeper: update() works out from the round's parity whether this unit keeps
 * goal, then starts either the automatic sway or the finger drag as a sequence that runs over the
 * following frames. start() launches opening() first, and neither move begins until that sequence
 * has raised canMove. The round, the goal and finish flags and the keeper's centre position come
 * from the shared MatchState.
 */
#include "soccer/match/Keeper.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics3d/Physics3D.h"
#include "engine/physics3d/Rigidbody.h"
#include "soccer/match/AnimationController.h"
#include "soccer/match/GameController.h"
#include "soccer/match/MatchState.h"
#include "soccer/match/PenaltyModeController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace soccer {

namespace {

constexpr float PlayZ = -0.5f;

// Eases from a to b with zero speed at both ends. t is clamped, so a last step past 1 still lands
// exactly on b. From 0 to 4, t = 0.25 gives 4 * (0.1875 - 0.03125) = 0.625.
float smoothStep(float a, float b, float t) {
    float u = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * (3 * u * u - 2 * u * u * u);
}

bool computerSide(const std::string& tag) {
    return tag == "Opponent" || tag == "Player_2";
}

std::string vec(fb::Vec3 v) {
    char b[96];
    std::snprintf(b, sizeof b, "(%.1f, %.1f, %.1f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return b;
}

} // namespace

void Keeper::start() {
    if (!penaltyHelperArrow) penaltyHelperArrow = engine().findWithTag("PenaltyHelperArrow");
    if (!cam)
        if (fb::GameObject* c = engine().findWithTag("MainCamera")) cam = c->getComponent<fb::Camera>();
    startSequence(opening());
}

fb::Sequence Keeper::opening() {
    if (!MatchState::of(engine()).isPenaltyKick) {
        setEnabled(false);
        co_return;
    }
    // The hint stays hidden during the delay; update() shows it once canMove is true.
    if (penaltyHelperArrow) penaltyHelperArrow->setActive(false);
    co_await fb::Wait(startDelay);
    canMove = true;
}

void Keeper::update() {
    MatchState& match = MatchState::of(engine());
    if (isTutorial) return;
    // Round 1 is odd, so the "Opponent" or "Player_2" unit keeps goal; in round 2 it is the
    // "Player" unit.
    const bool odd = match.penaltyRound % 2 != 0;
    isGoalkeeper = odd ? computerSide(tag()) : tag() == "Player";
    // Set before the early returns below, so the animation follows a change of role even while a
    // goal or the finish stops movement.
    setAnimation(isGoalkeeper);
    // The hint is the human keeper's: it shows while the player keeps goal, never on the player's kicks.
    if (penaltyHelperArrow && tag() == "Player")
        penaltyHelperArrow->setActive(isGoalkeeper && canMove && !showOnceFlag && !match.gameIsFinished);
    if (!isGoalkeeper || !canMove || match.goalHappened || match.gameIsFinished) return;
    if (computerSide(tag())) {
        startSequence(automaticMove());
        return;
    }
    fb::Input& in = input();
    fb::Vec2 at;
    if (in.touchCount() > 0 && in.touch(0).phase == fb::TouchPhase::Moved)
        at = in.touch(0).position;
    else if (in.mouseButtonDown(0))
        at = in.mousePosition();
    else
        return;
    if (!cam) return;
    ray = cam->screenPointToRay(at);
    hitInfo = fb::Physics3D::raycast(engine(), ray, fb::Physics3D::NoLimit, false);
    if (!hitInfo || !hitInfo->gameObject) return;
    fb::Log::info("objectHit: " + hitInfo->gameObject->name());
    // Tag and name must both match, so a press on another unit of the same side does not start
    // this keeper's drag.
    if (hitInfo->gameObject->tag() == "Player" && hitInfo->gameObject->name() == gameObject().name())
        startSequence(drag());
}

fb::Sequence Keeper::automaticMove() {
    // Lowered for the length of the move: update() tests it each frame and would otherwise start
    // another sway on top of this one.
    canMove = false;
    const fb::Vec3 p = transform().position();
    const float r = random().range(-5.0f, 3.0f);
    // The sign sends the keeper across y = 0 each time. From y = -1 with r = -4 the target is 4;
    // from 4 the next target is zero or below.
    const float s = p.y >= 0 ? -1.0f : 1.0f;
    const float destY = s * std::fabs(r);
    const float x = MatchState::of(engine()).penaltyKickGKPosition.x;
    float t = 0;
    while (t < 1) {
        t += time().deltaTime() * moveSpeed;
        transform().setPosition({x, smoothStep(p.y, destY, t), p.z});
        co_await fb::NextFrame();
    }
    canMove = true;
}

bool Keeper::pointerHeld() const {
    return input().touchCount() > 0 || input().mouseButton(0);
}

fb::Sequence Keeper::drag() {
    MatchState& match = MatchState::of(engine());
    while (isGoalkeeper) {
        if (cam) {
            // The pointer's point on the play plane: the finger stays over the keeper on any camera tilt.
            const fb::Ray r = cam->screenPointToRay(input().mousePosition());
            // Distance along the ray to z = PlayZ. An origin at z = -10 with direction z = 1 gives
            // k = 9.5. A ray almost parallel to the plane would divide by nearly zero, so it uses
            // 0, the ray's origin.
            const float k = std::fabs(r.direction.z) > 1e-6f ? (PlayZ - r.origin.z) / r.direction.z : 0;
            const fb::Vec3 world = r.at(k);
            fb::Log::info("Drag Player pos: " + vec({world.x, world.y, PlayZ}));
            dragTo = {match.penaltyKickGKPosition.x, std::clamp(world.y, BottomLimit, TopLimit), -0.5f};
            transform().setPosition(dragTo);
            // From the first drag frame on, update() keeps the hint hidden.
            showOnceFlag = true;
        }
        // Comes after the drag position is set, so on release the centre overrides it within the
        // same frame.
        if (!pointerHeld()) transform().setPosition(match.penaltyKickGKPosition);
        co_await fb::NextFrame();
    }
}

void Keeper::setAnimation(bool on) {
    if (auto* a = gameObject().getComponentInChildren<AnimationController>(true)) a->GoalKeeping = on;
}

void Keeper::reflect(fb::Reflection& r) {
    r.field("isGoalkeeper", isGoalkeeper);
    r.field("moveSpeed", moveSpeed);
    r.field("canMove", canMove);
    r.field("startDelay", startDelay);
    r.field("showOnceFlag", showOnceFlag);
    r.field("penaltyHelperArrow", penaltyHelperArrow);
    r.field("isToturial", isTutorial);
    r.field("_Pos", dragTo);
}

} // namespace soccer
