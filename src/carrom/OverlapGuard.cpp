/*
 * Turns trigger callbacks into the `cannotHit` flags that hold back a shot while the striker is
 * being placed on a piece. A piece entering sets the flag and one leaving clears it, on the
 * player's input and, in a game against the computer, on the computer's aim as well. Both
 * directions pass the same two tests first: the board manager's state and the piece's tag.
 */
#include "carrom/OverlapGuard.h"

#include "carrom/ComputerAim.h"
#include "carrom/InputControls.h"
#include "carrom/PlayControls.h"
#include "engine/physics2d/Collider2D.h"

namespace carrom {

fb::EngineLocal<OverlapGuard> OverlapGuard::instance;

namespace {
/// The guard's condition: the board manager exists and is not in a shot of the player's.
bool guarding(const PlayControls* pc) {
    return pc && !pc->ColliderEnabled;
}
} // namespace

bool OverlapGuard::isPiece(const fb::Collider2D& other) {
    const fb::GameObject& o = other.gameObject();
    return o.compareTag("WhiteDisc") || o.compareTag("BlackDisc") || o.compareTag("QueenDisc");
}

void OverlapGuard::start() {
    instance = this;
}

void OverlapGuard::onTriggerEnter2D(fb::Collider2D& other) {
    auto* pc = PlayControls::instance.get();
    if (!guarding(pc) || !isPiece(other)) return;
    if (auto* in = InputControls::instance.get()) in->cannotHit = true;
    if (pc->IsAI)
        if (auto* ai = ComputerAim::instance.get()) ai->cannotHit = true;
}

void OverlapGuard::onTriggerExit2D(fb::Collider2D& other) {
    auto* in = InputControls::instance.get();
    // Done before the tests below, so the marking also goes off when the exit comes during a shot
    // or from something that is no piece.
    if (in) setActive(in->PlayerRedLineEffect, false);
    auto* pc = PlayControls::instance.get();
    if (!guarding(pc) || !isPiece(other)) return;
    if (in) {
        in->cannotHit = false;
        setActive(in->PlyerTurnEffect, true);
    }
    if (pc->IsAI)
        if (auto* ai = ComputerAim::instance.get()) ai->cannotHit = false;
}

} // namespace carrom
