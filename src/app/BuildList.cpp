#include "app/BuildList.h"

#include "engine/core/Engine.h"
#include "shell/ShellScenes.h"

void registerScenes(fb::Engine& engine) {
    engine.addScene("Splash", shell::buildSplash);
    engine.addScene("MainMenu", shell::buildMainMenu);
    engine.addScene("MatchAI", shell::buildComingSoon);
    engine.addScene("MatchLocal", shell::buildComingSoon);
    engine.addScene("FirstPlay", shell::buildComingSoon);
}
