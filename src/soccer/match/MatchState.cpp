#include "soccer/match/MatchState.h"

#include "engine/base/Assert.h"
#include "engine/core/Engine.h"

namespace soccer {

MatchState& MatchState::of(fb::Engine& e) {
    return e.system<MatchState>();
}

MatchState& MatchState::current() {
    fb::Engine* e = fb::Engine::current();
    FB_ASSERT(e, "MatchState::current() needs an engine: make one before reading the match state");
    return of(*e);
}

} // namespace soccer
