// The overlap guard never stays set once nothing overlaps, and a declared result is final: both played
// through the match scene's real physics.
#include "CarromFixture.h"

#include "carrom/ComputerAim.h"
#include "engine/audio/SoundBank.h"
#include "engine/log/Log.h"
#include "kit/BoardLayout.h"

#include <cmath>

using carromtest::Match;
namespace layout = kit::layout;

namespace {

carrom::ComputerAim& ai() {
    return *carrom::ComputerAim::instance;
}

const fb::Vec2 Corner{layout::PocketCentre, layout::PocketCentre}; // Pocket2, top right
const fb::Vec2 TowardsCorner = fb::Vec2{1, 1}.normalized();

/// Sends `lead` and then `trail` (touching it from behind) at the top-right pocket side by side at the same
/// speed, so that they keep touching until the first of them falls in.
void rollIntoTheCorner(const Match& m, const std::string& lead, const std::string& trail) {
    fb::Vec2 at = Corner - TowardsCorner * 0.38f;
    float gap = layout::StrikerRadius + layout::DiscRadius - 0.002f;
    m.obj(lead).transform().setPosition({at.x, at.y, 0});
    fb::Vec2 behind = at - TowardsCorner * gap;
    m.obj(trail).transform().setPosition({behind.x, behind.y, 0});
    m.body(lead).setVelocity(TowardsCorner * 1.5f);
    m.body(trail).setVelocity(TowardsCorner * 1.5f);
}

} // namespace

TEST(OverlapGuard, AStrikerPocketedWhileTouchingADiscInTheComputersShotLeavesTheNextTurnPlayable) {
    Match m = Match::open(scenes::buildMatchAI, 0);
    m.input().ShootStriker(1, 0, 2);
    ASSERT_TRUE(m.runUntil([&] { return m.pc().BlackTurn && !m.pc().isResettingStriker; }, 12));
    // The computer's own shot, then the striker carried into a pocket with a disc against it.
    ASSERT_TRUE(m.runUntil([&] { return !m.strikerDisc().canHit; }, 7));
    ASSERT_FALSE(m.pc().ColliderEnabled) << "the guard watches during the computer's shot";
    rollIntoTheCorner(m, "Striker", "Discs/White1");
    bool guarded = false;
    ASSERT_TRUE(m.runUntil(
        [&] {
            guarded = guarded || ai().cannotHit;
            return !m.striker().activeSelf();
        },
        1));
    ASSERT_TRUE(guarded) << "the disc against the striker set the guard";
    m.e().runFrames(1);
    EXPECT_FALSE(m.input().cannotHit) << "the striker left the disc when it left the board";
    EXPECT_FALSE(ai().cannotHit);

    // The foul passes the turn to the player, who can play it.
    ASSERT_TRUE(m.runUntil([&] { return m.pc().WhiteTurn && !m.pc().isResettingStriker; }, 8));
    EXPECT_FALSE(m.input().cannotHit);
    fb::Vec2 s = m.strikerAt();
    m.drag(s, s + fb::Vec2{0, -0.6f});
    EXPECT_FALSE(m.strikerDisc().canHit) << "the player's drag fired a shot";
}

namespace {

/// The last white disc and the striker fall in one shot, in either order, in the same physics step or not.
struct LastDiscCase {
    const char* name;
    bool discFirst;
    bool sameStep; ///< both entries in the same step (else a step apart)
    bool rolled;   ///< rolled into a pocket by the physics (else handed to the pocket)
    bool wins;
};

class LastDiscAndStriker : public ::testing::TestWithParam<LastDiscCase> {};

TEST_P(LastDiscAndStriker, ADeclaredResultIsFinal) {
    const LastDiscCase& c = GetParam();
    Match m = Match::open(scenes::buildMatchAI, 0, {{"Coins", 500}, {"MatchStake", 300}});
    for (const char* d : {"Discs/White2", "Discs/White3", "Discs/White4", "Discs/White5", "Discs/White6"})
        m.pot(d);
    m.pc().WhiteCoinPocked = false;
    m.input().ShootStriker(0, 1, 2);
    m.e().runFrames(1);
    fb::Log::clear();
    if (c.rolled) {
        rollIntoTheCorner(m, c.discFirst ? "Discs/White1" : "Striker",
                          c.discFirst ? "Striker" : "Discs/White1");
    } else {
        const char* first = c.discFirst ? "Discs/White1" : "Striker";
        const char* second = c.discFirst ? "Striker" : "Discs/White1";
        m.pot(first, 2);
        if (!c.sameStep) m.e().runFrames(1);
        m.pot(second, 2);
    }
    bool glided = false;
    m.runUntil(
        [&] {
            glided = glided || m.pc().isResettingStriker;
            return false;
        },
        5);
    if (c.wins) {
        EXPECT_EQ(m.ui().Winner, "White");
        EXPECT_FALSE(m.pc().once);
        EXPECT_EQ(m.pc().NoOfWhiteDiscPocked, 6) << "no disc came back";
        EXPECT_FALSE(m.obj("Discs/White1").activeSelf());
        EXPECT_EQ(m.popup(), "Finished") << "no pop-up replaced it";
        EXPECT_FALSE(glided) << "no striker glide under the result panel";
        EXPECT_TRUE(m.pc().WhiteTurn) << "no turn change";
        EXPECT_FALSE(m.pc().IsFaul);
        EXPECT_FALSE(fb::Log::contains("FaulPlayerBallEnter"));
        EXPECT_FALSE(fb::Log::contains("Aihitcaaled")) << "the computer does not start a turn";
        EXPECT_EQ(m.plays(fb::SoundBank::FoulBuzz), 0);
        EXPECT_TRUE(m.ui().ResultPanel->activeSelf());
        EXPECT_EQ(m.e().profile().getInt("Coins"), 800);
    } else {
        EXPECT_TRUE(m.pc().once) << "the foul came first: no result";
        EXPECT_EQ(m.pc().NoOfWhiteDiscPocked, 5);
        EXPECT_TRUE(m.pc().BlackTurn) << "the foul passed the turn";
        EXPECT_TRUE(fb::Log::contains("FaulPlayerBallEnter"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LastDiscAndStriker,
    ::testing::Values(LastDiscCase{"DiscThenStrikerInOneStep", true, true, false, true},
                      LastDiscCase{"DiscThenStrikerAStepApart", true, false, false, true},
                      LastDiscCase{"DiscAndStrikerRolledIn", true, false, true, true},
                      LastDiscCase{"StrikerThenDiscInOneStep", false, true, false, false},
                      LastDiscCase{"StrikerThenDiscAStepApart", false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

TEST(OverlapGuard, AStrikerSlidingInJustAsTheShotEndsStillEndsTheShot) {
    // The striker came to rest over a pocket's rim: the shot's end is pending when the pocket takes it.
    Match m = Match::open(scenes::buildMatchLocal, 0);
    m.input().ShootStriker(1, 0, 2);
    ASSERT_TRUE(m.runUntil([&] { return m.strikerDisc().canHit; }, 8));
    m.pot("Striker");
    ASSERT_TRUE(m.runUntil([&] { return m.pc().BlackTurn; }, 3)) << "the foul still passes the turn";
    EXPECT_FALSE(m.pc().IsFaul);
    ASSERT_TRUE(m.settleGlide());
    EXPECT_FALSE(m.timer().IsStop) << "the next turn's time runs";
}
