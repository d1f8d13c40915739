#include "support/ScenarioRun.h"

#include <gtest/gtest.h>

namespace soccertest {
namespace {

using fbtest::ScenarioRun;

ScenarioRun run(const std::string& name) {
    return fbtest::runScenario("tests/soccer/menus/" + name + ".json", 7);
}

nlohmann::json getAt(const ScenarioRun& r, const std::string& what, size_t i = 0) {
    auto v = r.gets(what);
    return v.size() > i ? v[i] : nlohmann::json();
}

// Main menu, soccer tile, single player, set-up, the free league, a match against the computer played
// by drags at the ball, its result, and back through the main menu to the soccer menu.
TEST(SoccerMenuPath, ALeagueMatchFromTheMainMenuPaysItsPrizeIntoTheSoccerMenusBalance) {
    ScenarioRun r = run("league_win_path");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(getAt(r, "Canvas/PlayerMoney/Amount.text", 0), "0");
    EXPECT_EQ(getAt(r, "LeagueController.availableMoney"), 0);
    EXPECT_EQ(getAt(r, "GameController.isLeague"), 1);
    EXPECT_EQ(getAt(r, "GameController.gameTimer"), 60.0) << "the first league's length";
    EXPECT_EQ(getAt(r, "GameController.gameIsFinished"), true);
    const int mine = getAt(r, "GameController.playerGoals").get<int>();
    const int theirs = getAt(r, "GameController.opponentGoals").get<int>();
    const bool won = mine > theirs;
    // The shots were aimed to win; should the play change, the payout must still follow the result.
    EXPECT_TRUE(won) << mine << ":" << theirs;

    ASSERT_EQ(r.profiles().size(), 2u);
    const nlohmann::json after = r.profiles()[0];
    EXPECT_EQ(after.value("LeaguePrize", -1), 50);
    EXPECT_EQ(after.value("LeagueDuration", -1), 60);
    EXPECT_EQ(after.value("PlayerMoney", 0), won ? 50 : 0);
    EXPECT_EQ(after.value("PlayerWins", 0), won ? 1 : 0);

    EXPECT_EQ(r.scene()["name"], "Menu-qz");
    EXPECT_EQ(getAt(r, "Canvas/PlayerMoney/Amount.text", 1), std::to_string(won ? 50 : 0));
    EXPECT_EQ(getAt(r, "Canvas/PlayerWins/Amount.text"), std::to_string(won ? 1 : 0));
}

TEST(SoccerMenuPath, TheFirstVisitFromTheMainMenuOpensTheTutorial) {
    ScenarioRun r = run("first_visit_tutorial");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.scene()["name"], "Tutorial-qz");
    ASSERT_FALSE(r.profiles().empty());
    EXPECT_EQ(r.profiles().back().value("SoccerTutorialSeen", 0), 1);
}

} // namespace
} // namespace soccertest
