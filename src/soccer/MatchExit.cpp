/*
 * Each exit is a single scene request to the engine, by build index for the main menu and by scene
 * name for the other two, and reflect() registers all three under the names of their methods.
 */
#include "soccer/MatchExit.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace soccer {

void MatchExit::goToMainMenu() {
    fb::Log::info("Leaving the soccer match for the main menu");
    engine().loadScene(MainMenuIndex);
}

void MatchExit::continueTournament() {
    engine().loadScene("Tournament-qz");
}

void MatchExit::goToSoccerMenu() {
    engine().loadScene("Menu-qz");
}

void MatchExit::reflect(fb::Reflection& r) {
    r.op("goToMainMenu", this, &MatchExit::goToMainMenu);
    r.op("continueTournament", this, &MatchExit::continueTournament);
    r.op("goToSoccerMenu", this, &MatchExit::goToSoccerMenu);
}

} // namespace soccer
