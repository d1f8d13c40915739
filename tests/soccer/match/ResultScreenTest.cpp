/*
 * Plays very short matches to their end and checks the result card: its words, score, team names,
 * prize, balance and buttons. Each test opens a match with chosen profile keys, writes the goals
 * straight into the match state and lets the clock or the last kick finish it. The goals must be
 * set before that time runs, since the ending decides the winner and the prize from them. The card
 * is then read by object path, and the last test presses its button to follow the way on into the
 * next scene.
 */
#include "soccer/SoccerFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "soccer/match/PenaltyModeController.h"
#include "soccer/teams/TeamsManager.h"

#include <gtest/gtest.h>

namespace soccertest {
namespace {

std::string textAt(const Match& m, const std::string& path) {
    auto* o = m.e().findPath(path);
    auto* t = o ? o->getComponent<fb::ui::Text>() : nullptr;
    return t ? t->text : "<none>";
}

// Asks for activity in the hierarchy, so an object under a hidden parent counts as not shown, and
// so does a missing one.
bool shown(const Match& m, const std::string& path) {
    auto* o = m.e().findPath(path);
    return o && o->activeInHierarchy();
}

const std::string Card = "Canvas/ResultPanel/Card/";

// The balances follow from the starting 8800: a plain or tournament win adds 100, the league win
// adds its LeaguePrize of 150 to make 8,950, and a loss or draw leaves 8,800. With two players on
// one device neither a prize nor a balance appears.
TEST(ResultScreen, EveryEndingSaysWhatHappenedWithTheScoreThePrizeAndTheWaysOn) {
    struct Case {
        const char* what;
        std::map<std::string, int> keys;
        int player, opponent;
        const char* words;
        const char* prize;   ///< nullptr: no prize shown
        const char* balance; ///< nullptr: no balance shown
        bool playAgain;
    } cases[] = {
        {"win", {}, 2, 1, "You Win", "+100", "Balance 8,900", true},
        {"loss", {}, 0, 3, "You Lose", nullptr, "Balance 8,800", true},
        {"draw", {}, 1, 1, "Draw", nullptr, "Balance 8,800", true},
        {"league win",
         {{"IsLeague", 1}, {"LeaguePrize", 150}},
         1,
         0,
         "You Win",
         "+150",
         "Balance 8,950",
         true},
        {"tournament win", {{"IsTournament", 1}}, 3, 0, "You Win", "+100", "Balance 8,900", false},
        {"two players", {{"GameMode", 1}, {"Player2Flag", 7}}, 0, 2, "Player 2 Wins", nullptr, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, int> keys{{"GameTime", 2},   {"LeagueDuration", 2}, {"PlayerMoney", 8800},
                                        {"PlayerFlag", 2}, {"OpponentFlag", 5},   {"Player2Flag", 5}};
        // A case's own keys replace the common ones: the two-player case turns Player2Flag from 5
        // into 7, and the others keep 5.
        for (const auto& [k, v] : c.keys)
            keys[k] = v;
        Match m = Match::open(keys);
        matchState().playerGoals = c.player;
        matchState().opponentGoals = c.opponent;
        // Just past the 2 s that both GameTime and LeagueDuration are set to, so league and other
        // matches alike are over.
        m.seconds(2.2);
        ASSERT_TRUE(matchState().gameIsFinished);
        ASSERT_TRUE(shown(m, Card + "StatusTexture/StatusText"));
        EXPECT_EQ(textAt(m, Card + "StatusTexture/StatusText"), c.words);
        EXPECT_EQ(textAt(m, Card + "TitleBand/Title"), "Full Time");
        EXPECT_EQ(textAt(m, Card + "Score"), std::to_string(c.player) + " : " + std::to_string(c.opponent));
        EXPECT_EQ(textAt(m, Card + "P1Team"), soccer::TeamsManager::teamName(2));
        // The second name comes from Player2Flag (7) when two people play and from OpponentFlag
        // (5) otherwise.
        EXPECT_EQ(textAt(m, Card + "P2Team"),
                  soccer::TeamsManager::teamName(c.keys.count("GameMode") ? 7 : 5));
        EXPECT_FALSE(shown(m, Card + "KickLights"));
        EXPECT_EQ(shown(m, Card + "Prize"), c.prize != nullptr);
        if (c.prize) {
            EXPECT_EQ(textAt(m, Card + "Prize"), c.prize);
        }
        EXPECT_EQ(shown(m, Card + "Balance"), c.balance != nullptr);
        if (c.balance) {
            EXPECT_EQ(textAt(m, Card + "Balance"), c.balance);
        }
        EXPECT_EQ(shown(m, Card + "PlayAgainButton"), c.playAgain);
        // Exactly one of the two buttons shows; of these cases only the tournament offers to
        // continue instead of playing again.
        EXPECT_EQ(shown(m, Card + "ContinueButton"), !c.playAgain);
        EXPECT_TRUE(shown(m, Card + "SoccerMenuButton"));
        EXPECT_TRUE(shown(m, Card + "MenuButton"));
    }
}

TEST(ResultScreen, AShootOutIsTitledPenaltiesAndShowsEachSidesKicks) {
    Match m = Match::openScene("Penalty-qz", scenes::buildPenaltyMatch, {{"IsPenalty", 1}}, {}, 7, false);
    m.seconds(0.5);
    auto* pm = m.e().findObjectOfType<soccer::PenaltyModeController>();
    ASSERT_NE(pm, nullptr);
    // One row per round, the player's kick first and the opponent's second, 1 for a goal. The
    // columns add up to 1+1+0+1+1 = 4 and 0+1+0+0+1 = 2, the score written below.
    const int kicks[][2] = {{1, 0}, {1, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (const auto& k : kicks) {
        pm->startSequence(pm->updateResultArray("Player", k[0]));
        pm->startSequence(pm->updateResultArray("Opponent", k[1]));
    }
    // The score is set by hand to agree with the table, before the time that lets the tenth kick
    // end the match.
    matchState().playerGoals = 4;
    matchState().opponentGoals = 2;
    m.seconds(0.5);
    ASSERT_TRUE(matchState().gameIsFinished);
    EXPECT_EQ(textAt(m, Card + "TitleBand/Title"), "Penalties");
    EXPECT_EQ(textAt(m, Card + "StatusTexture/StatusText"), "You Win");
    EXPECT_EQ(textAt(m, Card + "Score"), "4 : 2");
    ASSERT_TRUE(shown(m, Card + "KickLights"));
    for (int i = 0; i < 5; ++i)
        for (int side = 0; side < 2; ++side) {
            auto* o = m.e().findPath(Card + "KickLights/P" + std::to_string(side + 1) + "Light" +
                                     std::to_string(i + 1));
            ASSERT_NE(o, nullptr);
            const fb::Color c = o->getComponent<fb::ui::Image>()->color;
            // A scored kick's light is more green than red and a missed one's is not, so each
            // light is checked against its own entry in the table.
            EXPECT_EQ(c.g > c.r, kicks[i][side] == 1) << "kick " << i << " side " << side;
        }
}

// The fee is taken only when a league is played again: 120 - 50 leaves 70. A balance of 30 cannot
// pay 50, so the Leagues scene opens and the money stays. A free league still plays at -20, which
// a bare comparison of balance and fee would refuse, as -20 is less than 0.
TEST(ResultScreen, PlayAgainPlaysTheSameSetUpAndALeagueTakesItsFeeAgain) {
    struct Case {
        const char* what;
        int league, fee, balance;
        const char* scene;
        int after;
    } cases[] = {{"a plain match", 0, 50, 120, "Game-qz", 120},
                 {"a league", 1, 50, 120, "Game-qz", 70},
                 {"a league the balance cannot pay", 1, 50, 30, "Leagues", 30},
                 {"a free league below zero", 1, 0, -20, "Game-qz", -20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Match m = Match::openScene("Game-qz", scenes::buildSoccerMatch,
                                   {{"GameTime", 2},
                                    {"LeagueDuration", 2},
                                    {"IsLeague", c.league},
                                    {"LeagueEntryFee", c.fee},
                                    {"PlayerMoney", c.balance},
                                    {"PlayerFlag", 4}},
                                   {}, 7, true);
        // Gives the case that cannot pay a scene of that name to land in.
        m.e().addScene("Leagues", [](fb::Engine& e) { e.create("LeaguesStandIn"); });
        // A 0 : 0 draw pays no prize, so any change in the balance comes from the fee alone.
        matchState().playerGoals = matchState().opponentGoals = 0;
        m.seconds(2.2);
        ASSERT_TRUE(matchState().gameIsFinished);
        auto* again = m.e().findPath(Card + "PlayAgainButton")->getComponent<fb::ui::Button>();
        again->click();
        // The click only starts the change of scene; the frames let it take place before the scene
        // name is read.
        m.e().runFrames(2);
        EXPECT_EQ(m.e().activeScene()->name(), c.scene);
        EXPECT_EQ(m.e().profile().getInt("PlayerMoney", -1), c.after);
        EXPECT_EQ(m.e().profile().getInt("PlayerFlag", -1), 4);
        if (std::string(c.scene) == "Game-qz") {
            EXPECT_FALSE(matchState().gameIsFinished) << "a new match";
            // The timer is back at the full 2 s, so the new match kept the length it was set up
            // with.
            EXPECT_EQ(matchState().gameTimer, 2);
        }
    }
}

} // namespace
} // namespace soccertest
