#include "soccer/teams/TeamsManager.h"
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

// The main menu's SOCCER MATCH LENGTH (2 MIN) through the soccer menu and the set-up of a crazy match: the
// match lasts what was chosen, against another team than the player's, both named on the score card.
TEST(SoccerMenuPath, TheMainMenusMatchLengthIsTheNextMatchsAndTheComputerHasATeamOfItsOwn) {
    ScenarioRun r = run("match_length_path");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(getAt(r, "GameController.gameTimer"), 120.0);
    ASSERT_EQ(r.profiles().size(), 1u);
    const nlohmann::json p = r.profiles()[0];
    EXPECT_EQ(p.value("GameTime", -1), 120);
    const int mine = p.value("PlayerFlag", -1), theirs = p.value("OpponentFlag", -1);
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(getAt(r, "Canvas/Opponent.text"), "vs " + soccer::TeamsManager::teamName(theirs));
    EXPECT_EQ(getAt(r, "Canvas/ScoreCard/PlayerOneTeam.text"), soccer::TeamsManager::teamName(mine));
    EXPECT_EQ(getAt(r, "Canvas/ScoreCard/PlayerTwoTeam.text"), soccer::TeamsManager::teamName(theirs));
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
