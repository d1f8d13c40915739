/*
 * Tests the points variant of the match, which the profile's CounterType value 1 switches on. The
 * tests pocket pieces through the fixture, then call ChangeTurn themselves and read the turn flags
 * to see who shoots next. Scores are checked both in the play controls and in the display text, so
 * a display that lags behind fails too. The last group skips the shooting, sets scores and the
 * pocketed total directly, and runs single frames to see the result declared.
 */
#include "CarromFixture.h"

#include "engine/audio/SoundBank.h"

using carromtest::Match;

namespace {

// Breaker 0 gives white the first shot and 1 gives it to black; CounterType 1 selects the points
// game.
Match pointsMatch(int breaker) {
    return Match::open(scenes::buildMatchLocal, breaker, {{"CounterType", 1}});
}

TEST(PointsRules, TheDisplayReadsTheGameTypeFromTheProfile) {
    EXPECT_TRUE(pointsMatch(0).ui().IsCounterType);
    // Neighbours of 1 and a large value show that only an exact 1 counts, not just any nonzero
    // type.
    for (int type : {0, 2, 100}) {
        Match m = Match::open(scenes::buildMatchLocal, 0, {{"CounterType", type}});
        EXPECT_FALSE(m.ui().IsCounterType) << type;
    }
}

TEST(PointsRules, QueenWhiteAndBlackInOneShotScoreForTheShooterWhoShootsAgain) {
    Match m = pointsMatch(0);
    EXPECT_TRUE(m.ui().hud.CounterAssets->activeSelf());
    EXPECT_FALSE(m.ui().hud.StandardCarromAssets->activeSelf());
    m.pot("Discs/Queen");
    m.pot("Discs/White1", 2);
    m.pot("Discs/Black1", 3);
    EXPECT_EQ(m.pc().PlayerWScoreCounter, 35);
    EXPECT_EQ(m.pc().PlayerBScoreCounter, 0);
    EXPECT_EQ(m.pc().TotalBallPockedCounter, 3);
    EXPECT_EQ(m.ui().hud.CounterWText->text, "35");
    EXPECT_EQ(m.ui().hud.CounterBText->text, "0");
    EXPECT_FALSE(m.pc().QueenEnter);
    EXPECT_EQ(m.pc().NoOfWhiteDiscPocked, 0) << "the standard counts stay out of the points game";
    EXPECT_EQ(m.pc().NoOfBlackDiscPocked, 0);
    EXPECT_EQ(m.plays(fb::SoundBank::PocketDrop), 3);
    m.pc().ChangeTurn();
    EXPECT_TRUE(m.pc().WhiteTurn);
}

TEST(PointsRules, BlackScoresForEveryDiscItPockets) {
    Match m = pointsMatch(1);
    m.pot("Discs/White2");
    EXPECT_EQ(m.pc().PlayerBScoreCounter, 10);
    m.pc().ChangeTurn();
    EXPECT_TRUE(m.pc().BlackTurn) << "any disc earns another shot in the points game";
}

TEST(PointsRules, TheStrikerCostsTheShooterFivePointsWithoutALowerLimitAndReturnsNothing) {
    Match m = pointsMatch(0);
    m.pot("Discs/White1");
    m.pot("Striker");
    EXPECT_EQ(m.pc().PlayerWScoreCounter, 5);
    EXPECT_FALSE(m.obj("Discs/White1").activeSelf()) << "no disc comes back in the points game";
    m.pc().ChangeTurn();
    EXPECT_TRUE(m.pc().BlackTurn);
    // Called directly, twice from 0: 0 - 5 - 5 = -10, so nothing stops the score at zero.
    m.pc().FaulCounterType("Black");
    m.pc().FaulCounterType("Black");
    EXPECT_EQ(m.pc().PlayerBScoreCounter, -10);
    EXPECT_EQ(m.ui().hud.CounterBText->text, "-10");
    // A name that is neither side must leave both scores alone.
    m.pc().FaulCounterType("queen");
    EXPECT_EQ(m.pc().PlayerWScoreCounter, 5);
    EXPECT_EQ(m.pc().PlayerBScoreCounter, -10);
}

struct EndCase {
    int white, black;
    const char* winner;
};

class PointsEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(PointsEnd, ThirteenDiscsOffEndTheMatchAndEqualScoresGoToBlack) {
    Match m = pointsMatch(0);
    m.pc().PlayerWScoreCounter = GetParam().white;
    m.pc().PlayerBScoreCounter = GetParam().black;
    // Twelve is one short of the end, so the frame must leave once set; the thirteenth piece
    // clears it.
    m.pc().TotalBallPockedCounter = 12;
    m.e().runFrames(1);
    EXPECT_TRUE(m.pc().once);
    m.pc().TotalBallPockedCounter = 13;
    m.e().runFrames(1);
    EXPECT_FALSE(m.pc().once);
    EXPECT_EQ(m.ui().Winner, GetParam().winner);
    EXPECT_TRUE(m.ui().IsStopGame);
}

// White needs strictly more: 75 to 75 goes to black, while -5 beats -10.
INSTANTIATE_TEST_SUITE_P(Table, PointsEnd,
                         ::testing::Values(EndCase{80, 75, "White"}, EndCase{75, 75, "Black"},
                                           EndCase{60, 80, "Black"}, EndCase{-5, -10, "White"}));

} // namespace
