/*
 * Derives the ring's visibility afresh from the shared match state on every update, and answers
 * ball contacts through the unit's own audio source.
 */
#include "soccer/match/ComputerUnit.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics3d/Collision3D.h"
#include "engine/render/Renderer.h"
#include "soccer/match/GameController.h"
#include "soccer/match/MatchState.h"

namespace soccer {

void ComputerUnit::update() {
    MatchState& match = MatchState::of(engine());
    if (!selectionCircle) return;
    bool on = match.opponentsTurn && canShowSelectionCircle && !match.goalHappened;
    // Only the ring's renderers are switched, so its object is left active.
    fb::setRenderersEnabled(selectionCircle.get(), on);
}

void ComputerUnit::onCollisionEnter(const fb::Collision3D& c) {
    if (c.tag != "ball") return;
    auto* src = gameObject().getComponent<fb::AudioSource>();
    if (!src || !unitsBallHit) return;
    src->setClip(unitsBallHit);
    // A new touch while the source is still playing does not call `play` again.
    if (!src->isPlaying()) src->play();
}

void ComputerUnit::reflect(fb::Reflection& r) {
    r.field("canShowSelectionCircle", canShowSelectionCircle);
    r.field("selectionCircle", selectionCircle);
    r.field("number", number);
}

} // namespace soccer
