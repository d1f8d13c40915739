/*
 * Turns the pointer into striker shots for the player at the device. The frame update reads the
 * pointer, lets a press on the striker open an aim, refreshes power and direction while the button
 * is held, and on release either cancels or shoots; the aim is drawn last. Dragged and scripted
 * shots meet in one shooting method, which stops the turn timer and marks the striker as in play.
 * The order within a frame matters: a release uses the values of the last held frame, not those of
 * the frame in which the finger lifts.
 */
#include "carrom/InputControls.h"

#include "carrom/BlackPlacement.h"
#include "carrom/GameplayUi.h"
#include "carrom/PlayControls.h"
#include "carrom/TurnTimer.h"
#include "carrom/WhitePlacement.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/RenderFields.h"
#include "kit/AimDrawing.h"
#include "kit/DiscBody.h"
#include "kit/DragShot.h"
#include "kit/FineTurn.h"
#include "kit/SteadyAim.h"

#include <algorithm>
#include <cmath>

namespace carrom {

fb::EngineLocal<InputControls> InputControls::instance;

namespace {
// Gives null when the disc, its child named "Line" or the renderer on that child is missing.
fb::LineRenderer* backLine(kit::DiscBody* disc) {
    if (!disc) return nullptr;
    fb::GameObject* line = disc->gameObject().findChild("Line");
    return line ? line->getComponent<fb::LineRenderer>() : nullptr;
}

// Without a match display nothing counts as stopped, so the striker can still be played.
bool stopped() {
    auto* ui = GameplayUi::Instance1.get();
    return ui && ui->IsStopGame;
}
} // namespace

void InputControls::awake() {
    instance = this;
    if (auto* shaft = ArrowLineRendere.get()) {
        if (LineRendereMaterial) shaft->sharedMaterial = LineRendereMaterial;
        shaft->setWidth(0.1f);
        shaft->transform().setLocalPosition({0, 0, 0});
    }
    if (auto* head = Arrow_Head_LineRendere.get()) {
        if (Arrow_HeadRendereMaterial) head->sharedMaterial = Arrow_HeadRendereMaterial;
        head->setWidth(0.2f);
    }
}

void InputControls::start() {
    // With no board manager or no Striker set on it, the reference keeps whatever was assigned
    // through its reflected field.
    if (auto* pc = PlayControls::instance.get())
        if (auto* s = pc->Striker.get()) striker = s->getComponent<kit::DiscBody>();
    // Read once per start, so a change of the setting during a match does not reach this component
    // until it starts again.
    steadyAim = kit::steadyAimOn(profile());
}

// Points are recorded only while the button is down, so the position at which the finger lifts
// never enters the history. Unscaled time keeps the delay the same whatever the time scale is.
fb::Vec3 InputControls::aimPointer() {
    if (!steadyAim) return mousePositon;
    const double now = time().unscaledTime();
    if (input().mouseButton(0)) history_.record(now, mousePositon);
    return history_.aimFrom(now, mousePositon);
}

kit::AimLines InputControls::lines() const {
    return {backLine(striker.get()), ArrowLineRendere.get(), Arrow_Head_LineRendere.get(),
            DottedLineRendere.get(), PlyerBallCirleEffects.get()};
}

bool InputControls::againstComputerOnBlack() const {
    auto* pc = PlayControls::instance.get();
    return pc && pc->IsAI && !pc->WhiteTurn;
}

// Switching off clears white's flag whoever is to move, but leaves black's alone against the
// computer, whose turns are not handled here. Switching on touches only the side to move. With no
// board manager, white is taken to be playing.
void InputControls::placement(bool on) {
    auto* pc = PlayControls::instance.get();
    bool white = !pc || pc->WhiteTurn;
    if (!on) {
        if (auto* w = breakpointWhite.get()) w->IsBreakPoint = false;
        if (!(pc && pc->IsAI))
            if (auto* b = breakpointBlack.get()) b->IsBreakPointBlack = false;
        return;
    }
    if (white) {
        if (auto* w = breakpointWhite.get()) w->IsBreakPoint = true;
    } else if (pc && pc->BlackTurn && !pc->IsAI) {
        if (auto* b = breakpointBlack.get()) b->IsBreakPointBlack = true;
    }
}

void InputControls::update() {
    if (stopped()) return;
    if (fb::Camera* cam = fb::Camera::main(engine())) {
        fb::Vec2 screen = input().mousePosition();
        fb::Vec3 w = cam->screenToWorldPoint({screen.x, screen.y, 0});
        // Depth is dropped so that the drag and distance sums stay in the board's plane. With no
        // camera the last position is kept.
        mousePositon = {w.x, w.y, 0};
    }
    if (againstComputerOnBlack()) return;
    if (cannotHit) {
        setActive(PlayerRedLineEffect, true);
        setActive(PlyerTurnEffect, false);
        return;
    }
    setActive(PlayerRedLineEffect, false);

    // Taken before the aim is read: the press clears the history first, so this frame's point
    // becomes the first one of the new drag.
    if (input().mouseButtonDown(0)) press();
    kit::DiscBody* disc = striker.get();
    // The power and the cancel follow the pointer; the direction, with steady aim, the steadied one.
    const fb::Vec3 aimAt = preparingHit ? aimPointer() : mousePositon;
    if (input().mouseButton(0) && preparingHit) {
        // Power uses the raw pointer and direction the possibly steadied one. Without steadying or
        // fine turn, a press at (0, -1.5) dragged to (0, -2) gives the direction (0, 0.5),
        // straight up the board, and a power of 29 x 0.5 = 14.5.
        hitPower = kit::dragPower(MouseStartPosition.xy(), mousePositon.xy(), maxPower);
        hitDirection = kit::fineTurned((MouseStartPosition - aimAt).xy());
    }
    if (input().mouseButtonUp(0)) {
        // The turn ran out during this hold. The flag is used up here, so the release after this
        // one counts again.
        if (IstimeFinish) {
            IstimeFinish = false;
            return;
        }
        release();
    }
    if (preparingHit && disc) {
        fb::Vec3 s = disc->transform().position();
        dri = kit::fineTurned(s - aimAt);
        if (auto* dir = disc->Direction.get()) dir->transform().lookAt(dri);
        // Reach runs from the striker's centre, while power runs from the press point. With the
        // striker at (0, 0), a press at (0, -0.1) and the pointer at (0, -0.5), the reach is 0.5
        // but the drag is only 0.4.
        float reach = fb::Vec2::distance(mousePositon.xy(), s.xy());
        kit::AimEnds ends = kit::drawAim(lines(), s.xy(), kit::aimUnit(hitDirection), reach, 0.17f);
        LineForward = ends.forward;
        LineBAckward = ends.backward;
        // Judged by the line as drawn this frame, so a flick of a single frame shoots.
        if (input().mouseButton(0)) MinDistancetoCancelHit = fb::Vec2::distance(s.xy(), LineBAckward.xy());
    }
}

// The start point is stored even for a press that is then refused; that does no more than
// overwrite the old value, since without preparingHit nothing is aimed or shot from it.
void InputControls::press() {
    MouseStartPosition = mousePositon;
    // The UI took the press (a button, the slider): it is not meant for the board.
    if (engine().pointerOverUi()) return;
    auto* pc = PlayControls::instance.get();
    // The striker is still gliding to the next shooter's base line: input waits for it to arrive.
    if (pc && pc->isResettingStriker) return;
    fb::Collider2D* hit = fb::Physics2D::overlapPoint(engine(), mousePositon.xy());
    if (!hit || !hit->gameObject().compareTag("PlayerDisc")) return;
    if (pc && pc->Istutorial) setActive(Aimtutorial, false);
    kit::DiscBody* disc = striker.get();
    // A striker still in a shot has canHit false, so the press is dropped before placement or any
    // aim state is touched.
    if (!disc || !disc->canHit) return;
    placement(false);
    setActive(PlyerTurnEffect, false);
    preparingHit = true;
    // Points of an earlier drag would otherwise steer the first moments of this one.
    history_.clear();
    hitPower = 0;
    hitDirection = {};
    // Nothing is drawn yet: until the pointer moves the back line ends at the striker, so a tap cancels.
    LineBAckward = disc->transform().position();
    LineBAckward.z = 0;
    MinDistancetoCancelHit = 0;
    lines().show(true);
}

// A release with no aim open, such as after a press beside the striker, does nothing. With the
// back line ending 0.1 from the striker the aim is cancelled and placement returns; at 0.3 the
// shot goes off. The fine turn is reset after a shot only, so a cancelled aim keeps its offset.
void InputControls::release() {
    if (!preparingHit) return;
    if (kit::dragCancels(MinDistancetoCancelHit)) {
        lines().show(false);
        preparingHit = false;
        placement(true);
        return;
    }
    shoot(hitDirection, hitPower);
    kit::resetFineTurn();
}

// The collider is switched on before the disc is hit, so the shot starts with it active. The
// direction is normalised, so a long drag adds strength through power alone: (0.3, 0.4) becomes
// (0.6, 0.8). Clearing canHit then blocks further presses and scripted shots until code elsewhere
// sets it again.
void InputControls::shoot(fb::Vec2 direction, float power) {
    kit::DiscBody* disc = striker.get();
    if (!disc) return;
    if (auto* c = disc->gameObject().getComponent<fb::CircleCollider2D>()) c->setEnabled(true);
    if (auto* pc = PlayControls::instance.get()) pc->ColliderEnabled = true;
    preparingHit = false;
    if (auto* t = TurnTimer::InstanceTimer.get()) t->Stop();
    fb::Vec2 u = direction.normalized();
    disc->HitBall(u.x, u.y, power);
    lines().show(false);
    disc->canHit = false;
    hitPower = 0;
}

void InputControls::SetArrowFalse() {
    lines().show(false);
    preparingHit = false;
    IstimeFinish = true;
}

// The first matching reason wins, and all checks come before any change, so a refused call leaves
// the striker, placement and timer as they were. The missing striker is tested first because a
// later check reads canHit from it.
void InputControls::ShootStriker(float x, float y, float power) {
    kit::DiscBody* disc = striker.get();
    const char* refused = nullptr;
    auto* pc = PlayControls::instance.get();
    fb::Vec2 dir = fb::Vec2{x, y}.normalized();
    if (!disc)
        refused = "no striker";
    else if (stopped())
        refused = "the game is stopped";
    else if (againstComputerOnBlack())
        refused = "it is the computer's turn";
    else if (!disc->canHit)
        refused = "the striker is still in a shot";
    else if (pc && pc->isResettingStriker)
        refused = "the striker is still gliding to its base line";
    else if (cannotHit)
        refused = "the striker stands on a disc";
    else if (!std::isfinite(power) || !std::isfinite(dir.x) || !std::isfinite(dir.y) || dir == fb::Vec2{})
        refused = "the direction or power is unusable";
    if (refused) {
        fb::Log::warn(std::string("_Input_Controls.ShootStriker: ") + refused + "; nothing is shot");
        return;
    }
    placement(false);
    setActive(PlyerTurnEffect, false);
    // With the default maxPower a power of 40 is cut to 29 and -3 is raised to 0. Infinite or NaN
    // values do not get this far. The fine turn is neither applied nor reset on this path.
    shoot(dir, std::clamp(power, 0.0f, maxPower));
}

void InputControls::reflect(fb::Reflection& r) {
    r.op("SetArrowFalse", this, &InputControls::SetArrowFalse);
    // Takes an array of exactly three arguments, in the order x, y, power; anything else throws
    // before a shot is tried.
    r.op(
        "ShootStriker",
        [this](const fb::Reflection::Args& a) {
            if (!a.is_array() || a.size() != 3) throw std::invalid_argument("expects 3 argument(s)");
            ShootStriker(fb::Reflection::argAs<float>(a[0]), fb::Reflection::argAs<float>(a[1]),
                         fb::Reflection::argAs<float>(a[2]));
        },
        3);
    // As in the display, the strings are outside names and keep their spelling, "CannnotHit"
    // included. steadyAim is not registered: its value comes from the profile at start.
    r.field("Aimtutorial", Aimtutorial);
    r.field("preparingHit", preparingHit);
    r.field("CannnotHit", cannotHit);
    r.field("maxPower", maxPower);
    r.field("hitPower", hitPower);
    r.field("hitDirection", hitDirection);
    r.field("mousePositon", mousePositon);
    r.field("ArrowLineRendere", ArrowLineRendere);
    r.field("Arrow_Head_LineRendere", Arrow_Head_LineRendere);
    r.field("DottedLineRendere", DottedLineRendere);
    fb::materialField(r, "LineRendereMaterial", LineRendereMaterial);
    fb::materialField(r, "Arrow_HeadRendereMaterial", Arrow_HeadRendereMaterial);
    r.field("PlyerTurnEffect", PlyerTurnEffect);
    r.field("PlyerBallCirleEffects", PlyerBallCirleEffects);
    r.field("PlayerRedLineEffect", PlayerRedLineEffect);
    r.field("MinDistancetoCancelHit", MinDistancetoCancelHit);
    r.field("dri", dri);
    r.field("MouseStartPosition", MouseStartPosition);
    r.field("LineForward", LineForward);
    r.field("LineBAckward", LineBAckward);
    r.field("breakpointWhite", breakpointWhite);
    r.field("breakpointBlack", breakpointBlack);
    r.field("IstimeFinish", IstimeFinish);
    r.field("striker", striker);
}

} // namespace carrom
