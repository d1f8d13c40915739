/*
 * Turns the press, hold and release flags into a single striker shot, handled in that order within
 * one update. The aim comes from a plan handed over by `ComputerTurn`, or else from the current
 * target. A release remembers the shot and the number of pieces off the board; `ShotEnded`
 * compares that number with the new one and decides whether the shot is barred. `ComputerTurn`
 * reads the barred shots back when it plans the next turn, which closes the loop.
 */
#include "carrom/ComputerAim.h"

#include "carrom/GameplayUi.h"
#include "carrom/PlayControls.h"
#include "carrom/TurnTimer.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/render/RenderFields.h"
#include "kit/AimDrawing.h"
#include "kit/DiscBody.h"

namespace carrom {

fb::EngineLocal<ComputerAim> ComputerAim::instance;

namespace {
fb::LineRenderer* backLine(kit::DiscBody* disc) {
    if (!disc) return nullptr;
    fb::GameObject* line = disc->gameObject().findChild("Line");
    return line ? line->getComponent<fb::LineRenderer>() : nullptr;
}
} // namespace

void ComputerAim::awake() {
    instance = this;
    if (auto* shaft = ArrowLineRendere.get()) {
        if (LineRendereMaterial) shaft->sharedMaterial = LineRendereMaterial;
        shaft->transform().setLocalPosition({0, 0, 0});
    }
}

void ComputerAim::start() {
    if (auto* pc = PlayControls::instance.get())
        if (auto* s = pc->Striker.get()) striker = s->getComponent<kit::DiscBody>();
}

kit::AimLines ComputerAim::lines() const {
    return {backLine(striker.get()), ArrowLineRendere.get(), Arrow_Head_LineRendere.get(),
            DottedLineRendere.get(), nullptr};
}

fb::Vec3 ComputerAim::GetTargetDisc() const {
    for (const auto& ref : AiDisc)
        if (fb::GameObject* d = ref.get(); d && d->activeInHierarchy()) return d->transform().position();
    // In the points game every piece scores: with its own discs gone the computer plays the others.
    auto* ui = GameplayUi::Instance1.get();
    auto* pc = PlayControls::instance.get();
    if (ui && ui->IsCounterType && pc) {
        for (const auto* list : {&pc->WhiteDiscs, &pc->BlackDiscs})
            for (const auto& ref : *list)
                if (fb::GameObject* d = ref.get(); d && d->activeInHierarchy())
                    return d->transform().position();
        if (fb::GameObject* q = pc->Queen.get(); q && q->activeInHierarchy())
            return q->transform().position();
    }
    // The origin also stands for "nothing to aim at", so a caller cannot tell that case from a
    // disc lying at the centre.
    return {0, 0, 0};
}

fb::Vec3 ComputerAim::CurrentTarget() const {
    auto* pc = PlayControls::instance.get();
    fb::GameObject* queen = Queen.get();
    // `queenShots_` at 0, 1 or 2 allows another try. At 3 the target falls back to
    // `GetTargetDisc()`, and releasing that shot at a disc resets the count, so the queen comes up
    // again afterwards.
    bool forQueen =
        pc && pc->NoOfBlackDiscPocked == 5 && queen && queen->activeInHierarchy() && queenShots_ < QueenTries;
    return forQueen ? queen->transform().position() : GetTargetDisc();
}

// Must come between the release and `ShotEnded`: a release clears the flag, and `ShotEnded` reads
// it and then clears it.
void ComputerAim::ShotFouled() {
    lastFouled_ = true;
}

// A piece counts as off when its object is inactive; references that are not set are skipped.
int ComputerAim::PiecesOff() const {
    auto* pc = PlayControls::instance.get();
    if (!pc) return 0;
    int off = 0;
    for (const auto* list : {&pc->WhiteDiscs, &pc->BlackDiscs})
        for (const auto& ref : *list)
            if (fb::GameObject* d = ref.get(); d && !d->activeInHierarchy()) ++off;
    if (fb::GameObject* q = pc->Queen.get(); q && !q->activeInHierarchy()) ++off;
    return off;
}

// With 3 pieces off at release and 4 now, a shot without a foul lifts the bar; with 3 still off it
// is barred. A foul bars it even if something went in. With no shot remembered the call changes
// nothing, so the present bar stays.
void ComputerAim::ShotEnded() {
    if (!lastShot_) return;
    bool pocketed = PiecesOff() > offAtRelease_;
    barred_.reset();
    if (lastFouled_ || !pocketed) barred_ = lastShot_;
    if (lastFouled_) {
        // The oldest foul makes room first, so the list never grows past `FouledKept`.
        if (fouled_.size() == FouledKept) fouled_.erase(fouled_.begin());
        fouled_.push_back(*lastShot_);
    }
    lastShot_.reset();
    lastFouled_ = false;
}

// A last shot that fouled is in both places and so appears twice in the result.
std::vector<PlannedShot> ComputerAim::Barred() const {
    std::vector<PlannedShot> out = fouled_;
    if (barred_) out.push_back(*barred_);
    return out;
}

bool ComputerAim::RepeatsBarredShot(fb::Vec2 from, fb::Vec2 target, float power) const {
    PlannedShot s;
    s.spot = from;
    s.aim = target;
    s.power = power;
    for (const PlannedShot& b : Barred())
        if (ShotPlanner::same(s, b)) return true;
    return false;
}

// The two aims are kept apart on purpose: the striker is sent at `aim`, but `nominal` is what gets
// remembered, so the hand's random error does not enter later comparisons with barred shots.
void ComputerAim::SetPlan(const PlannedShot& nominal, fb::Vec2 aim, bool atQueen) {
    plan_ = nominal;
    planAim_ = aim;
    planAtQueen_ = atQueen;
}

void ComputerAim::ClearPlan() {
    plan_.reset();
}

// The shot memory, the bars and the queen count survive, because they belong to shots already
// released.
void ComputerAim::ClearRequests() {
    plan_.reset();
    AIHitDown = false;
    AIHitDownHold = false;
    AIHitUp = false;
    if (preparingHit) {
        preparingHit = false;
        lines().show(false);
    }
    hitPower = 0;
}

void ComputerAim::update() {
    auto* ui = GameplayUi::Instance1.get();
    auto* pc = PlayControls::instance.get();
    if ((ui && ui->IsStopGame) || (pc && pc->WhiteTurn)) return;
    if (cannotHit) {
        setActive(PlayerRedLineEffect, true);
        setActive(PlyerTurnEffect, false);
        return;
    }
    setActive(PlayerRedLineEffect, false);
    if (fb::Camera* cam = fb::Camera::main(engine())) {
        fb::Vec2 screen = input().mousePosition();
        fb::Vec3 w = cam->screenToWorldPoint({screen.x, screen.y, 0});
        mousePositon = {w.x, w.y, 0};
    }
    kit::DiscBody* disc = striker.get();
    if (AIHitDown) {
        AIHitDown = false;
        MouseStartPosition = mousePositon;
        // The press is used up even when the striker cannot be hit; the hold and release that
        // follow then have no aim to act on.
        if (disc && disc->canHit) {
            preparingHit = true;
            lines().show(true);
            setActive(PlyerTurnEffect, false);
        }
    }
    // Worked out anew each frame, since the striker may still be sliding. With the striker at (0,
    // -1) and the target at (1, 1) the direction is (1, 2). This runs before the release below, so
    // a shot uses the positions of its own frame.
    if (AIHitDownHold && preparingHit && disc) {
        hitPower = plan_ ? plan_->power : Power;
        fb::Vec3 target = plan_ ? fb::Vec3{planAim_.x, planAim_.y, 0} : CurrentTarget();
        TohitDist = target;
        hitDirection = (target - disc->transform().position()).xy();
    }
    if (AIHitUp) {
        AIHitDownHold = false;
        AIHitUp = false;
        // Both flags are already cleared here, so a release without an aim is dropped and cannot
        // fire later.
        if (!preparingHit || !disc) return;
        if (auto* c = disc->gameObject().getComponent<fb::CircleCollider2D>()) c->setEnabled(true);
        if (auto* t = TurnTimer::InstanceTimer.get()) t->Stop();
        preparingHit = false;
        // This shot replaces the one remembered; its end is reported before the computer's next turn.
        bool atQueen = planAtQueen_;
        if (plan_) {
            lastShot_ = plan_;
        } else {
            PlannedShot s;
            s.spot = disc->transform().position().xy();
            s.aim = TohitDist.xy();
            s.power = hitPower;
            lastShot_ = s;
            fb::GameObject* queen = Queen.get();
            // `CurrentTarget` gives only a position, so a shot at the queen is recognised by where
            // it was aimed.
            atQueen = queen && fb::Vec2::distance(TohitDist.xy(), queen->transform().position().xy()) < 1e-4f;
        }
        plan_.reset();
        lastFouled_ = false;
        // Counted before `HitBall`, so that whatever this shot pockets shows up as a difference.
        offAtRelease_ = PiecesOff();
        queenShots_ = atQueen ? queenShots_ + 1 : 0;
        // Only the direction is passed on; the distance to the target does not change the
        // strength, which is `hitPower` alone.
        fb::Vec2 u = hitDirection.normalized();
        disc->HitBall(u.x, u.y, hitPower);
        lines().show(false);
        disc->canHit = false;
        hitPower = 0;
        return;
    }
    if (preparingHit && disc) {
        fb::Vec3 s = disc->transform().position();
        dri = s + TohitDist;
        if (auto* dir = disc->Direction.get()) dir->transform().lookAt(dri);
        float reach = fb::Vec2::distance(mousePositon.xy(), s.xy());
        kit::AimEnds ends = kit::drawAim(lines(), s.xy(), kit::aimUnit(hitDirection), reach, 0.15f);
        LineForward = ends.forward;
        LineBAckward = ends.backward;
    }
}

// The registered names are separate strings: `CannnotHit` is spelled differently from its member,
// so renaming one does not rename the other. The plan and the shot memory are not registered.
void ComputerAim::reflect(fb::Reflection& r) {
    r.op("ClearRequests", this, &ComputerAim::ClearRequests);
    r.field("AIHitDown", AIHitDown);
    r.field("AIHitDownHold", AIHitDownHold);
    r.field("AIHitUp", AIHitUp);
    r.field("preparingHit", preparingHit);
    r.field("mousePositon", mousePositon);
    r.field("hitPower", hitPower);
    r.field("hitDirection", hitDirection);
    r.field("AiDisc", AiDisc);
    r.field("TohitDist", TohitDist);
    r.field("Queen", Queen);
    r.field("ArrowLineRendere", ArrowLineRendere);
    r.field("Arrow_Head_LineRendere", Arrow_Head_LineRendere);
    r.field("DottedLineRendere", DottedLineRendere);
    fb::materialField(r, "LineRendereMaterial", LineRendereMaterial);
    r.field("PlyerTurnEffect", PlyerTurnEffect);
    r.field("PlayerRedLineEffect", PlayerRedLineEffect);
    r.field("dri", dri);
    r.field("MouseStartPosition", MouseStartPosition);
    r.field("LineForward", LineForward);
    r.field("LineBAckward", LineBAckward);
    r.field("CannnotHit", cannotHit);
    r.field("striker", striker);
}

} // namespace carrom
