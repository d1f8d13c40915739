/*
 * Turns one touch into one impulse on the unit. onPointerDown clears the last measurement,
 * onPointerDrag takes distance, power and direction from the shared finger marker and draws the
 * aim, and onPointerUp decides between cancel and shot. A shot gets its force from releaseForce,
 * is counted in MatchState and then handed to the controller. The turn flags in MatchState decide
 * whose drags count, and humanCanShoot is closed by the first shot, which blocks the other human
 * units too until it is opened again.
 */
#include "soccer/match/HumanUnit.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics3d/Physics3D.h"
#include "engine/render/Renderer.h"
#include "kit/FineTurn.h"
#include "services/StoredKeys.h"
#include "soccer/match/GameController.h"
#include "soccer/match/MatchState.h"
#include "soccer/teams/TeamsManager.h"

#include <algorithm>
#include <cmath>

namespace soccer {

namespace keys = services::keys;
using GC = GameController;

// Each unit's awake opens the shared shooting gate, and hideAimDisplay has to follow the lookups
// because it works on the references they fill.
void HumanUnit::awake() {
    fb::Engine& e = engine();
    helperBegin = e.findWithTag("mouseHelperBegin");
    helperEnd = e.findWithTag("mouseHelperEnd");
    arrowPlane = e.findWithTag("helperArrow");
    shootCircle = e.findWithTag("shootCircle");
    aimPivot = e.findWithTag("aimPivot");
    aimArrow = e.findWithTag("aimArrow");
    aimArrowBody = e.findWithTag("aimArrowBody");
    gameController = e.findWithTag("GameController");
    currentDistance = 0;
    pwr = 0.1f;
    shootDirectionVector = {};
    MatchState::of(engine()).humanCanShoot = true;
    hideAimDisplay();
}

void HumanUnit::start() {
    rig = gameObject().getComponent<fb::Rigidbody>();
    if (gameController) controller = gameController->getComponent<GameController>();
    if (!rig) fb::Log::warn("player on \"" + gameObject().name() + "\" has no Rigidbody; it cannot shoot");
    // The stored setting is copied here, and the drag code looks only at the copy.
    steadyAim = kit::steadyAimOn(profile());
}

bool HumanUnit::sideToMove() const {
    MatchState& match = MatchState::of(engine());
    return (match.playersTurn && tag() == "Player") || (match.opponentsTurn && tag() == "Player_2");
}

int HumanUnit::movingTeam() const {
    MatchState& match = MatchState::of(engine());
    if (match.playersTurn && tag() == "Player")
        return TeamsManager::storedTeam(profile(), keys::PlayerFlag, 0);
    if (match.opponentsTurn && tag() == "Player_2")
        return TeamsManager::storedTeam(profile(), keys::Player2Flag, 0);
    return -1;
}

void HumanUnit::update() {
    if (selectionCircle)
        fb::setRenderersEnabled(selectionCircle.get(),
                                sideToMove() && !MatchState::of(engine()).goalHappened);
}

void HumanUnit::hideAimDisplay() {
    fb::setRenderersEnabled(arrowPlane.get(), false);
    fb::setRenderersEnabled(shootCircle.get(), false);
    fb::setRenderersEnabled(aimArrowBody.get(), false);
}

void HumanUnit::onPointerDown() {
    // Each touch measures its own drag: a release that follows the press before any drag frame must
    // not fire the last touch's shot.
    history_.clear();
    currentDistance = 0;
    safeDistance = 0;
    pwr = 0.1f;
    shootDirectionVector = {};
}

bool HumanUnit::playFrozen() const {
    const MatchState& m = MatchState::of(engine());
    return m.goalHappened || m.gameIsFinished;
}

void HumanUnit::onPointerDrag() {
    MatchState& match = MatchState::of(engine());
    if (controller && controller->isTutorial && controller->tutorial) controller->tutorial->setActive(false);
    if (playFrozen()) {
        // What was drawn before the goal is void; a finger still held after it draws anew.
        currentDistance = 0;
        hideAimDisplay();
        return;
    }
    if (!match.humanCanShoot || !sideToMove() || !helperBegin) return;
    fb::Vec3 unit = transform().position();
    const fb::Vec3 finger = helperBegin->transform().position();
    fb::Vec3 aimAt = finger;
    if (steadyAim) {
        // The finger as it stood a moment ago turns the shot, so the lift's own jerk does not. The marker
        // was put where it is last frame: its point counts from then.
        const double now = time().unscaledTime();
        history_.record(now - time().unscaledDeltaTime(), finger);
        aimAt = history_.aimFrom(now, finger);
    }
    // Distance and power use the finger as it is now, while the direction comes from the possibly
    // delayed point. If maxDistance is at least 2, a drag of 2 gives a power of 18. A longer drag
    // than maxDistance gains no power, but currentDistance stays unclamped for the mirror marker.
    currentDistance = (finger - unit).length();
    safeDistance = currentDistance <= match.maxDistance ? currentDistance : match.maxDistance;
    pwr = std::fabs(safeDistance * 9);
    showAim(kit::fineTurned(aimAt - unit));
    const float aimLength = (aimAt - unit).length();
    // A point exactly on the unit has no direction; the zero vector avoids dividing by zero and
    // leads to a zero force.
    fb::Vec3 toFinger = aimLength > 0 ? kit::fineTurned((aimAt - unit) / aimLength) : fb::Vec3{};
    if (helperEnd) {
        // The mirror marker lies on the side the unit will be shot towards: without delay or fine
        // turn, a finger 3 to the left puts it 3 to the right.
        fb::Vec3 p = unit - toFinger * currentDistance;
        helperEnd->transform().setPosition({p.x, p.y, -0.5f});
    }
    shootDirectionVector = toFinger;
}

void HumanUnit::aimDisplay() {
    fb::Vec3 unit = transform().position();
    showAim(helperBegin ? helperBegin->transform().position() - unit : fb::Vec3{});
}

void HumanUnit::showAim(fb::Vec3 d) {
    // The limit is the one onPointerUp uses for a cancel, so the display vanishes once the drag is
    // pulled back that far.
    if (currentDistance < MinDrag) {
        hideAimDisplay();
        return;
    }
    fb::setRenderersEnabled(arrowPlane.get(), true);
    fb::setRenderersEnabled(shootCircle.get(), true);
    fb::setRenderersEnabled(aimArrowBody.get(), true);
    fb::Vec3 unit = transform().position();
    if (arrowPlane) arrowPlane->transform().setPosition(unit + fb::Vec3{0, 0, 0.03f});
    if (shootCircle) shootCircle->transform().setPosition(unit + fb::Vec3{0, 0, 0.05f});
    // Angles between vectors carry no sign, so the one to forward picks the half and the one to
    // right gives the amount. With the unit turned as the scene's are, a finger straight above
    // gives a = 0, b = 90 and an angle of -90; straight below gives a = 180, b = 90 and +90.
    float a = fb::Vec3::angle(d, transform().forward());
    float b = fb::Vec3::angle(d, transform().right());
    float angle = a > 90 ? b : -b;
    // The logarithm lets the plate and ring grow more slowly the longer the drag: a clamped
    // distance of 2 gives a size of 7.6, and 6 gives 14.2.
    float s = std::log2(0.5f * safeDistance + 1) * 2.2f * 3 + 1;
    if (arrowPlane) {
        arrowPlane->transform().setEulerAngles({0, 0, angle});
        arrowPlane->transform().setLocalScale({s, s, 0.001f});
    }
    if (aimArrow) {
        if (aimPivot) aimArrow->transform().setPosition(aimPivot->transform().position());
        aimArrow->transform().setEulerAngles({0, 0, angle});
        int team = movingTeam();
        if (team != -1 || sideToMove()) {
            float k = TeamsManager::getTeamSettings(profile(), team).z;
            // The arrow's length shows the team's z attribute, not the drag: a value of 5 gives
            // 3.5. Negative x and y scales turn the arrow half round.
            float len = k / 2.5f + 1.5f;
            aimArrow->transform().setLocalScale({-len, -len, -0.01f});
        }
    }
    if (shootCircle) shootCircle->transform().setLocalScale({s, s, 0.001f});
}

// Steps apply in a fixed order: power, team factor, damping, penalty boost. With a unit direction,
// a drag of 4 gives 36, an x attribute of 7 raises it by 1.2 to 43.2, and damping brings it to
// 36.72. The boost comes last, so a penalty kick's extra force is not damped.
fb::Vec3 HumanUnit::releaseForce() const {
    fb::Vec3 force = shootDirectionVector * -pwr;
    int team = movingTeam();
    if (team != -1 || sideToMove())
        force = force * (TeamsManager::getTeamSettings(profile(), team).x / 35 + 1);
    if (force.length() >= 40) force = force * 0.85f;
    // A kick from the penalty spot has a third of the pitch to cover before its kick is over.
    if (MatchState::of(engine()).isPenaltyKick) force = force * PenaltyKickBoost;
    return force;
}

void HumanUnit::onPointerUp() {
    MatchState& match = MatchState::of(engine());
    if (playFrozen()) {
        // A goal being celebrated or a match over takes no shot, as the other side's turn takes none.
        hideAimDisplay();
        return;
    }
    // With both turn flags set this is true for either side's units, so a counter type of 0, the
    // crazy mode, is let through here.
    bool notToMove = (match.playersTurn && tag() == "Player_2") || (match.opponentsTurn && tag() == "Player");
    if (notToMove && profile().getInt(keys::CounterType, 0) != 0) {
        hideAimDisplay();
        return;
    }
    // The marker follows the finger a frame late: a flick lifted before the marker was seen past the
    // cancel, which stands past it now, is measured once more, so it shoots.
    if (currentDistance < MinDrag && helperBegin &&
        (helperBegin->transform().position() - transform().position()).length() >= MinDrag)
        onPointerDrag();
    // The path is dropped only after the possible second measurement above, which may still take
    // its direction from it.
    history_.clear();
    fb::Log::info("currentDistance: " + std::to_string(currentDistance));
    if (currentDistance < MinDrag) {
        hideAimDisplay();
        return;
    }
    if (!match.humanCanShoot) return;
    match.humanCanShoot = false;
    hideAimDisplay();
    fb::Vec3 force = releaseForce();
    fb::Log::info("shoot power: " + std::to_string(force.length()));
    if (rig) rig->addForce(force, fb::ForceMode::Impulse);
    kit::resetFineTurn();
    // The final force decides, team factor included. At an x attribute of 0 outside a penalty, a
    // drag of 2 (force 18) counts as a shot and one of 1.5 (13.5) as a pass.
    bool strong = force.length() > 15;
    if (match.gameMode == 0 || (match.gameMode == 1 && tag() == "Player")) {
        (strong ? match.playerShoots : match.playerPasses) += 1;
    } else if (match.gameMode == 1) {
        (strong ? match.opponentShoots : match.opponentPasses) += 1;
    }
    fb::Log::info("GameController.gameMode_" + std::to_string(match.gameMode));
    if (!controller) return;
    // Mode 0 reports "Player" whatever the unit's tag, matching the counts above; mode 1 passes
    // the tag on, so the controller knows which side shot. Other modes neither count nor start the
    // sequence.
    if (match.gameMode == 0)
        controller->startPostShoot("Player");
    else if (match.gameMode == 1)
        controller->startPostShoot(tag());
}

void HumanUnit::reflect(fb::Reflection& r) {
    r.op("aimDisplay", this, &HumanUnit::aimDisplay);
    r.op("hideAimDisplay", this, &HumanUnit::hideAimDisplay);
    r.field("canShoot", MatchState::of(engine()).humanCanShoot);
    r.field("currentDistance", currentDistance);
    r.field("safeDistance", safeDistance);
    r.field("pwr", pwr);
    r.field("shootDirectionVector", shootDirectionVector);
    r.field("selectionCircle", selectionCircle);
    r.field("helperBegin", helperBegin);
    r.field("helperEnd", helperEnd);
    r.field("arrowPlane", arrowPlane);
    r.field("shootCircle", shootCircle);
    r.field("aimArrow", aimArrow);
    r.field("rig", rig);
}

} // namespace soccer
