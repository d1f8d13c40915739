/*
 * Drives the soccer menu through its buttons and checks what reaches the profile, which scene
 * follows and when. Each case builds its own engine from a map of profile keys, opens the menu,
 * presses one button and runs time past the scene change. Mode choices travel to the set-up screen
 * only as profile keys, so those are compared before the scene changes.
 */
#include "soccer/MenuFixture.h"

#include <gtest/gtest.h>

namespace soccertest {
namespace {

TEST(SoccerMenu, ShowsTheStoredBalanceAndWins) {
    auto e = menuEngine({{"PlayerMoney", 740}, {"PlayerWins", 12}});
    open(*e, "Menu-qz");
    EXPECT_EQ(textAt(*e, "Canvas/PlayerMoney/Amount"), "740");
    EXPECT_EQ(textAt(*e, "Canvas/PlayerWins/Amount"), "12");

    // With neither key stored, both labels fall back to 0 instead of staying blank.
    auto fresh = menuEngine();
    open(*fresh, "Menu-qz");
    EXPECT_EQ(textAt(*fresh, "Canvas/PlayerMoney/Amount"), "0");
    EXPECT_EQ(textAt(*fresh, "Canvas/PlayerWins/Amount"), "0");
}

TEST(SoccerMenu, EachModeButtonWritesItsKeysAndOpensTheSetUpHalfASecondLater) {
    // The values expected under the mode keys after the press. Of these modes, only crazy mode
    // stores a CounterType of 0; the others store 100.
    struct Case {
        const char* button;
        int gameMode, league, crazy, tournament, penalty, counterType;
    } cases[] = {{"SinglePlayer", 0, 1, 0, 0, 0, 100},
                 {"TwoPlayers", 1, 0, 0, 0, 0, 100},
                 {"Tournament", 0, 0, 0, 1, 0, 100},
                 {"PenaltyKicks", 0, 0, 0, 0, 1, 100},
                 {"CrazyMode", 0, 0, 1, 0, 0, 0}};
    for (const Case& c : cases) {
        // Values a carrom search leaves behind, so that every key is seen to be written.
        auto e = menuEngine({{"GameMode", 7},
                             {"IsLeague", 7},
                             {"IsCrazyMode", 7},
                             {"IsTournament", 7},
                             {"IsPenalty", 7},
                             {"CounterType", 1}});
        open(*e, "Menu-qz");
        ASSERT_TRUE(tap(*e, std::string("Canvas/Modes/") + c.button)) << c.button;
        // Read before any time runs, so the keys are known to be written by the press itself and
        // not by the later scene change. The default of -1 matches no expected value, so a missing
        // key fails too.
        fb::Profile& p = e->profile();
        EXPECT_EQ(p.getInt("GameMode", -1), c.gameMode) << c.button;
        EXPECT_EQ(p.getInt("IsLeague", -1), c.league) << c.button;
        EXPECT_EQ(p.getInt("IsCrazyMode", -1), c.crazy) << c.button;
        EXPECT_EQ(p.getInt("IsTournament", -1), c.tournament) << c.button;
        EXPECT_EQ(p.getInt("IsPenalty", -1), c.penalty) << c.button;
        EXPECT_EQ(p.getInt("CounterType", -1), c.counterType) << c.button;
        // 0.45 s is still inside the half-second delay; the further 0.1 s brings it to 0.55 s.
        e->runSeconds(0.45);
        EXPECT_EQ(sceneName(*e), "Menu-qz") << c.button;
        e->runSeconds(0.1);
        EXPECT_EQ(sceneName(*e), "Config-qz") << c.button;
    }
}

TEST(SoccerMenu, TheOtherButtonsOpenTheirScenes) {
    struct Case {
        const char* button;
        std::string scene;
    } cases[] = {{"CoinShop", "BuyCoinPack-qz"}, {"Shop", "Shop-qz"}, {"MainMenu", "MainMenu"}};
    for (const Case& c : cases) {
        auto e = menuEngine();
        open(*e, "Menu-qz");
        ASSERT_TRUE(tap(*e, std::string("Canvas/Modes/") + c.button)) << c.button;
        e->runSeconds(0.6);
        EXPECT_EQ(sceneName(*e), c.scene) << c.button;
    }
    auto e = menuEngine();
    open(*e, "Menu-qz");
    ASSERT_TRUE(tap(*e, "Canvas/Modes/Quit"));
    // Quitting only raises a request on the device, so the engine is still there to be asked.
    EXPECT_TRUE(e->device().quitRequested());
}

TEST(SoccerMenu, TheFirstVisitOpensTheTutorialOnce) {
    struct Case {
        const char* what;
        Tutorial tutorial;
        std::map<std::string, int> keys;
        std::string scene;
        int seen; ///< "SoccerTutorialSeen" afterwards, -1 absent
    } cases[] = {
        {"first visit", Tutorial::StandIn, {}, "Tutorial-qz", 1},
        {"seen before", Tutorial::StandIn, {{"SoccerTutorialSeen", 1}}, "Menu-qz", 1},
        // A build without the tutorial keeps the key for the build that has one.
        {"no tutorial built", Tutorial::Absent, {}, "Menu-qz", -1},
    };
    for (const Case& c : cases) {
        // The tutorial argument decides whether the engine has a tutorial scene to go to, which
        // the menu takes into account before marking it seen.
        auto e = menuEngine(c.keys, c.tutorial);
        open(*e, "Menu-qz");
        e->runFrames(2);
        EXPECT_EQ(sceneName(*e), c.scene) << c.what;
        EXPECT_EQ(e->profile().getInt("SoccerTutorialSeen", -1), c.seen) << c.what;
        if (c.scene == "Tutorial-qz") {
            // The same engine and profile are used again, so the key written on the first visit is
            // what keeps the menu open.
            open(*e, "Menu-qz");
            e->runFrames(2);
            EXPECT_EQ(sceneName(*e), "Menu-qz") << c.what << ": the second visit stays";
        }
    }
}

} // namespace
} // namespace soccertest
