/*
 * Checks how the computer's side picks a shooter, aims and sets its force, then how it plays real
 * turns, and last how a match copes with stored values out of range and cleared scene references.
 * The first tests put the ball and the units on fixed spots and call the computer's methods
 * directly, so no shot is played. The turn tests let frames run and read the counters and turn
 * flags in the shared matchState(). Matches are settled before units are moved, so that the
 * opening line-up does not undo the placing.
 */
#include "soccer/SoccerFixture.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <set>
#include <vector>

namespace soccertest {
namespace {

using soccer::AIOpponent;

/// The computer's side with every unit moved: `spots` for the first units, the rest far behind the
/// ball's goal side (never candidates).
void place(const Match& m, fb::Vec3 ball, const std::vector<fb::Vec3>& spots) {
    // A unit without a spot goes to x -12 and a Y of its own, 2 apart: unit 2 stands at (-12, -4).
    // That spacing keeps the spare units from being put on top of each other.
    m.ball().transform().setPosition(ball);
    for (size_t i = 0; i < matchState().opponentTeam.size(); ++i)
        matchState().opponentTeam[i]->transform().setPosition(
            i < spots.size() ? spots[i] : fb::Vec3{-12, -8 + 2.0f * i, -0.5f});
}

// Dereferences the search result at once, so the opened match must hold an AIOpponent.
AIOpponent& computer(const Match& m) {
    return *m.e().findObjectOfType<AIOpponent>();
}

// With the ball at (0, -1), units 0 and 1 are both the root of 10, about 3.16, away, while unit 2
// is 1.4 away but fails the test on X.
TEST(Computer, TheNearestUnitBehindTheBallShootsAndTiesGoToTheLaterUnit) {
    Match m = Match::open();
    m.settle();
    // Units 0 and 1 are as far from the ball; unit 2 is nearer but not behind it (X not above ball + 1.5).
    place(m, {0, -1, -0.5f}, {{3, 0, -0.5f}, {3, -2, -0.5f}, {1.4f, -1, -0.5f}});
    EXPECT_EQ(computer(m).pickShooter(), matchState().opponentTeam[1].get());
    // Moving unit 1 to x 3.5 makes it about 3.64 away against 3.16, so the earlier unit wins once
    // the tie is gone.
    place(m, {0, -1, -0.5f}, {{3, 0, -0.5f}, {3.5f, -2, -0.5f}});
    EXPECT_EQ(computer(m).pickShooter(), matchState().opponentTeam[0].get());
}

TEST(Computer, WithoutACandidateARandomUnitShoots) {
    std::set<fb::GameObject*> picked;
    for (uint32_t seed = 1; seed < 12; ++seed) {
        Match m = Match::open({}, {}, seed);
        m.settle();
        // A ball at x 10 asks for a shooter above x 11.5, and the whole side stands at x -12, so
        // the fallback has to choose.
        place(m, {10, -1, -0.5f}, {});
        fb::GameObject* s = computer(m).pickShooter();
        ASSERT_NE(s, nullptr);
        picked.insert(s);
    }
    // One seed would prove nothing about chance; over eleven seeds at least two different units
    // must come up.
    EXPECT_GT(picked.size(), 1u);
}

TEST(Computer, AimsAtTheCentreUpToHalfAUnitOffAndBesideItBeyond) {
    Match m = Match::open();
    m.settle();
    const float size = scenes::SoccerTuning::UnitSize;
    // The ball lies at Y 6 and the shooter below it. At 0.5 off the aim is the centre, at 0.51 it
    // jumps to size / 2.5 above it, and 1.5, 2.5 and 3.5 off give 0.5, 0.625 and 0.8 of the size.
    struct Case {
        fb::Vec3 shooter;
        float aimY;
    } cases[] = {{{2, 5.5f, -0.5f}, 6},
                 {{2, 5.49f, -0.5f}, 6 + size / 2.5f},
                 {{2, 4.5f, -0.5f}, 6 + size * 0.5f},
                 {{2, 3.5f, -0.5f}, 6 + size / 1.6f},
                 {{2, 2.5f, -0.5f}, 6 + size / 1.25f}};
    for (const Case& c : cases) {
        place(m, {0, 6, -0.5f}, {c.shooter});
        fb::Vec3 aim = computer(m).aimPoint(*matchState().opponentTeam[0]);
        EXPECT_NEAR(aim.y, c.aimY, 1e-4f) << c.shooter.y;
        EXPECT_NEAR(aim.x, 0, 1e-4f);
    }
    // Straight behind the ball on the line to the goal: the centre, however far off in Y.
    place(m, {0, -1, -0.5f}, {{4, -1, -0.5f}});
    EXPECT_NEAR(computer(m).aimPoint(*matchState().opponentTeam[0]).y, -1, 1e-4f);
}

TEST(Computer, ItsForceIs21To23WithTheShippedTeams) {
    Match m = Match::open();
    for (int team = 0; team < 32; ++team) {
        m.e().profile().setInt("Player2Flag", team);
        float f = computer(m).shotForce({-1, 0.3f, 0}).length();
        EXPECT_GE(f, 21 - 1e-3f) << team;
        EXPECT_LE(f, 23 + 1e-3f) << team;
    }
    m.e().profile().deleteKey("Player2Flag");
    // With the key deleted the default team counts, whose force is 20 * (1 + 7 / 60), about 22.33.
    EXPECT_NEAR(computer(m).shotForce({-1, 0, 0}).length(), 20 * (1 + 7.0f / 60), 1e-3f);
}

TEST(Computer, PlaysItsTurnWithOneShot) {
    Match m = Match::open();
    m.settle();
    m.shoot("PlayerUnit-2", {-1, 0, 0});
    m.seconds(3.6);
    ASSERT_TRUE(matchState().opponentsTurn);
    fb::Vec3 ballBefore = m.ball().transform().position();
    m.seconds(1.2);
    // A computer's shot may be counted as a shoot or as a pass, so the sum is what must be one.
    EXPECT_EQ(matchState().opponentShoots + matchState().opponentPasses, 1);
    EXPECT_TRUE(matchState().shootHappened);
    m.seconds(1);
    EXPECT_GT((m.ball().transform().position() - ballBefore).length(), 0.5f);
    m.seconds(3);
    EXPECT_EQ(matchState().opponentShoots + matchState().opponentPasses, 1);
    EXPECT_TRUE(matchState().playersTurn);
}

TEST(Computer, InCrazyModeItNeverShootsTwiceWithin07Seconds) {
    Match m = Match::open({{"CounterType", 0}});
    m.settle();
    std::vector<double> shots;
    int seen = 0;
    // Twelve seconds at 60 frames a second, stepped one frame at a time so that each shot's time
    // is known to a frame.
    for (int i = 0; i < 60 * 12; ++i) {
        m.e().runFrames(1);
        int now = matchState().opponentShoots + matchState().opponentPasses;
        if (now > seen) shots.push_back(m.now());
        seen = now;
    }
    // Three shots give two gaps; without this the loop below could pass with nothing to compare.
    ASSERT_GE(shots.size(), 3u);
    for (size_t i = 1; i < shots.size(); ++i)
        EXPECT_GE(shots[i] - shots[i - 1], 0.7) << i;
    // Each shot hands the turn on 1.5 s later and the next waits a second more.
    EXPECT_LE(shots.size(), 12u / 2 + 1);
}

TEST(BadInput, UnknownTeamsAndFormationsAndMissingPiecesStillPlay) {
    Match m = Match::open(
        {{"PlayerFlag", 99}, {"OpponentFlag", -5}, {"PlayerFormation", 7}, {"OpponentFormation", -2}},
        [](fb::Engine& e) {
            // Clears three references before play, so that the clock text, the goal sign and a
            // time bar have nothing to write to.
            auto* gc = e.findObjectOfType<GC>(true);
            gc->timeText = fb::Ref<fb::GameObject>();
            gc->goalPlane = fb::Ref<fb::GameObject>();
            gc->p2TimeBar = fb::Ref<fb::GameObject>();
        });
    EXPECT_TRUE(fb::Log::contains("No stored \"GameTime\"; the match lasts 300 seconds"));
    EXPECT_TRUE(fb::Log::contains("Profile: stored \"PlayerFormation\" 7 is not 0 to 4; reading 0"));
    EXPECT_TRUE(fb::Log::contains("Profile: stored \"OpponentFlag\" -5 is not 0 to 31; reading 0"));
    EXPECT_TRUE(fb::Log::contains("GameController: the scene has no goalPlane; what needs it is skipped"));
    EXPECT_FLOAT_EQ(matchState().gameTimer, 300);
    // Team 99 plays as the last team, 31, whose turn time is 3.
    EXPECT_FLOAT_EQ(m.gc().p1ShootTime, 18);
    m.settle();
    // X -15 is the first unit's place in formation 0, which the stored 7 was read as.
    EXPECT_NEAR(m.pos("PlayerUnit-1").x, -15, 0.05f);
    m.shoot("PlayerUnit-4", {-2, 0, 0});
    m.seconds(4);
    EXPECT_TRUE(matchState().opponentsTurn);
    // Scores during the computer's turn. Six seconds cover the celebration and the new line-up,
    // which must finish although there is no goalPlane to show.
    m.ball().transform().setPosition({13.5f, -3.5f, -0.5f});
    m.ballBody().setVelocity({8, 0, 0});
    m.seconds(6);
    EXPECT_EQ(matchState().playerGoals, 1);
    EXPECT_FALSE(matchState().goalHappened);
}

} // namespace
} // namespace soccertest
