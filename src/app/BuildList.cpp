/*
 * Pairs each scene name with the function that builds it, in one run of addScene calls whose order
 * decides the build index. The game and its tools open the first entry with openScene(0), so a
 * scene inserted in front of others shifts every number after it.
 */
#include "app/BuildList.h"

#include "engine/core/Engine.h"
#include "scenes/CarromScenes.h"
#include "scenes/CourseScenes.h"
#include "scenes/ShellScenes.h"
#include "scenes/SoccerMenuScenes.h"
#include "scenes/SoccerScenes.h"
#include "scenes/SoccerShopScenes.h"
#include "scenes/SoccerTournamentScene.h"

void registerScenes(fb::Engine& engine) {
    engine.addScene("Splash", scenes::buildSplash);
    engine.addScene("MainMenu", scenes::buildMainMenu);
    engine.addScene("MatchAI", scenes::buildMatchAI);
    engine.addScene("MatchLocal", scenes::buildMatchLocal);
    engine.addScene("FirstPlay", scenes::buildFirstPlay);
    engine.addScene("Menu", scenes::buildCourseMenu);
    engine.addScene("Game", scenes::buildCourseGame);
    engine.addScene("Game-qz", scenes::buildSoccerMatch);
    engine.addScene("Menu-qz", scenes::buildSoccerMenu);
    engine.addScene("Config-qz", scenes::buildSoccerSetup);
    engine.addScene("Leagues", scenes::buildSoccerLeagues);
    engine.addScene("BuyCoinPack-qz", scenes::buildSoccerCoinPacks);
    engine.addScene("Penalty-qz", scenes::buildPenaltyMatch);
    engine.addScene("Tutorial-qz", scenes::buildSoccerTutorial);
    engine.addScene("Tournament-qz", scenes::buildSoccerTournament);
    engine.addScene("Shop-qz", scenes::buildSoccerShop);
    engine.addScene("ShopTeam-qz", scenes::buildSoccerShopTeams);
    engine.addScene("ShopFormation-qz", scenes::buildSoccerShopFormations);
}

// The start-up code hands this list to the replay recorder. Nothing but equal spelling ties these
// strings to the names registered above, so renaming a scene or adding a match means changing both
// places.
std::vector<std::string> matchScenes() {
    return {"MatchAI", "MatchLocal", "FirstPlay", "Game-qz", "Penalty-qz", "Game"};
}
