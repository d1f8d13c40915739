#include "soccer/SoccerFixture.h"

#include "engine/log/Log.h"

#include <cmath>

namespace soccertest {
namespace {

// Team 0 (the default "PlayerFlag") has power 7: a release multiplies the drag's power by 1.2.
constexpr float Team0Factor = 1 + 7.0f / 35;

TEST(UnitShot, ADragOf075ShootsAnd074Cancels) {
    for (float d : {0.75f, 0.74f}) {
        Match m = Match::open();
        m.settle();
        fb::Vec3 before = m.pos("PlayerUnit-4");
        m.shoot("PlayerUnit-4", {-d, 0, 0});
        m.seconds(0.5);
        bool shot = d >= 0.75f;
        EXPECT_EQ(m.pos("PlayerUnit-4").x > before.x + 0.1f, shot) << d;
        EXPECT_EQ(matchState().shootHappened, shot) << d;
        EXPECT_EQ(matchState().humanCanShoot, !shot) << d;
        EXPECT_EQ(matchState().playerPasses, shot ? 1 : 0) << d;
    }
}

TEST(UnitShot, PowerStopsGrowingAtADragOf3) {
    for (float d : {3.0f, 6.0f}) {
        Match m = Match::open();
        m.settle();
        soccer::HumanUnit& p = m.human("PlayerUnit-4");
        m.e()
            .findWithTag("mouseHelperBegin")
            ->transform()
            .setPosition(m.pos("PlayerUnit-4") + fb::Vec3{0, -d, 0});
        p.onPointerDrag();
        EXPECT_FLOAT_EQ(p.pwr, 27);
        EXPECT_NEAR(p.releaseForce().length(), 27 * Team0Factor, 1e-3f);
        // The plate reaches its largest size, about 9.72.
        EXPECT_NEAR(p.arrowPlane->transform().localScale().x, 9.72f, 0.01f);
        uint64_t steps = m.e().time().fixedStepCount();
        p.onPointerUp();
        m.seconds(0.1);
        steps = m.e().time().fixedStepCount() - steps;
        // Pushed away from the finger (+Y) at impulse / mass, less the drag of each step since.
        float expected = 27 * Team0Factor / scenes::SoccerTuning::UnitMass /
                         std::pow(1 + scenes::SoccerTuning::UnitDrag * 0.02f, static_cast<float>(steps));
        EXPECT_NEAR(p.rig->velocity().y, expected, 0.05f);
    }
}

TEST(UnitShot, StrongestShippedTeamStaysUnderTheCut) {
    // Power 9 is the largest shipped value: 27 × (1 + 9/35) ≈ 33.9, below the 0.85 cut at 40.
    Match m = Match::open({{"PlayerFlag", 4}});
    m.settle();
    soccer::HumanUnit& p = m.human("PlayerUnit-4");
    m.e()
        .findWithTag("mouseHelperBegin")
        ->transform()
        .setPosition(m.pos("PlayerUnit-4") + fb::Vec3{-5, 0, 0});
    p.onPointerDrag();
    EXPECT_NEAR(p.releaseForce().length(), 27 * (1 + 9.0f / 35), 1e-3f);
}

/// Lets drags reach further for one test: the longest drag (maxDistance) outlives the match.
struct LongerDrags {
    explicit LongerDrags(float reach) { matchState().maxDistance = reach; }
    ~LongerDrags() { matchState().maxDistance = saved; }
    LongerDrags(const LongerDrags&) = delete;
    LongerDrags& operator=(const LongerDrags&) = delete;
    float saved = matchState().maxDistance;
};

TEST(UnitShot, AShotOf40OrMoreIsDampedTo85Percent) {
    // A drag of d gives 9 × d × 1.2 = 10.8 d before the cut; shipped reach stops at 27 × 1.2, so a
    // longer reach is what carries a shot over 40.
    struct Case {
        float drag;
        float force;
    } cases[] = {{3.7f, 10.8f * 3.7f}, {3.71f, 10.8f * 3.71f * 0.85f}, {5, 54 * 0.85f}};
    for (const Case& c : cases) {
        Match m = Match::open();
        m.settle();
        LongerDrags reach(c.drag);
        const float before = m.pos("PlayerUnit-4").y;
        const uint64_t steps = m.e().time().fixedStepCount();
        m.shoot("PlayerUnit-4", {0, -c.drag, 0});
        while (m.e().time().fixedStepCount() == steps)
            m.e().runFrames(1);
        // Seen in the unit's first step after the release: impulse / mass, less that step's drag.
        const float expected =
            c.force / scenes::SoccerTuning::UnitMass / (1 + scenes::SoccerTuning::UnitDrag * 0.02f);
        ASSERT_EQ(m.e().time().fixedStepCount(), steps + 1);
        EXPECT_NEAR(m.human("PlayerUnit-4").rig->velocity().y, expected, 0.05f) << c.drag;
        EXPECT_GT(m.pos("PlayerUnit-4").y, before) << c.drag;
        EXPECT_EQ(matchState().playerShoots, 1) << c.drag;
    }
}

TEST(UnitShot, PassesAndShotsSplitAt15) {
    // 15.01 / 10.8 of drag gives a force of 15.01; a hair under 15 is a pass.
    struct Case {
        float force;
        bool strong;
    } cases[] = {{14.99f, false}, {15.01f, true}};
    for (const Case& c : cases) {
        Match m = Match::open();
        m.settle();
        m.shoot("PlayerUnit-4", {-c.force / (9 * Team0Factor), 0, 0});
        EXPECT_EQ(matchState().playerShoots, c.strong ? 1 : 0) << c.force;
        EXPECT_EQ(matchState().playerPasses, c.strong ? 0 : 1) << c.force;
    }
}

TEST(UnitShot, AFullDragSendsTheBallMostOfThePitchAndEverythingSettles) {
    Match m = Match::open();
    m.settle();
    // Unit 4 of formation 0 stands at (-4.5, 1.25); line it up behind the ball on the kick-off spot.
    fb::Vec3 b = m.ball().transform().position();
    m.unit("PlayerUnit-4").transform().setPosition({b.x - 2, b.y, -0.5f});
    m.seconds(0.1);
    m.shoot("PlayerUnit-4", {-3, 0, 0});
    float farthest = b.x;
    for (int i = 0; i < 60 * 6; ++i) {
        m.e().runFrames(1);
        farthest = std::max(farthest, m.ball().transform().position().x);
        if (matchState().goalHappened) break;
    }
    // From the centre spot to the goal line is 15.3: the ball gets there or close to it.
    EXPECT_TRUE(matchState().goalHappened || farthest > 12) << farthest;
    m.seconds(6);
    EXPECT_LT(m.ballBody().speed(), 0.05f);
    EXPECT_LT(m.unit("PlayerUnit-4").getComponent<fb::Rigidbody>()->speed(), 0.05f);
}

TEST(UnitShot, ThroughThePointer) {
    Match m = Match::open();
    m.settle();
    fb::Vec3 at = m.pos("PlayerUnit-4");
    m.drag("PlayerUnit-4", at + fb::Vec3{-2, 0, 0});
    EXPECT_TRUE(matchState().shootHappened);
    EXPECT_NEAR(m.human("PlayerUnit-4").currentDistance, 2, 0.05f);
    m.seconds(0.3);
    EXPECT_GT(m.pos("PlayerUnit-4").x, at.x + 1);
}

/// Gives the "Player" side a fresh turn at once, as the turn change after the computer's shot would.
void playersTurnAgain(const Match& m) {
    matchState().round = 1;
    m.gc().roundTurnManager();
}

/// A finger's press and lift on a unit in consecutive frames, with no drag between.
void tap(const Match& m, const std::string& name) {
    fb::Vec3 s = fb::Camera::main(m.e())->worldToScreenPoint(m.pos(name));
    m.e().input().pointerDown({s.x, s.y});
    m.e().runFrames(1);
    m.e().input().pointerUp({s.x, s.y});
    m.e().runFrames(1);
}

TEST(UnitShot, AQuickTapOnAUnitThatShotBeforeCancels) {
    Match m = Match::open();
    m.settle();
    m.drag("PlayerUnit-4", m.pos("PlayerUnit-4") + fb::Vec3{-3, 0, 0});
    ASSERT_EQ(matchState().playerShoots, 1);
    m.seconds(4);
    playersTurnAgain(m);
    ASSERT_TRUE(matchState().humanCanShoot);
    const fb::Vec3 at = m.pos("PlayerUnit-4");
    tap(m, "PlayerUnit-4");
    m.seconds(0.3);
    EXPECT_EQ(matchState().playerShoots + matchState().playerPasses, 1);
    EXPECT_FALSE(matchState().shootHappened);
    EXPECT_TRUE(matchState().humanCanShoot);
    EXPECT_NEAR(m.pos("PlayerUnit-4").x, at.x, 0.05f);
    EXPECT_LT(m.human("PlayerUnit-4").currentDistance, soccer::HumanUnit::MinDrag);
}

TEST(UnitShot, AUnitInItsOwnGoalMouthIsPickedAtItsCentre) {
    Match m = Match::open();
    m.settle();
    // Knocked back over its own goal line, inside the trigger that stands up out of the pitch there.
    m.unit("PlayerUnit-1").transform().setPosition({-16.2f, -1, -0.5f});
    m.seconds(0.1);
    m.drag("PlayerUnit-1", {-16.2f, -3.5f, -0.5f});
    EXPECT_TRUE(matchState().shootHappened);
    m.seconds(0.2);
    EXPECT_GT(m.pos("PlayerUnit-1").y, 0);
}

TEST(UnitShot, ADragDuringTheGoalCelebrationShootsNothing) {
    Match m = Match::open();
    m.settle();
    // The ball goes in on the player's own turn, which the side keeps while the banner shows.
    m.ball().transform().setPosition({13.5f, -3.5f, -0.5f});
    m.ballBody().setVelocity({8, 0, 0});
    m.seconds(0.6);
    ASSERT_TRUE(matchState().goalHappened);
    ASSERT_TRUE(matchState().playersTurn && matchState().humanCanShoot);
    const fb::Vec3 at = m.pos("PlayerUnit-4");
    m.drag("PlayerUnit-4", at + fb::Vec3{-3, 0, 0});
    m.seconds(0.3);
    EXPECT_EQ(matchState().playerShoots + matchState().playerPasses, 0);
    EXPECT_NEAR(m.pos("PlayerUnit-4").x, at.x, 0.05f);
}

TEST(Turns, TheTurnPassesHalfASecondAfterTheShotHasPlayedOut) {
    Match m = Match::open();
    m.settle();
    m.shoot("PlayerUnit-2", {-1, 0, 0});
    double shotAt = m.now();
    while (m.now() - shotAt < matchState().timeStepToAdvanceRound + 0.45)
        m.e().runFrames(1);
    EXPECT_TRUE(matchState().playersTurn);
    EXPECT_FALSE(matchState().opponentsTurn);
    m.seconds(0.1);
    EXPECT_FALSE(matchState().playersTurn);
    EXPECT_TRUE(matchState().opponentsTurn);
    EXPECT_EQ(matchState().round, 2);
}

TEST(Turns, ABarThatRunsOutPassesTheTurn) {
    Match m = Match::open();
    // Team 0 adds 5 seconds to the base 15.
    EXPECT_FLOAT_EQ(m.gc().p1ShootTime, 20);
    m.seconds(19.5);
    EXPECT_TRUE(matchState().playersTurn);
    EXPECT_LT(m.gc().p1TimeBarCurrentScale, 0.05f);
    m.seconds(0.6);
    EXPECT_TRUE(matchState().opponentsTurn);
    EXPECT_FLOAT_EQ(m.gc().p1TimeBarCurrentScale, 1);
    EXPECT_GT(m.gc().p2TimeBarCurrentScale, 0.9f);
}

TEST(Turns, ANormalMatchAfterACrazyOneGivesShotsThreeSeconds) {
    {
        Match crazy = Match::open({{"CounterType", 0}});
        EXPECT_FLOAT_EQ(matchState().timeStepToAdvanceRound, 1);
        EXPECT_TRUE(matchState().playersTurn && matchState().opponentsTurn);
    }
    Match normal = Match::open();
    EXPECT_FLOAT_EQ(matchState().timeStepToAdvanceRound, 3);
}

TEST(Turns, CrazyModeDrainsOnlyThePlayerBar) {
    Match m = Match::open({{"CounterType", 0}});
    m.seconds(0.9);
    EXPECT_LT(m.gc().p1TimeBarCurrentScale, 1);
    EXPECT_FLOAT_EQ(m.gc().p2TimeBarCurrentScale, 1);
}

} // namespace
} // namespace soccertest
