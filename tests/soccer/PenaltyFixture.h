#pragma once
#include "SoccerFixture.h"
#include "soccer/Keeper.h"
#include "soccer/PenaltyModeController.h"

namespace soccertest {

/// The shoot-out scene "Penalty-qz" on a fresh profile (a match against the computer unless `keys`
/// say otherwise); its units are "PlayerUnit-1" and "Opponent-Player-1".
inline Match openPenalty(std::map<std::string, int> keys = {},
                         const std::function<void(fb::Engine&)>& tweak = {}, uint32_t seed = 7) {
    Match m;
    m.engine = fbtest::makeEngine();
    keys.emplace("CounterType", 1);
    for (const auto& [k, v] : keys)
        m.engine->profile().setInt(k, v);
    m.engine->device().random().seed(seed);
    m.engine->addScene("Penalty-qz", [tweak](fb::Engine& e) {
        scenes::buildPenaltyMatch(e);
        if (tweak) tweak(e);
    });
    m.engine->addScene("Menu-qz", [](fb::Engine& e) { e.create("MenuStandIn"); });
    m.engine->openScene(0);
    return m;
}

} // namespace soccertest
