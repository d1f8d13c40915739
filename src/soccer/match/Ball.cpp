/*
 * Runs the ball during a match. Each frame update() sets the drag from the speed and counts shots
 * that come near a goal, then lateUpdate() holds the ball in its plane and pushes it back from the
 * edges. Collisions start the post sound or the spin, and goal triggers pass the goal to
 * GameController. canCheck and frFlag keep the shot count and the spin from overlapping
 * themselves.
 */
#include "soccer/match/Ball.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics3d/Collider3D.h"
#include "engine/physics3d/Collision3D.h"
#include "soccer/match/GameController.h"
#include "soccer/match/MatchState.h"

#include <cmath>

namespace soccer {

using GC = GameController;

void Ball::awake() {
    gameController = engine().findWithTag("GameController");
    playerGate = engine().findWithTag("playerGoalTrigger");
    opponentGate = engine().findWithTag("opponentGoalTrigger");
    body_ = gameObject().getComponent<fb::Rigidbody>();
    canCheck = true;
    frFlag = false;
    if (!gameController) fb::Log::warn("Ball: the scene has no object tagged \"GameController\"; no goals");
    if (!playerGate || !opponentGate)
        fb::Log::warn("Ball: the scene lacks a goal trigger; shots on goal are not counted for it");
}

// Gives nullptr when either the object or its component is missing, in which case onTriggerEnter()
// does nothing.
GameController* Ball::controller() const {
    return gameController ? gameController->getComponent<GameController>() : nullptr;
}

float Ball::dragFor(float speed) {
    return speed < SlowSpeed ? SlowDrag : FastDrag;
}

// Adds up unit pushes toward the field. The goal mouth is left open, so a ball between MouthBottom
// and MouthTop can cross the goal line. Past the positive goal line and below both BottomEdge and
// MouthBottom the result is (-1, 1).
fb::Vec3 Ball::edgePush(float x, float y) {
    fb::Vec3 f{};
    if (y < BottomEdge) f.y += 1;
    if (y > TopEdge) f.y -= 1;
    bool outsideMouth = y > MouthTop || y < MouthBottom;
    if (x > GoalLine && outsideMouth) f.x -= 1;
    if (x < -GoalLine && outsideMouth) f.x += 1;
    return f;
}

void Ball::update() {
    MatchState& match = MatchState::of(engine());
    if (body_) {
        ballSpeed = body_->speed();
        body_->setDrag(dragFor(ballSpeed));
    }
    fb::Vec3 at = transform().position();
    if (playerGate) distanceToPlayerGate = (playerGate->transform().position() - at).length();
    if (opponentGate) distanceToOpponentGate = (opponentGate->transform().position() - at).length();
    // Placed after the speed, drag and distances, so those stay current while counting is paused.
    if (!canCheck || match.goalHappened) return;
    bool counted = false;
    // The turn must match the goal, so a ball near a side's own goal on its own turn is not
    // counted as a shot.
    if (opponentGate && distanceToOpponentGate <= threshold && match.playersTurn) {
        fb::Log::info("[LEFT] Shoot to goal happened!");
        ++match.playerShootToGate;
        counted = true;
    } else if (playerGate && distanceToPlayerGate <= threshold && match.opponentsTurn) {
        fb::Log::info("[RIGHT] Shoot to goal happened!");
        ++match.opponentShootToGate;
        counted = true;
    }
    if (counted) {
        // Closed at once; otherwise a ball lingering within the threshold would be counted again
        // every frame. rearm() opens it after five seconds.
        canCheck = false;
        startSequence(rearm());
    }
}

fb::Sequence Ball::rearm() {
    co_await fb::Wait(5);
    canCheck = true;
}

void Ball::lateUpdate() {
    fb::Vec3 p = transform().position();
    // Writing the transform teleports the body; only a ball that left the plane is put back.
    if (p.z != -0.5f) transform().setPosition({p.x, p.y, -0.5f});
    fb::Vec3 push = edgePush(p.x, p.y);
    if (body_ && (push.x != 0 || push.y != 0)) {
        // Each push is a force of length 1 of its own; diagonal corners get both.
        body_->addForce(push, fb::ForceMode::Force);
    }
}

void Ball::onCollisionEnter(const fb::Collision3D& c) {
    if (c.tag == "gatePost") {
        auto* src = gameObject().getComponent<fb::AudioSource>();
        if (src && ballHitPost) {
            src->setClip(ballHitPost);
            // A post hit while the source is still playing does not start the sound over.
            if (!src->isPlaying()) src->play();
        }
    } else if (c.tag == "Player" || c.tag == "Player_2" || c.tag == "Opponent") {
        if (!frFlag) startSequence(spin());
    }
}

fb::Sequence Ball::spin() {
    // Repeats the caller's check so that no second spin runs beside one that has already set the
    // flag.
    if (frFlag) co_return;
    frFlag = true;
    float t = 0;
    while (t < 1) {
        if (MatchState::of(engine()).goalHappened) {
            frFlag = false;
            co_return;
        }
        // t gains 0.4 a second, so a spin lasts about 2.5 seconds while s falls evenly to zero.
        // With rotationSpeed 30, t = 0.5 gives s = 15 and a turn of (5, 15, 5) for that frame.
        t += time().deltaTime() * 0.4f;
        float s = static_cast<float>(rotationSpeed) - t * static_cast<float>(rotationSpeed);
        // Turning the separate model, when there is one, leaves the ball object's own rotation
        // alone.
        fb::GameObject& shown = model ? *model : gameObject();
        shown.transform().rotate({s / 3, s, s / 3});
        co_await fb::NextFrame();
    }
    frFlag = false;
}

void Ball::onTriggerEnter(fb::Collider3D& other) {
    GameController* gc = controller();
    if (!gc) return;
    // Comes before the tag test, so in the tutorial any trigger the ball enters completes it.
    if (gc->isTutorial) gc->tutorialComplete();
    const std::string& t = other.gameObject().tag();
    // The trigger names the goal's owner and the argument names the scorer, hence the opposite
    // sides.
    if (t == "opponentGoalTrigger") {
        startSequence(gc->managePostGoal("Player"));
        fb::Log::info("opponentGoalTrigger");
    } else if (t == "playerGoalTrigger") {
        fb::Log::info("playerGoalTrigger");
        startSequence(gc->managePostGoal("Opponent"));
    }
}

void Ball::reflect(fb::Reflection& r) {
    r.field("canCheck", canCheck);
    r.field("threshold", threshold);
    r.field("distanceToPlayerGate", distanceToPlayerGate);
    r.field("distanceToOpponentGate", distanceToOpponentGate);
    r.field("ballSpeed", ballSpeed);
    r.field("frFlag", frFlag);
    r.field("rotationSpeed", rotationSpeed);
    r.field("playerGate", playerGate);
    r.field("opponentGate", opponentGate);
}

} // namespace soccer
