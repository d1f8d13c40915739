#include "soccer/PenaltyFixture.h"

#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Physics3D.h"
#include "engine/ui/Image.h"
#include "soccer/match/UnitMoves.h"

#include <cmath>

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
        const bool playerKicks = kick % 2 == 1;
        EXPECT_EQ(matchState().penaltyRound, kick);
        EXPECT_EQ(live(m, "opponentGoalTrigger"), playerKicks) << kick;
        EXPECT_EQ(live(m, "playerGoalTrigger"), !playerKicks) << kick;
        score(m);
        // The ball is in after about 0.25 s; the kick is recorded when the 2 s goal banner goes.
        m.seconds(2.3);
        EXPECT_EQ(matchState().penaltyRound, kick + 1);
        EXPECT_FALSE(matchState().gameIsFinished) << kick;
        m.seconds(kick < 10 ? 3.3 : 0.2);
    }
    EXPECT_TRUE(matchState().gameIsFinished);
    EXPECT_EQ(matchState().playerGoals, 5);
    EXPECT_EQ(matchState().opponentGoals, 5);
    EXPECT_EQ(matchState().p1ResultArray, std::vector<int32_t>(5, 1));
    EXPECT_EQ(matchState().p2ResultArray, std::vector<int32_t>(5, 1));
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
    for (int kick = 1; kick <= 9; ++kick)
        pm.startSequence(pm.updateResultArray(kick % 2 ? "Player" : "Opponent", kick % 3 ? 1 : 0));
    m.seconds(1);
    EXPECT_EQ(matchState().penaltyRound, 10);
    EXPECT_FALSE(matchState().gameIsFinished);
    // Kick 1 scored (green), kick 3 missed (red): the lights follow the results in kick order.
    EXPECT_GT(light(m, "P1Light1").g, 0.6f);
    EXPECT_GT(light(m, "P1Light2").r, 0.8f);
    EXPECT_LT(light(m, "P1Light2").g, 0.4f);
    EXPECT_EQ(light(m, "P2Light5").b, 1);
    pm.startSequence(pm.updateResultArray("Opponent", 1));
    EXPECT_EQ(matchState().penaltyRound, 11);
    m.seconds(0.18);
    EXPECT_FALSE(matchState().gameIsFinished);
    m.seconds(0.05);
    EXPECT_TRUE(matchState().gameIsFinished);
}

TEST(Penalty, AMissedKickIsRecordedRedAndTheBallGoesBackToItsSpot) {
    Match m = openPenalty();
    m.seconds(3.5);
    ASSERT_TRUE(matchState().playersTurn);
    m.shoot("PlayerUnit-1", {-1, 0, 0});
    m.seconds(matchState().timeStepToAdvanceRound + 0.1);
    EXPECT_EQ(matchState().penaltyRound, 2);
    EXPECT_EQ(matchState().p1ResultArray, std::vector<int32_t>{0});
    EXPECT_LT(light(m, "P1Light1").g, 0.4f);
    fb::Vec3 b = m.ball().transform().position();
    EXPECT_NEAR(b.x, matchState().penaltyKickBallPosition.x, 0.01f);
    EXPECT_NEAR(b.y, matchState().penaltyKickBallPosition.y, 0.01f);
}

constexpr float GoalLineX = 15.3f;

struct Kick {
    float lineY = 0;     ///< where the ball's heading off the kick meets the goal line
    double crossAt = -1; ///< seconds from the release until the ball's centre is over the line; -1: never
    bool scored = false;
};

/// A full-power kick by the "Player" side's kicker, its unit sent at the spot from which it strikes the
/// ball towards (goal line, `ghostY`). With `keeperY` the computer's keeper stands still there; with NAN
/// it keeps goal as it does in play. `seed` also shifts the moment of the kick.
Kick fullPowerKick(float ghostY, float keeperY, uint32_t seed = 7) {
    Match m = openPenalty({}, {}, seed);
    m.seconds(3.5 + (seed % 7) * 0.13);
    if (!std::isnan(keeperY)) {
        fb::GameObject& keeper = m.unit("Opponent-Player-1");
        keeper.getComponent<soccer::Keeper>()->setEnabled(false);
        keeper.getComponent<soccer::Keeper>()->stopAllSequences();
        keeper.transform().setPosition({matchState().penaltyKickGKPosition.x, keeperY, -0.5f});
    }
    const fb::Vec3 b = m.ball().transform().position();
    const fb::Vec3 toGoal = (fb::Vec3{GoalLineX, ghostY, b.z} - b).normalized();
    // Unit radius 0.8 and ball radius 0.5: where the unit's centre is when they touch.
    const fb::Vec3 strike = b - toGoal * 1.3f;
    m.shoot("PlayerUnit-1", (strike - m.pos("PlayerUnit-1")).normalized() * -matchState().maxDistance);
    Kick k;
    bool headed = false;
    const double t0 = m.now();
    while (m.now() - t0 < matchState().timeStepToAdvanceRound) {
        m.e().runFrames(1);
        const fb::Vec3 p = m.ball().transform().position();
        const fb::Vec3 v = m.ballBody().velocity();
        if (!headed && p.x > b.x + 1.5f && v.x > 0) {
            headed = true;
            k.lineY = p.y + v.y / v.x * (GoalLineX - p.x);
        }
        if (k.crossAt < 0 && p.x >= GoalLineX) k.crossAt = m.now() - t0;
    }
    k.scored = matchState().playerGoals == 1;
    return k;
}

/// The aim of a player who has learnt the kick: the strike whose ball heads for `targetY` on the goal line
/// (a fast glancing strike sends the ball a little wider than the strike line; a few tries find it).
float wellAimed(float targetY) {
    float a = targetY, b = -1 + (targetY + 1) * 0.8f;
    float fa = fullPowerKick(a, NAN).lineY - targetY, fb = fullPowerKick(b, NAN).lineY - targetY;
    for (int i = 0; i < 4 && std::fabs(fb) > 0.05f && fb != fa; ++i) {
        const float c = b - fb * (b - a) / (fb - fa);
        a = b;
        fa = fb;
        b = c;
        fb = fullPowerKick(b, NAN).lineY - targetY;
    }
    return b;
}

TEST(Penalty, AFullPowerKickCrossesTheLineAnywhereBetweenThePostsWithinTwoSeconds) {
    // The posts stand at -4.7 and 2.7; a ball of radius 0.5 passes them clear from -4.0 to 2.0. The keeper
    // has gone the wrong way; one well-aimed kick in three still beats the computer keeper in play.
    int scored = 0, kicks = 0;
    for (float target : {-3.8f, -2.5f, -1.0f, 0.5f, 1.8f}) {
        const float aim = wellAimed(target);
        const Kick k = fullPowerKick(aim, target <= -1 ? 2.0f : -4.0f);
        EXPECT_NEAR(k.lineY, target, 0.1f);
        EXPECT_GT(k.crossAt, 0) << target;
        EXPECT_LT(k.crossAt, 2) << target;
        EXPECT_TRUE(k.scored) << target;
        for (uint32_t seed = 1; seed <= 6; ++seed, ++kicks)
            scored += fullPowerKick(aim, NAN, seed).scored ? 1 : 0;
    }
    EXPECT_GE(3 * scored, kicks) << scored << " of " << kicks;
}

TEST(Penalty, ATurnOpensOnlyOnceItsKickerCanBeTouched) {
    // Both sides human: after each kick the two units glide to their new spots with their colliders off.
    Match m = openPenalty({{"GameMode", 1}});
    m.seconds(3.5);
    fb::Camera* cam = fb::Camera::main(m.e());
    for (const char* kicker : {"PlayerUnit-1", "Player2Unit-1"}) {
        const bool first = std::string(kicker) == "PlayerUnit-1";
        ASSERT_EQ(first ? matchState().playersTurn : matchState().opponentsTurn, true) << kicker;
        m.shoot(kicker, {-1, first ? 2.0f : -2.0f, 0});
        const std::string next = first ? "Player2Unit-1" : "PlayerUnit-1";
        bool opened = false;
        for (int f = 0; f < 6 * 60 && !opened; ++f) {
            m.e().runFrames(1);
            opened = first ? matchState().opponentsTurn : matchState().playersTurn;
        }
        ASSERT_TRUE(opened) << next;
        // In the frame the turn opens, a finger on the next kicker picks it.
        EXPECT_TRUE(soccer::moves::touchable(m.unit(next))) << next;
        const fb::Vec3 s = cam->worldToScreenPoint(m.pos(next));
        auto hit = fb::Physics3D::screenRaycast(m.e(), {s.x, s.y}, false);
        ASSERT_TRUE(hit) << next;
        EXPECT_EQ(hit->gameObject->name(), next);
    }
}

} // namespace
} // namespace soccertest
