/*
 * Plays black's shots from three request flags: press readies the shot and shows the aim lines,
 * hold chooses target, power and direction, and release strikes. Update handles them in that
 * order, so all three may be raised in the same frame. Each release also records where the shot
 * was played from and aimed at, so that a foul reported afterwards can be compared with the next
 * plan.
 */
#include "carrom/_AI_Controls.h"

#include "carrom/_Play_Controls.h"
#include "carrom/_ball_disc.h"
#include "carrom/_turn_Manager.h"
#include "carrom_flow/_Gameplay_UI.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/render/RenderFields.h"
#include "kit/AimDrawing.h"

namespace carrom {

fb::EngineLocal<_AI_Controls> _AI_Controls::instance;

namespace {
void setActive(const fb::Ref<fb::GameObject>& o, bool on) {
    if (auto* g = o.get()) g->setActive(on);
}

fb::LineRenderer* backLine(_ball_disc* disc) {
    if (!disc) return nullptr;
    fb::GameObject* line = disc->gameObject().findChild("Line");
    return line ? line->getComponent<fb::LineRenderer>() : nullptr;
}
} // namespace

void _AI_Controls::awake() {
    instance = this;
    if (auto* shaft = ArrowLineRendere.get()) {
        if (LineRendereMaterial) shaft->sharedMaterial = LineRendereMaterial;
        shaft->transform().setLocalPosition({0, 0, 0});
    }
}

void _AI_Controls::start() {
    if (auto* pc = _Play_Controls::instance.get())
        if (auto* s = pc->Striker.get()) striker = s->getComponent<_ball_disc>();
}

kit::AimLines _AI_Controls::lines() const {
    return {backLine(striker.get()), ArrowLineRendere.get(), Arrow_Head_LineRendere.get(),
            DottedLineRendere.get(), nullptr};
}

// The first disc in list order that is still active, not the nearest or easiest. With none left it
// gives the board's centre.
fb::Vec3 _AI_Controls::GetTargetDisc() const {
    for (const auto& ref : AiDisc)
        if (fb::GameObject* d = ref.get(); d && d->activeInHierarchy()) return d->transform().position();
    return {0, 0, 0};
}

// Goes for the queen when five of the six black discs are down, unless it has just tried
// QueenTries times in a row. With QueenTries at 2, the third shot goes to the last disc, which
// resets the count and makes the queen a target again.
fb::Vec3 _AI_Controls::CurrentTarget() const {
    auto* pc = _Play_Controls::instance.get();
    fb::GameObject* queen = Queen.get();
    bool forQueen =
        pc && pc->NoOfBlackDiscPocked == 5 && queen && queen->activeInHierarchy() && queenShots_ < QueenTries;
    return forQueen ? queen->transform().position() : GetTargetDisc();
}

void _AI_Controls::ShotFouled() {
    fouledShot_ = lastShot_;
}

// Both ends must match to within 0.01 units; moving the striker farther than that along the base
// line already makes it a different shot.
bool _AI_Controls::RepeatsFouledShot(fb::Vec2 from, fb::Vec2 target) const {
    constexpr float Same = 0.01f;
    return fouledShot_.taken && fb::Vec2::distance(from, fouledShot_.from) < Same &&
           fb::Vec2::distance(target, fouledShot_.at) < Same;
}

void _AI_Controls::ClearRequests() {
    AIHitDown = false;
    AIHitDownHold = false;
    AIHitUp = false;
    if (preparingHit) {
        preparingHit = false;
        lines().show(false);
    }
    hitPower = 0;
}

void _AI_Controls::update() {
    auto* ui = carrom_flow::_Gameplay_UI::Instance1.get();
    auto* pc = _Play_Controls::instance.get();
    // The requests stay set while play is stopped or white is on turn, and are served by the first
    // update that gets past this point; ClearRequests drops them instead.
    if ((ui && ui->IsStopGame) || (pc && pc->WhiteTurn)) return;
    if (CannnotHit) {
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
    _ball_disc* disc = striker.get();
    if (AIHitDown) {
        AIHitDown = false;
        MouseStartPosition = mousePositon;
        if (disc && disc->canHit) {
            preparingHit = true;
            lines().show(true);
            setActive(PlyerTurnEffect, false);
        }
    }
    // The release below uses the power, target and direction set here, so a hold must be seen no
    // later than the release.
    if (AIHitDownHold && preparingHit && disc) {
        hitPower = Power;
        fb::Vec3 target = CurrentTarget();
        TohitDist = target;
        hitDirection = (target - disc->transform().position()).xy();
    }
    if (AIHitUp) {
        // Cleared before the check, so that a release without a prepared shot is dropped and not
        // tried again every frame.
        AIHitDownHold = false;
        AIHitUp = false;
        if (!preparingHit || !disc) return;
        // With its collider off the striker would pass through the discs, so it is enabled before
        // the hit.
        if (auto* c = disc->gameObject().getComponent<fb::CircleCollider2D>()) c->setEnabled(true);
        if (auto* t = _turn_Manager::InstanceTimer.get()) t->Stop();
        preparingHit = false;
        // This shot replaces the one remembered; a foul in it is reported before the next turn.
        lastShot_ = {true, disc->transform().position().xy(), TohitDist.xy()};
        fb::GameObject* queen = Queen.get();
        // The target is kept as a point, so the queen is recognised by position. This has to come
        // before HitBall, while she still lies where the hold found her.
        bool atQueen =
            queen && fb::Vec2::distance(TohitDist.xy(), queen->transform().position().xy()) < 1e-4f;
        queenShots_ = atQueen ? queenShots_ + 1 : 0;
        fouledShot_ = {};
        // Unit length, so the distance to the target does not add to the strength, which is passed
        // separately as hitPower.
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

void _AI_Controls::reflect(fb::Reflection& r) {
    r.op("ClearRequests", this, &_AI_Controls::ClearRequests);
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
    r.field("CannnotHit", CannnotHit);
    r.field("striker", striker);
}

} // namespace carrom
