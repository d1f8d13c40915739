/*
 * Checks the keepers in penalty mode: the wait before they act, the computer's swaying, the
 * human's dragging and the hint arrow, and the cases in which they must not move. The kick number
 * in matchState().penaltyRound decides the roles: on odd kicks the player shoots and the computer
 * keeps goal, on even kicks they swap. Time matters throughout, as the units first walk to their
 * spots and keepers hold still for three seconds. The last test opens an ordinary match, where
 * keepers turn themselves off.
 */
#include "soccer/PenaltyFixture.h"

#include "soccer/match/AnimationController.h"

namespace soccertest {
namespace {

using soccer::Keeper;
using soccer::PenaltyModeController;

Keeper& keeperOf(const Match& m, const std::string& unit) {
    return *m.unit(unit).getComponent<Keeper>();
}

TEST(Keeper, StandsStillForTheFirstThreeSecondsThenTheComputerKeeperSways) {
    Match m = openPenalty();
    m.seconds(1.5);
    // Read after the opening walk, so that a change in Y can come from keeping goal alone.
    const float y0 = m.pos("Opponent-Player-1").y;
    m.seconds(1.4);
    EXPECT_FALSE(keeperOf(m, "Opponent-Player-1").canMove);
    EXPECT_FLOAT_EQ(m.pos("Opponent-Player-1").y, y0);
    EXPECT_TRUE(keeperOf(m, "Opponent-Player-1").isGoalkeeper);
    EXPECT_FALSE(keeperOf(m, "PlayerUnit-1").isGoalkeeper);
    EXPECT_TRUE(m.unit("Opponent-Player-1").getComponent<soccer::AnimationController>()->GoalKeeping);
    // Now 3.5 s in, past the wait: Y must have changed while X stays on the goal line at 13.
    m.seconds(0.6);
    EXPECT_NE(m.pos("Opponent-Player-1").y, y0);
    EXPECT_NEAR(m.pos("Opponent-Player-1").x, 13, 1e-4);
}

TEST(Keeper, TheHintArrowShowsOnlyWhileThePlayerKeepsGoal) {
    Match m = openPenalty();
    const fb::Ref<fb::GameObject> hint = keeperOf(m, "PlayerUnit-1").penaltyHelperArrow;
    ASSERT_TRUE(hint);
    auto arrow = [&] { return hint->activeSelf(); };
    m.seconds(3.5);
    // Kick 1 is the player's: no hint. Kick 2 the computer's, kept by the player. Kick 3 the player's again.
    std::vector<bool> seen{arrow()};
    for (int kick = 1; kick <= 3; ++kick) {
        // Runs until the kick number changes, with 12 s as the limit so that a stuck kick fails
        // the assert below instead of hanging.
        for (int f = 0; f < 12 * 60 && matchState().penaltyRound == kick; ++f) {
            if (kick % 2 == 1 && matchState().playersTurn && !matchState().shootHappened)
                m.shoot("PlayerUnit-1", {-1, 2.5f, 0});
            m.e().runFrames(1);
        }
        ASSERT_EQ(matchState().penaltyRound, kick + 1);
        // Gives the units time to change places before the arrow is read for the next kick.
        m.seconds(1.5);
        seen.push_back(arrow());
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
}

TEST(Keeper, AComputerKeeperAtTheCentreMovesBelowIt) {
    // The move has a random part, so several seeds are tried.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        Match m = openPenalty({}, {}, seed);
        m.seconds(2.9);
        m.unit("Opponent-Player-1").transform().setPosition({13, 0, -0.5f});
        // The first move starts at 3 s and takes 1 / 1.2 s.
        m.seconds(0.1 + 1.0 / 1.2 - 0.02);
        const float y = m.pos("Opponent-Player-1").y;
        EXPECT_LE(y, 0) << seed;
        EXPECT_GE(y, -5) << seed;
    }
}

/// Presses on the human keeper and drags the pointer to `to` on the play plane; returns the keeper's Y
/// while held and after the release.
std::pair<float, float> dragKeeper(const Match& m, fb::Vec3 to) {
    fb::Camera* cam = fb::Camera::main(m.e());
    auto screen = [&](fb::Vec3 w) {
        fb::Vec3 s = cam->worldToScreenPoint(w);
        return fb::Vec2{s.x, s.y};
    };
    fb::Vec3 from = m.pos("PlayerUnit-1");
    m.e().input().pointerDown(screen(from));
    m.e().runFrames(2);
    // Moves the pointer in six equal steps, one frame each, so that the keeper sees a drag and not
    // a jump.
    for (int i = 1; i <= 6; ++i) {
        m.e().input().pointerMove(screen(from + (to - from) * (static_cast<float>(i) / 6)));
        m.e().runFrames(1);
    }
    m.e().runFrames(2);
    // Has to be read before the pointer goes up, because the release sends the keeper back.
    const float held = m.pos("PlayerUnit-1").y;
    m.e().input().pointerUp(screen(to));
    m.e().runFrames(2);
    return {held, m.pos("PlayerUnit-1").y};
}

TEST(Keeper, ADraggedKeeperStopsAtTheGoalAndSnapsBackOnRelease) {
    // The goal limits Y to -7 up to 6: a pull to 12 stops at 6, one to -14 at -7, and 2 is reached
    // as asked.
    struct Case {
        float toY, heldY;
    } cases[] = {{12, 6}, {-14, -7}, {2, 2}};
    for (const Case& c : cases) {
        Match m = openPenalty();
        // The other side kicks: the human keeps goal.
        // After the opening walk to the kick spots, hand the keeper's role to the human.
        m.seconds(1.5);
        // An even kick is the computer's. The units are swapped by hand too, since no kick was
        // played to make them change places.
        matchState().penaltyRound = 2;
        m.unit("PlayerUnit-1").transform().setPosition(matchState().penaltyKickGKPosition);
        m.unit("Opponent-Player-1").transform().setPosition(matchState().penaltyKickStartPosition);
        // Brings the time to 3.2 s, past the wait in which a keeper cannot be moved.
        m.seconds(1.7);
        ASSERT_TRUE(keeperOf(m, "PlayerUnit-1").isGoalkeeper);
        auto [held, after] = dragKeeper(m, {13, c.toY, -0.5f});
        EXPECT_NEAR(held, c.heldY, 0.05f) << c.toY;
        EXPECT_NEAR(m.pos("PlayerUnit-1").x, 13, 1e-4);
        EXPECT_NEAR(after, matchState().penaltyKickGKPosition.y, 1e-4) << c.toY;
        EXPECT_TRUE(keeperOf(m, "PlayerUnit-1").showOnceFlag);
    }
}

TEST(Keeper, NoKeeperActsDuringAGoalAfterTheEndOrInTheTutorial) {
    enum class Why { Goal, Finished, Tutorial };
    for (Why why : {Why::Goal, Why::Finished, Why::Tutorial}) {
        Match m = openPenalty({}, [why](fb::Engine& e) {
            // The tutorial flag is set while the match is being set up; the other two reasons are
            // set at 2.5 s, before the first move is due at 3 s.
            if (why == Why::Tutorial)
                for (Keeper* k : e.findObjectsOfType<Keeper>(true))
                    k->isTutorial = true;
        });
        m.seconds(2.5);
        if (why == Why::Goal) matchState().goalHappened = true;
        if (why == Why::Finished) matchState().gameIsFinished = true;
        const float y = m.pos("Opponent-Player-1").y;
        // Ends at 5 s, when an unhindered keeper would have been swaying for two seconds.
        m.seconds(2.5);
        EXPECT_FLOAT_EQ(m.pos("Opponent-Player-1").y, y) << static_cast<int>(why);
    }
}

TEST(Keeper, SwitchesItselfOffOutsidePenaltyMode) {
    Match m = Match::open();
    m.seconds(0.2);
    for (Keeper* k : m.e().findObjectsOfType<Keeper>())
        EXPECT_FALSE(k->enabled());
}

} // namespace
} // namespace soccertest
