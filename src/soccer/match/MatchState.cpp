/*
 * Fetches the match state from the engine's systems, not from a global.
 */
#include "soccer/match/MatchState.h"

#include "engine/core/Engine.h"

namespace soccer {

MatchState& MatchState::of(fb::Engine& e) {
    return e.system<MatchState>();
}

} // namespace soccer
