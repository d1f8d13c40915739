#include "app/BuildList.h"

#include "carrom/CarromScenes.h"
#include "engine/core/Engine.h"
#include "shell/ShellScenes.h"

void registerScenes(fb::Engine& engine) {
    engine.addScene("Splash", shell::buildSplash);
    engine.addScene("MainMenu", shell::buildMainMenu);
    engine.addScene("MatchAI", carrom::buildMatchAI);
    engine.addScene("MatchLocal", carrom::buildMatchLocal);
    engine.addScene("FirstPlay", carrom::buildFirstPlay);
}
