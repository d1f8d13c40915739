#pragma once
#include "SoccerFixture.h"
#include "soccer/Keeper.h"
#include "soccer/PenaltyModeController.h"

namespace soccertest {

/// The shoot-out scene "Penalty-qz" on a fresh profile (a match against the computer unless `keys`
/// say otherwise); its units are "PlayerUnit-1" and "Opponent-Player-1".
inline Match openPenalty(std::map<std::string, int> keys = {},
                         const std::function<void(fb::Engine&)>& tweak = {}, uint32_t seed = 7) {
    return Match::openScene("Penalty-qz", scenes::buildPenaltyMatch, std::move(keys), tweak, seed, true);
}

} // namespace soccertest
