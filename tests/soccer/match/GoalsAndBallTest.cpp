/*
 * Covers the life of a match around the ball: goals, the clock, the results written to the
 * profile, and the ball's own physics. Most goal tests roll the ball into a goal and then wait in
 * game time, because scoring, the celebration, the line-up and the change of turn follow one
 * another over about five seconds. Scores, turn and end of match are read from matchState(), which
 * some tests also write to start near a limit. Result tests set the score directly and let a
 * two-second match run out.
 */
#include "soccer/SoccerFixture.h"

#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace soccertest {
namespace {

using soccer::Ball;

/// Rolls the ball from just in front of a goal into it.
void rollInto(const Match& m, float side) {
    // Past the keeper, who stands in the middle of the mouth.
    m.ball().transform().setPosition({side * 13.5f, -3.5f, -0.5f});
    // Side -1 mirrors both start and speed: the ball begins at x -13.5 and rolls at -8.
    m.ballBody().setVelocity({side * 8, 0, 0});
}

TEST(Goals, TheBallInThePositiveXGoalScoresForPlayerAndAnOwnGoalForTheOther) {
    for (float side : {1.0f, -1.0f}) {
        Match m = Match::open();
        m.settle();
        rollInto(m, side);
        m.seconds(1);
        EXPECT_TRUE(matchState().goalHappened);
        EXPECT_EQ(matchState().playerGoals, side > 0 ? 1 : 0);
        EXPECT_EQ(matchState().opponentGoals, side > 0 ? 0 : 1);
        EXPECT_TRUE(m.gc().goalPlane->activeSelf());
        // After the celebration and the line-up, the side that conceded has the turn.
        m.seconds(4.5);
        EXPECT_FALSE(matchState().goalHappened);
        // A goal at positive X was conceded by the opponent, so the player has the turn after a
        // goal on the negative side.
        EXPECT_EQ(matchState().playersTurn, side < 0);
        EXPECT_FALSE(m.gc().goalPlane->activeSelf());
        fb::Vec3 b = m.ball().transform().position();
        EXPECT_NEAR(b.x, 0, 0.01f);
        EXPECT_NEAR(b.y, -0.81f, 0.01f);
    }
}

TEST(Goals, ASecondTriggerOfOneGoalIsIgnored) {
    Match m = Match::open();
    m.settle();
    rollInto(m, 1);
    m.seconds(0.5);
    ASSERT_EQ(matchState().playerGoals, 1);
    // Back out and in again while the goal is being celebrated.
    m.ball().transform().setPosition({14, -3.5f, -0.5f});
    // The ball needs a moment outside the goal, so that rolling in again is a fresh entry and not
    // the first one continued.
    m.seconds(0.1);
    rollInto(m, 1);
    m.seconds(0.5);
    EXPECT_EQ(matchState().playerGoals, 1);
}

TEST(Goals, AGoalCancelsTheTurnChangeOfTheShotStillPlayingOut) {
    Match m = Match::open();
    m.settle();
    m.shoot("PlayerUnit-2", {-1, 0, 0});
    m.seconds(0.5);
    rollInto(m, -1);
    // Outlasts the change of turn that the shot had pending as well as the goal's own line-up, so
    // a change that was not cancelled would show.
    m.seconds(5.5);
    EXPECT_EQ(matchState().opponentGoals, 1);
    EXPECT_TRUE(matchState().playersTurn);
    // The player conceded and has the turn again. A leftover change from the shot would have
    // passed the turn on and raised the round.
    EXPECT_EQ(matchState().round, 1);
}

TEST(Goals, TheEleventhGoalEndsTheMatchFiveSecondsLaterAndTheTenthDoesNot) {
    for (int before : {9, 10}) {
        Match m = Match::open();
        m.settle();
        // Writes the score instead of rolling nine or ten balls; the one real goal then brings it
        // to 10 or 11.
        matchState().playerGoals = before;
        rollInto(m, 1);
        m.seconds(0.4);
        ASSERT_EQ(matchState().playerGoals, before + 1);
        // Now 4.8 s after the ball was sent, just short of the five-second delay; the next half
        // second crosses it.
        m.seconds(4.4);
        EXPECT_FALSE(matchState().gameIsFinished);
        m.seconds(0.5);
        EXPECT_EQ(matchState().gameIsFinished, before + 1 > matchState().goalLimit) << before;
        EXPECT_EQ(m.gc().gameStatusPlane->activeSelf(), before + 1 > matchState().goalLimit);
        // The win is paid when the match ends, so at 10 goals, with play going on, no money has
        // been written.
        EXPECT_EQ(m.e().profile().getInt("PlayerMoney", 0), before + 1 > matchState().goalLimit ? 100 : 0);
    }
}

TEST(Goals, AfterTheFinalWhistleNothingCountsAndNoKickOffFollows) {
    // `scoreAt`: when the ball goes in, in seconds from the opening; the match lasts 5. A goal scored
    // 1 s before the whistle stands, but its celebration ends at the whistle.
    struct Case {
        double scoreAt;
        int goals;
    } cases[] = {{5.5, 0}, {4.0, 1}};
    for (const Case& c : cases) {
        Match m = Match::open({{"GameTime", 5}});
        m.seconds(c.scoreAt);
        const fb::Vec3 unit = m.pos("Opponent-Player-4");
        rollInto(m, 1);
        m.seconds(0.5);
        EXPECT_EQ(matchState().playerGoals, c.goals) << c.scoreAt;
        // Makes both cases run at least six seconds past the whistle. A ball sent at 5.5 is
        // checked at 6.0 and waits 6 s; one sent at 4.0 is checked at 4.5 and waits 5.05 - 4.5 + 6
        // = 6.55 s.
        const double whistleAt = std::max(m.now(), 5.05);
        m.seconds(whistleAt - m.now() + 6);
        ASSERT_TRUE(matchState().gameIsFinished);
        EXPECT_EQ(matchState().playerGoals, c.goals) << c.scoreAt;
        // No line-up behind the result and no restart: the ball lies in the goal, the units where they were.
        EXPECT_GT(m.ball().transform().position().x, 15) << c.scoreAt;
        EXPECT_NEAR(m.pos("Opponent-Player-4").x, unit.x, 0.01f) << c.scoreAt;
        EXPECT_NEAR(m.pos("Opponent-Player-4").y, unit.y, 0.01f) << c.scoreAt;
        EXPECT_FALSE(m.gc().goalPlane->activeSelf()) << c.scoreAt;
        // One goal to none is a win worth 100; none each is a draw and pays nothing.
        EXPECT_EQ(m.e().profile().getInt("PlayerMoney", 0), c.goals > 0 ? 100 : 0) << c.scoreAt;
    }
}

TEST(Clock, EndsTheMatchAtExactlyZero) {
    Match m = Match::open({{"GameTime", 3}});
    // The small slack keeps a sum of frame times that falls a hair short of 2 from costing an
    // extra frame.
    while (m.now() < 2.0 - 1e-6)
        m.e().runFrames(1);
    m.e().runFrames(1);
    EXPECT_EQ(m.gc().remainingTime, "00 : 01");
    EXPECT_FALSE(matchState().gameIsFinished);
    while (m.now() < 3.0 - 1e-6)
        m.e().runFrames(1);
    // At 3.0 s the match is still on, and the very next frame ends it.
    EXPECT_FALSE(matchState().gameIsFinished);
    m.e().runFrames(1);
    EXPECT_TRUE(matchState().gameIsFinished);
    EXPECT_EQ(m.gc().remainingTime, "00 : 00");
    EXPECT_TRUE(fb::Log::contains("(Single Player) We have a Draw!"));
}

TEST(Clock, TextsShowTheClockScoresAndNames) {
    Match m = Match::open({{"GameTime", 125}},
                          [](fb::Engine& e) { e.profile().setString("OnlinePlayer2Name", "Rival"); });
    m.seconds(0.5);
    auto text = [&](const fb::Ref<fb::GameObject>& o) {
        return o->getComponentInChildren<fb::ui::Text>(true)->text;
    };
    // Half a second in, 124.5 s are left. The clock rounds up to 125, which is 2 minutes and 5
    // seconds.
    EXPECT_EQ(text(m.gc().timeText), "02 : 05");
    EXPECT_EQ(text(m.gc().playerOneName), "Player_1");
    EXPECT_EQ(text(m.gc().playerTwoName), "Rival");
    EXPECT_EQ(text(m.gc().playerGoalsText), "0");
}

TEST(Clock, SteadyFramesOfTheMatchReadNoStoredKey) {
    // The score card is redrawn every frame; what it shows from the profile was read when the match opened.
    Match m = Match::open({{"GameTime", 125}},
                          [](fb::Engine& e) { e.profile().setString("OnlinePlayer2Name", "Rival"); });
    m.settle();
    std::string read;
    // Keeps the reader callback that was already set and passes each key on to it, so this test
    // adds a listener without replacing one.
    auto chained = m.e().profile().onRead;
    m.e().profile().onRead = [&](std::string_view key) {
        read += std::string(key) + " ";
        if (chained) chained(key);
    };
    m.e().runFrames(120);
    // Must be put back before the test ends: the lambda refers to `read`, which is destroyed
    // before the match.
    m.e().profile().onRead = chained;
    EXPECT_EQ(read, "") << "keys read in 120 frames of the player's turn";
    auto text = m.gc().playerTwoName->getComponentInChildren<fb::ui::Text>(true)->text;
    EXPECT_EQ(text, "Rival");
}

TEST(Results, WinsPayAndTournamentsAdvance) {
    // In `result`, -1 means the key must be absent. LeaguePrize is stored in each case, so the
    // rows that pay 100 show that IsLeague decides. A tournament level goes up after a loss or
    // draw too; the result key tells 0 from 1.
    struct Case {
        int player, opponent;
        int league, tournament;
        int money, wins, level, result;
        const char* log;
    } cases[] = {
        {2, 1, 0, 0, 100, 1, 0, -1, "Player 1 is the winner!!"},
        {2, 1, 1, 0, 250, 1, 0, -1, "LeaguePrize: 250"},
        {0, 1, 0, 1, 0, 0, 1, 0, "CPU is the winner!!"},
        {1, 1, 0, 1, 0, 0, 1, 0, "(Single Player) We have a Draw!"},
        {3, 0, 0, 1, 100, 1, 1, 1, "Player 1 is the winner!!"},
    };
    for (const Case& c : cases) {
        Match m = Match::open({{"GameTime", 2},
                               {"IsLeague", c.league},
                               {"LeaguePrize", 250},
                               {"LeagueDuration", 2},
                               {"IsTournament", c.tournament}});
        matchState().playerGoals = c.player;
        matchState().opponentGoals = c.opponent;
        m.seconds(2.2);
        ASSERT_TRUE(matchState().gameIsFinished);
        auto& p = m.e().profile();
        EXPECT_EQ(p.getInt("PlayerMoney", 0), c.money) << c.log;
        EXPECT_EQ(p.getInt("PlayerWins", 0), c.wins) << c.log;
        EXPECT_EQ(p.getInt("TorunamentLevel", 0), c.level) << c.log;
        EXPECT_EQ(p.hasKey("TorunamentMatchResult") ? p.getInt("TorunamentMatchResult", 0) : -1, c.result);
        EXPECT_EQ(m.gc().continueTournamentBtn->activeSelf(), c.tournament == 1);
        EXPECT_TRUE(fb::Log::contains(c.log)) << c.log;
    }
}

TEST(Results, TwoPlayerResultsNameTheWinnerAndWriteNothing) {
    struct Case {
        int player, opponent;
        const char* words;
    } cases[] = {{2, 1, "Player 1 Wins"}, {1, 2, "Player 2 Wins"}, {1, 1, "Draw"}};
    for (const Case& c : cases) {
        Match m = Match::open({{"GameTime", 2}, {"GameMode", 1}});
        matchState().playerGoals = c.player;
        matchState().opponentGoals = c.opponent;
        m.seconds(2.2);
        ASSERT_TRUE(matchState().gameIsFinished);
        auto* text = m.gc().statusTextureObject->getComponentInChildren<fb::ui::Text>(true);
        EXPECT_EQ(text->text, c.words);
        EXPECT_TRUE(text->gameObject().activeInHierarchy()) << c.words;
        // Two people on one device earn nothing, so even a win by player 1 must leave these keys
        // absent.
        EXPECT_FALSE(m.e().profile().hasKey("PlayerMoney"));
        EXPECT_FALSE(m.e().profile().hasKey("PlayerWins"));
    }
}

TEST(BallTest, DragFollowsSpeed) {
    EXPECT_EQ(Ball::dragFor(0.49f), 2);
    EXPECT_EQ(Ball::dragFor(0.5f), 0.9f);
    Match m = Match::open();
    // The same limit seen through a running ball, whose drag is set anew within one frame.
    for (float speed : {0.49f, 0.9f}) {
        m.ballBody().setVelocity({speed, 0, 0});
        m.e().runFrames(1);
        EXPECT_EQ(m.ballBody().drag(), speed < 0.5f ? 2.0f : 0.9f) << speed;
    }
}

TEST(BallTest, EdgePushesLeaveTheGoalMouthsFree) {
    // At x 16 the ball is free at Y 0 and 2.7 but pushed back at 3, which lies beside the mouth.
    // In the corner at (15.4, 8) both pushes apply together.
    struct Case {
        float x, y;
        fb::Vec3 push;
    } cases[] = {{16, 0, {0, 0, 0}},    {16, 3, {-1, 0, 0}},   {-16, -5, {1, 0, 0}}, {-16, 2.7f, {0, 0, 0}},
                 {0, -9.9f, {0, 1, 0}}, {0, 7.9f, {0, -1, 0}}, {0, 0, {0, 0, 0}},    {15.4f, 8, {-1, -1, 0}}};
    for (const Case& c : cases) {
        fb::Vec3 p = Ball::edgePush(c.x, c.y);
        EXPECT_EQ(p.x, c.push.x) << c.x << "," << c.y;
        EXPECT_EQ(p.y, c.push.y) << c.x << "," << c.y;
    }
}

TEST(BallTest, NoBallLeavesThePitch) {
    Match m = Match::open();
    m.settle();
    struct Shot {
        fb::Vec3 from, velocity;
    } shots[] = {{{0, 6, -0.5f}, {0, 30, 0}},
                 {{0, -8, -0.5f}, {0, -30, 0}},
                 {{13, 6, -0.5f}, {30, 0, 0}},
                 {{-13, -8, -0.5f}, {-30, 0, 0}},
                 {{5, 5, -0.5f}, {25, 25, 0}}};
    for (const Shot& s : shots) {
        m.ball().transform().setPosition(s.from);
        m.ballBody().setVelocity(s.velocity);
        // Checked on each frame, since at speed 30 the ball covers half a unit per frame and could
        // leave and return between rarer checks.
        for (int i = 0; i < 120; ++i) {
            m.e().runFrames(1);
            fb::Vec3 b = m.ball().transform().position();
            ASSERT_GT(b.y, -10.4f);
            ASSERT_LT(b.y, 8.4f);
            ASSERT_LT(std::abs(b.x), 17.1f);
            ASSERT_FLOAT_EQ(b.z, -0.5f);
        }
    }
}

TEST(BallTest, AShotOnGoalCountsAtDistanceEightAndRearmsAfterFiveSeconds) {
    Match m = Match::open();
    m.settle();
    fb::Vec3 gate = m.ball().getComponent<Ball>()->opponentGate->transform().position();
    m.ball().transform().setPosition({gate.x - 8, gate.y, -0.5f});
    m.e().runFrames(1);
    EXPECT_EQ(matchState().playerShootToGate, 1);
    // The ball stays within range, so it counts again once the five seconds are over: not yet at
    // 4.9 s, but by 5.1 s.
    m.seconds(4.9);
    EXPECT_EQ(matchState().playerShootToGate, 1);
    m.seconds(0.2);
    EXPECT_EQ(matchState().playerShootToGate, 2);
    m.ball().transform().setPosition({gate.x - 8.01f, gate.y, -0.5f});
    // Waits out the five seconds again, so an unchanged count is due to the distance of 8.01 and
    // not to the pause.
    m.seconds(5.1);
    EXPECT_EQ(matchState().playerShootToGate, 2);
}

} // namespace
} // namespace soccertest
