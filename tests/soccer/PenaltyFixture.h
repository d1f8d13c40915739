#pragma once
#include "SoccerFixture.h"
#include "soccer/match/Keeper.h"
#include "soccer/match/PenaltyModeController.h"

namespace soccertest {

/// The shoot-out scene "Penalty-qz" on a fresh profile (a match against the computer unless `keys`
/// say otherwise); its units are "PlayerUnit-1" and "Opponent-Player-1".
inline Match openPenalty(std::map<std::string, int> keys = {},
                         const std::function<void(fb::Engine&)>& tweak = {}, uint32_t seed = 7) {
    return Match::openScene("Penalty-qz", scenes::buildPenaltyMatch, std::move(keys), tweak, seed, true);
}

/// The tutorial scene "Tutorial-qz" opened as openPenalty() opens the shoot-out.
inline Match openTutorial(std::map<std::string, int> keys = {},
                          const std::function<void(fb::Engine&)>& tweak = {}, uint32_t seed = 7) {
    return Match::openScene("Tutorial-qz", scenes::buildSoccerTutorial, std::move(keys), tweak, seed, true);
}

/// A finger's tap on a 3D object (a button in front of the camera): press and lift on its screen point.
inline void tapObject(const Match& m, const std::string& name) {
    fb::Vec3 s = fb::Camera::main(m.e())->worldToScreenPoint(m.unit(name).transform().position());
    m.e().input().pointerDown({s.x, s.y});
    m.e().runFrames(1);
    m.e().input().pointerUp({s.x, s.y});
    m.e().runFrames(1);
}

} // namespace soccertest
