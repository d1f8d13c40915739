#pragma once
#include <string>
#include <vector>

namespace fb {
class Engine;
}

/// Puts every scene of the game into the engine's build list. Carrom and the shell address scenes by
/// build index, so the order here is fixed: 0 splash, 1 main menu, 2 match against the computer, 3 match
/// on one device, 4 first-play scene; the soccer and course scenes follow and are addressed by name.
void registerScenes(fb::Engine& engine);

/// The scenes that are matches, by name: each is recorded for replays (carrom's three, soccer's two and
/// the course).
std::vector<std::string> matchScenes();
