/*
 * Runs real match scenes on simulated time and checks how the turn timer starts, counts down,
 * hands over the turn and colours the shooter's ring. Waits are built from the timer's own
 * TotalTurnTime, because the length is accepted anywhere from 15 to 20 seconds, plus the
 * one-second delay before the first turn. Expiry is followed through to the player controller and
 * the striker input, which also decide what happens to a finger that is down. The later tests
 * cover the states that hold the countdown still: a halt, a stopped game and the tutorial.
 */
#include "CarromFixture.h"

using carromtest::Match;

namespace {

TEST(TurnTimer, StartsOneSecondAfterTheSceneOpensWithTheBreakersRing) {
    // Opening with 1 gives black the break, which is why BlackTurn and the p2 ring are expected
    // here, where the other tests open with 0 for white.
    Match m = Match::open(scenes::buildMatchLocal, 1);
    EXPECT_FALSE(m.timer().IsStart);
    EXPECT_FLOAT_EQ(m.timer().TurnTime, m.timer().TotalTurnTime);
    // The two runs bracket the start: still waiting at 0.95 s, running at 1.05 s.
    m.e().runSeconds(0.95);
    EXPECT_FALSE(m.timer().IsStart);
    EXPECT_TRUE(m.pc().BlackTurn) << "the full first turn is still ahead";
    m.e().runSeconds(0.1);
    EXPECT_TRUE(m.timer().IsStart);
    EXPECT_TRUE(m.timer().p2);
    EXPECT_GE(m.timer().TotalTurnTime, 15);
    EXPECT_LE(m.timer().TotalTurnTime, 20);
}

TEST(TurnTimer, ExpiryPassesTheTurnAndTheNextTurnRunsFromFull) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    const float total = m.timer().TotalTurnTime;
    // The limit is the start delay, a full turn and half a second of slack; for a 15 s turn that
    // is 16.5 s, with the change expected within 0.05 s of 16.
    ASSERT_TRUE(m.runUntil([&] { return m.pc().BlackTurn; }, 1 + total + 0.5));
    EXPECT_NEAR(m.now(), 1 + total, 0.05);
    EXPECT_EQ(m.popup(), "Player2's Turn");
    EXPECT_FALSE(m.timer().IsStop);
    // The timer has refilled itself in the same expiry, without a shot or a call from the test.
    EXPECT_NEAR(m.timer().TurnTime, total, 0.05);
    EXPECT_FALSE(m.input().IstimeFinish) << "no finger was down";
    // The striker has to finish gliding to the other base line before black's break point becomes
    // active.
    ASSERT_TRUE(m.settleGlide());
    EXPECT_TRUE(m.pc().BlackBreakPoint->IsBreakPointBlack);
    ASSERT_TRUE(m.runUntil([&] { return m.pc().WhiteTurn; }, total + 0.5));
}

TEST(TurnTimer, ExpiryWithTheFingerDownSwallowsTheComingRelease) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    // Leaves half a second of white's turn, so the finger is already down when the time runs out
    // inside the one-second wait below.
    m.e().runSeconds(1 + m.timer().TotalTurnTime - 0.5);
    m.e().input().pointerDown({540, 960});
    ASSERT_TRUE(m.runUntil([&] { return m.pc().BlackTurn; }, 1));
    // The flag marks the pending release to be ignored, and the aim in progress is dropped; with
    // no finger down, expiry leaves the flag false.
    EXPECT_TRUE(m.input().IstimeFinish);
    EXPECT_FALSE(m.input().preparingHit);
}

TEST(TurnTimer, OnlyTheShootersRingIsShownAndItsColourFollowsTheTimeLeft) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    m.e().runSeconds(1.1);
    fb::ui::Image& ring = *m.timer().FillP1;
    EXPECT_TRUE(ring.enabled());
    EXPECT_FALSE(m.timer().FillP2->enabled());
    EXPECT_TRUE(m.timer().p1);
    EXPECT_FALSE(m.timer().p2);
    EXPECT_NEAR(ring.fillAmount, m.timer().TurnTime / m.timer().TotalTurnTime, 1e-6);
    EXPECT_EQ(ring.color, carrom::TurnTimer::Green);
    const float total = m.timer().TotalTurnTime;
    // Stops on the first frame at or below the threshold, so the colour is checked right where it
    // changes.
    ASSERT_TRUE(m.runUntil([&] { return ring.fillAmount <= 0.5f; }, total));
    EXPECT_EQ(ring.color, carrom::TurnTimer::Yellow);
    ASSERT_TRUE(m.runUntil([&] { return ring.fillAmount <= 0.3f; }, total));
    EXPECT_EQ(ring.color, carrom::TurnTimer::Red);
}

TEST(TurnTimer, RingColourThresholds) {
    // Both thresholds belong to the lower colour: 0.5 is already yellow and 0.3 already red. The
    // negative row covers a timer that overshoots zero on its last frame.
    struct Row {
        float fill;
        fb::Color colour;
    } rows[] = {{1.0f, carrom::TurnTimer::Green},  {0.51f, carrom::TurnTimer::Green},
                {0.5f, carrom::TurnTimer::Yellow}, {0.31f, carrom::TurnTimer::Yellow},
                {0.3f, carrom::TurnTimer::Red},    {0.0f, carrom::TurnTimer::Red},
                {-0.01f, carrom::TurnTimer::Red}};
    for (const auto& r : rows)
        EXPECT_EQ(carrom::TurnTimer::ringColor(r.fill), r.colour) << r.fill;
    // The components are 235/255 and 4/255, so this pins the exact shade and not just a yellowish
    // one.
    EXPECT_EQ(carrom::TurnTimer::Yellow, (fb::Color{1, 0.92156863f, 0.015686275f, 1}));
}

TEST(TurnTimer, AShotHaltsItAndAStoppedGameFreezesIt) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    m.e().runSeconds(2);
    m.timer().Stop();
    float left = m.timer().TurnTime;
    // Thirty seconds is longer than the longest allowed turn, so a timer that kept counting would
    // have passed the turn.
    m.e().runSeconds(30);
    EXPECT_FLOAT_EQ(m.timer().TurnTime, left);
    EXPECT_TRUE(m.pc().WhiteTurn);
    // The reset both refills the time and lifts the halt; after it, the stopped game alone holds
    // the countdown, which resumes once that flag is cleared.
    m.timer().ResetTime();
    m.ui().IsStopGame = true;
    m.e().runSeconds(30);
    EXPECT_FLOAT_EQ(m.timer().TurnTime, m.timer().TotalTurnTime);
    EXPECT_TRUE(m.pc().WhiteTurn);
    m.ui().IsStopGame = false;
    m.e().runSeconds(1);
    EXPECT_LT(m.timer().TurnTime, m.timer().TotalTurnTime);
}

TEST(TurnTimer, InTheTutorialAnExpiredTimerIsNeverReset) {
    Match m = Match::open(scenes::buildFirstPlay, 0);
    // Runs half a second past expiry. In this scene the timer stops at or below zero and white
    // keeps the turn, and five more seconds change nothing.
    m.e().runSeconds(1 + m.timer().TotalTurnTime + 0.5);
    EXPECT_TRUE(m.timer().IsStop);
    EXPECT_TRUE(m.pc().WhiteTurn);
    EXPECT_LE(m.timer().TurnTime, 0);
    m.e().runSeconds(5);
    EXPECT_TRUE(m.timer().IsStop);
}

} // namespace
