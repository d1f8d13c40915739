#include "app/BuildList.h"

#include "engine/core/Engine.h"
#include "scenes/CarromScenes.h"
#include "scenes/ShellScenes.h"

void registerScenes(fb::Engine& engine) {
    engine.addScene("Splash", scenes::buildSplash);
    engine.addScene("MainMenu", scenes::buildMainMenu);
    engine.addScene("MatchAI", scenes::buildMatchAI);
    engine.addScene("MatchLocal", scenes::buildMatchLocal);
    engine.addScene("FirstPlay", scenes::buildFirstPlay);
}
