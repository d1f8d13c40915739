/*
 * Plays whole soccer matches from scenario files and checks what each run recorded. run() returns
 * the values read along the way, the saved profiles and the final scene, and getInt() and
 * getBool() pick one reading by name and position. Each test checks the status first, since the
 * other results mean little after a failed run.
 */
#include "support/ScenarioRun.h"

#include <gtest/gtest.h>

namespace soccertest {
namespace {

using fbtest::ScenarioRun;

ScenarioRun run(const std::string& name) {
    return fbtest::runScenario("tests/soccer/scenarios/" + name + ".json", 7);
}

// Gives -1 when there is no such reading, which no real count can equal. A null or a string throws
// instead.
int getInt(const ScenarioRun& r, const std::string& what, size_t i = 0) {
    auto v = r.gets(what);
    return v.size() > i ? v[i].get<int>() : -1;
}

// A missing reading counts as false, so use this only for values expected to be true.
bool getBool(const ScenarioRun& r, const std::string& what, size_t i = 0) {
    auto v = r.gets(what);
    return v.size() > i && v[i].get<bool>();
}

TEST(SoccerScenario, AMatchAgainstTheComputerPlayedByDragsToTheMainMenu) {
    ScenarioRun r = run("match_vs_computer");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(getBool(r, "GameController.playersTurn"));
    EXPECT_TRUE(getBool(r, "GameController.shootHappened"));
    EXPECT_EQ(getInt(r, "GameController.playerShoots"), 1);
    EXPECT_TRUE(getBool(r, "GameController.opponentsTurn"));
    EXPECT_GE(getInt(r, "GameController.opponentShoots"), 1);
    EXPECT_TRUE(getBool(r, "GameController.gameIsFinished"));
    int mine = getInt(r, "GameController.playerGoals"), theirs = getInt(r, "GameController.opponentGoals");
    ASSERT_FALSE(r.profiles().empty());
    // A 2:1 result needs 100 coins and one win; 1:1 needs 0 of both, which a profile without the
    // keys also meets.
    auto profile = r.profiles().back();
    // A win pays 100 soccer coins and counts; a draw or a loss pays nothing.
    EXPECT_EQ(profile.value("PlayerMoney", 0), mine > theirs ? 100 : 0);
    EXPECT_EQ(profile.value("PlayerWins", 0), mine > theirs ? 1 : 0);
    EXPECT_EQ(r.scene()["index"], 1);
}

TEST(SoccerScenario, AMatchOnOneDeviceLetsBothSidesDragAndWritesNothing) {
    ScenarioRun r = run("match_two_players");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(getInt(r, "GameController.playerShoots"), 1);
    EXPECT_TRUE(getBool(r, "GameController.opponentsTurn"));
    EXPECT_EQ(getInt(r, "GameController.opponentShoots"), 1);
    EXPECT_TRUE(getBool(r, "GameController.gameIsFinished"));
    auto profile = r.profiles().back();
    // Tests for the key itself, so even a stored 0 would fail.
    EXPECT_FALSE(profile.contains("PlayerMoney"));
    EXPECT_FALSE(profile.contains("PlayerWins"));
    EXPECT_EQ(r.scene()["index"], 1);
}

TEST(SoccerScenario, ACrazyMatchLetsBothSidesShootAtOnce) {
    ScenarioRun r = run("match_crazy");
    ASSERT_EQ(r.status, 0) << r.err;
    // Read as a double because getInt() would cut 1.5 down to 1 and hide the difference.
    EXPECT_EQ(r.gets("GameController.timeStepToAdvanceRound").at(0).get<double>(), 1.0);
    EXPECT_TRUE(getBool(r, "GameController.gameIsFinished"));
    EXPECT_EQ(getInt(r, "GameController.playerShoots"), 2);
    // Shots and passes are added because either counts as a move: one shot and two passes are
    // enough.
    EXPECT_GE(getInt(r, "GameController.opponentShoots") + getInt(r, "GameController.opponentPasses"), 3);
}

} // namespace
} // namespace soccertest
