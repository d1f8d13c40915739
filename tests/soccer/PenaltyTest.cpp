/*
 * Plays penalty shoot-outs by timed waits and checks the rounds, goals, result lists, score lights
 * and the end of the match. Kicks come about in three ways: a moving ball placed before the goal,
 * results handed straight to the controller, or a real shot. The round and the result lists are
 * static and outlive a Match, so the tests count on a newly opened scene starting again at round
 * 1.
 */
#include "PenaltyFixture.h"

#include "engine/physics3d/BoxCollider.h"
#include "engine/ui/Image.h"

namespace soccertest {
namespace {

using soccer::PenaltyModeController;
using PMC = PenaltyModeController;

bool live(const Match& m, const std::string& tag) {
    return m.e().findWithTag(tag)->getComponent<fb::BoxCollider>()->enabled();
}

fb::Color light(const Match& m, const std::string& name) {
    return m.e().find("Canvas/ScoreCard/" + name)->getComponent<fb::ui::Image>()->color;
}

/// Rolls the ball into the positive-X goal past the keeper, as a kick that beats him would.
void score(const Match& m) {
    m.ball().transform().setPosition({13.8f, -3.8f, -0.5f});
    m.ballBody().setVelocity({8, 0, 0});
}

TEST(Penalty, TenScoredKicksEndInADrawWithFiveGreenLightsASide) {
    Match m = openPenalty();
    m.seconds(3.5);
    for (int kick = 1; kick <= 10; ++kick) {
        // Odd kicks belong to the player and even ones to the opponent, so ten kicks give five a
        // side, and only the kicking side's trigger may be live.
        const bool playerKicks = kick % 2 == 1;
        EXPECT_EQ(PMC::penaltyRound, kick);
        EXPECT_EQ(live(m, "opponentGoalTrigger"), playerKicks) << kick;
        EXPECT_EQ(live(m, "playerGoalTrigger"), !playerKicks) << kick;
        score(m);
        // The ball is in after about 0.25 s; the kick is recorded when the 2 s goal banner goes.
        m.seconds(2.3);
        EXPECT_EQ(PMC::penaltyRound, kick + 1);
        EXPECT_FALSE(GC::gameIsFinished) << kick;
        // Kicks 1 to 9 need time for the next kick to be set up. After kick 10, recorded at about
        // 2.25 s, the look at 2.5 s falls just past the 0.2 s delay before the end.
        m.seconds(kick < 10 ? 3.3 : 0.2);
    }
    EXPECT_TRUE(GC::gameIsFinished);
    EXPECT_EQ(GC::playerGoals, 5);
    EXPECT_EQ(GC::opponentGoals, 5);
    EXPECT_EQ(PMC::p1ResultArray, std::vector<int32_t>(5, 1));
    EXPECT_EQ(PMC::p2ResultArray, std::vector<int32_t>(5, 1));
    for (int i = 1; i <= 5; ++i) {
        EXPECT_GT(light(m, "P1Light" + std::to_string(i)).g, 0.6f) << i;
        EXPECT_GT(light(m, "P2Light" + std::to_string(i)).g, 0.6f) << i;
    }
    EXPECT_TRUE(m.gc().gameStatusPlane->activeSelf());
}

TEST(Penalty, TheMatchEndsTwoTenthsOfASecondAfterTheTenthKickAndNotAfterTheNinth) {
    Match m = openPenalty();
    m.seconds(0.5);
    auto& pm = *m.e().findObjectOfType<PMC>();
    // Kicks 3, 6 and 9 miss, so the player's list becomes 1, 0, 1, 1, 0 and the opponent's 1, 1,
    // 0, 1.
    for (int kick = 1; kick <= 9; ++kick)
        pm.startSequence(pm.updateResultArray(kick % 2 ? "Player" : "Opponent", kick % 3 ? 1 : 0));
    m.seconds(1);
    EXPECT_EQ(PMC::penaltyRound, 10);
    EXPECT_FALSE(GC::gameIsFinished);
    // Kick 1 scored (green), kick 3 missed (red): the lights follow the results in kick order.
    EXPECT_GT(light(m, "P1Light1").g, 0.6f);
    EXPECT_GT(light(m, "P1Light2").r, 0.8f);
    EXPECT_LT(light(m, "P1Light2").g, 0.4f);
    // The opponent's fifth light belongs to kick 10, which has not been taken yet.
    EXPECT_EQ(light(m, "P2Light5").b, 1);
    pm.startSequence(pm.updateResultArray("Opponent", 1));
    EXPECT_EQ(PMC::penaltyRound, 11);
    // The two looks, at 0.18 s and 0.23 s, bracket the 0.2 s delay.
    m.seconds(0.18);
    EXPECT_FALSE(GC::gameIsFinished);
    m.seconds(0.05);
    EXPECT_TRUE(GC::gameIsFinished);
}

TEST(Penalty, AMissedKickIsRecordedRedAndTheBallGoesBackToItsSpot) {
    Match m = openPenalty();
    m.seconds(3.5);
    ASSERT_TRUE(GC::playersTurn);
    m.shoot("PlayerUnit-1", {-1, 0, 0});
    m.seconds(GC::timeStepToAdvanceRound + 0.1);
    EXPECT_EQ(PMC::penaltyRound, 2);
    EXPECT_EQ(PMC::p1ResultArray, std::vector<int32_t>{0});
    EXPECT_LT(light(m, "P1Light1").g, 0.4f);
    fb::Vec3 b = m.ball().transform().position();
    EXPECT_NEAR(b.x, GC::penaltyKickBallPosition.x, 0.01f);
    EXPECT_NEAR(b.y, GC::penaltyKickBallPosition.y, 0.01f);
}

} // namespace
} // namespace soccertest
