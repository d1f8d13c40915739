/*
 * Keeps the player's `cannotHit` in step with pieces entering and leaving the striker's trigger
 * area while white's placement is open, and leaves the computer's controls alone.
 */
#include "carrom/PlayerOverlapGuard.h"

#include "carrom/InputControls.h"
#include "carrom/OverlapGuard.h"
#include "carrom/PlayControls.h"
#include "carrom/WhitePlacement.h"

namespace carrom {

namespace {
// A missing board manager or placement controller counts as not placing, so the guard then changes
// no flag.
bool whitePlacing() {
    auto* pc = PlayControls::instance.get();
    auto* white = pc ? pc->WhiteBreakPoint.get() : nullptr;
    return white && white->IsBreakPoint;
}
} // namespace

void PlayerOverlapGuard::onTriggerEnter2D(fb::Collider2D& other) {
    if (!whitePlacing() || !OverlapGuard::isPiece(other)) return;
    if (auto* in = InputControls::instance.get()) in->cannotHit = true;
}

void PlayerOverlapGuard::onTriggerExit2D(fb::Collider2D& other) {
    auto* in = InputControls::instance.get();
    if (in) fb::setActive(in->PlayerRedLineEffect, false);
    if (!whitePlacing() || !OverlapGuard::isPiece(other)) return;
    if (in) {
        in->cannotHit = false;
        fb::setActive(in->PlyerTurnEffect, true);
    }
}

} // namespace carrom
