/*
 * Blocks the shot while the striker that white is placing overlaps a piece: a trigger entry sets
 * `CannnotHit` on the input controls, and the exit clears it and restores the turn highlight.
 */
#include "carrom/_Ball_CollideDetection_AI.h"

#include "carrom/InputControls.h"
#include "carrom/PlayControls.h"
#include "carrom/_Ball_Collide_Detection.h"
#include "carrom/_Brk_Point.h"

namespace carrom {

namespace {
bool whitePlacing() {
    auto* pc = PlayControls::instance.get();
    auto* white = pc ? pc->WhiteBreakPoint.get() : nullptr;
    return white && white->IsBreakPoint;
}
} // namespace

void _Ball_CollideDetection_AI::onTriggerEnter2D(fb::Collider2D& other) {
    if (!whitePlacing() || !_Ball_Collide_Detection::isPiece(other)) return;
    if (auto* in = InputControls::instance.get()) in->CannnotHit = true;
}

void _Ball_CollideDetection_AI::onTriggerExit2D(fb::Collider2D& other) {
    auto* in = InputControls::instance.get();
    // The red marking goes off before the check below, so it also clears when white is no longer
    // placing.
    if (in)
        if (auto* fx = in->PlayerRedLineEffect.get()) fx->setActive(false);
    if (!whitePlacing() || !_Ball_Collide_Detection::isPiece(other)) return;
    if (in) {
        in->CannnotHit = false;
        if (auto* fx = in->PlyerTurnEffect.get()) fx->setActive(true);
    }
}

} // namespace carrom
