#pragma once

namespace fb {
class Engine;
}

namespace scenes {

/// The tournament ladder "Tournament-qz": the eight first-round slots, the four of the second round,
/// the two finalists and the champion, joined by the lines of the draw, with the main button and the
/// exit button under them.
void buildSoccerTournament(fb::Engine& engine);

} // namespace scenes
