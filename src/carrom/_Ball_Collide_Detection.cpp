/*
 * Keeps the "cannot hit" flags in step with the striker's trigger overlaps while no shot is
 * running. Entering a piece sets the flag on the input controls, and on the computer's controls
 * too when `IsAI` is on; leaving it clears them again.
 */
#include "carrom/_Ball_Collide_Detection.h"

#include "carrom/_AI_Controls.h"
#include "carrom/_Input_Controls.h"
#include "carrom/_Play_Controls.h"
#include "engine/physics2d/Collider2D.h"

namespace carrom {

fb::EngineLocal<_Ball_Collide_Detection> _Ball_Collide_Detection::instance;

namespace {
/// The guard's condition: the board manager exists and is not in a shot of the player's.
bool guarding(const _Play_Controls* pc) {
    // `ShootStriker` turns `ColliderEnabled` on, so pieces met during a shot do not touch the
    // flags.
    return pc && !pc->ColliderEnabled;
}
} // namespace

bool _Ball_Collide_Detection::isPiece(const fb::Collider2D& other) {
    const fb::GameObject& o = other.gameObject();
    return o.compareTag("WhiteDisc") || o.compareTag("BlackDisc") || o.compareTag("QueenDisc");
}

void _Ball_Collide_Detection::start() {
    instance = this;
}

void _Ball_Collide_Detection::onTriggerEnter2D(fb::Collider2D& other) {
    auto* pc = _Play_Controls::instance.get();
    if (!guarding(pc) || !isPiece(other)) return;
    if (auto* in = _Input_Controls::instance.get()) in->CannnotHit = true;
    if (pc->IsAI)
        if (auto* ai = _AI_Controls::instance.get()) ai->CannnotHit = true;
}

void _Ball_Collide_Detection::onTriggerExit2D(fb::Collider2D& other) {
    auto* in = _Input_Controls::instance.get();
    // Hidden before the guard is consulted, so the marking cannot stay on when the overlap ends
    // after a shot has begun.
    if (in) setActive(in->PlayerRedLineEffect, false);
    auto* pc = _Play_Controls::instance.get();
    if (!guarding(pc) || !isPiece(other)) return;
    if (in) {
        in->CannnotHit = false;
        setActive(in->PlyerTurnEffect, true);
    }
    if (pc->IsAI)
        if (auto* ai = _AI_Controls::instance.get()) ai->CannnotHit = false;
}

} // namespace carrom
