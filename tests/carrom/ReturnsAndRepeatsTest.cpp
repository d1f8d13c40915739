// Pieces put back after a foul lie on free board, a fouled shot earns neither a queen nor a turn, and the
// computer does not take a shot that pocketed nothing again.
#include "CarromFixture.h"

#include "carrom/ComputerAim.h"
#include "carrom/ComputerTurn.h"
#include "engine/log/Log.h"
#include "kit/BoardLayout.h"

#include <cmath>
#include <optional>
#include <vector>

using carromtest::Match;
namespace layout = kit::layout;

namespace {

/// The smallest gap between `path`'s rim and any other active piece's (negative when they overlap).
float clearance(const Match& m, const std::string& path) {
    fb::Vec2 at = m.obj(path).transform().position().xy();
    float least = 1e9f;
    std::vector<std::string> all = {"Discs/Queen", "Striker"};
    for (int i = 1; i <= 6; ++i) {
        all.push_back("Discs/White" + std::to_string(i));
        all.push_back("Discs/Black" + std::to_string(i));
    }
    for (const auto& other : all) {
        if (other == path || !m.obj(other).activeInHierarchy()) continue;
        float r = other == "Striker" ? layout::StrikerRadius : layout::DiscRadius;
        float gap = fb::Vec2::distance(at, m.obj(other).transform().position().xy()) - r - layout::DiscRadius;
        least = std::min(least, gap);
    }
    return least;
}

} // namespace

TEST(Returns, AReturnedDiscLiesOnTheFreeSpotNearestTheCentreNeverOnAnotherPiece) {
    struct Case {
        const char* name;
        bool queenAtCentre;
        float farthest; ///< how far from the centre the disc may land
    };
    const Case cases[] = {{"the queen on the centre", true, 2 * layout::DiscRadius + 0.03f},
                          {"the centre free", false, 0.0001f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Match m = Match::open(scenes::buildMatchLocal, 0);
        // The pack broken up: only the queen may stay at the centre.
        for (int i = 1; i <= 6; ++i)
            for (const char* side : {"White", "Black"}) {
                std::string p = std::string("Discs/") + side + std::to_string(i);
                float a = static_cast<float>(i) + (side[0] == 'W' ? 0 : 0.5f);
                m.obj(p).transform().setPosition({0.9f * std::cos(a), 0.9f * std::sin(a), 0});
            }
        if (!c.queenAtCentre) m.obj("Discs/Queen").transform().setPosition({-0.6f, 0, 0});
        m.pot("Discs/White1");
        m.pot("Striker");
        ASSERT_TRUE(m.obj("Discs/White1").activeSelf());
        float fromCentre = m.obj("Discs/White1").transform().position().xy().length();
        EXPECT_LE(fromCentre, c.farthest);
        m.e().runFrames(3);
        EXPECT_GT(clearance(m, "Discs/White1"), 0) << "it lies on no other piece";
        EXPECT_EQ(m.body("Discs/White1").speed(), 0) << "nothing was pushed apart";
        EXPECT_EQ(m.body("Discs/Queen").speed(), 0);
    }
}

TEST(Returns, AQueenPocketedInAFouledShotComesBackAndEarnsNothing) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    m.pot("Discs/Queen");
    m.pot("Discs/White1");
    m.pot("Striker");
    m.pc().ChangeTurn();
    EXPECT_TRUE(m.pc().BlackTurn) << "the foul passes the turn";
    EXPECT_FALSE(m.pc().QueenEnter);
    ASSERT_TRUE(m.obj("Discs/Queen").activeSelf()) << "the queen is back on the board";
    EXPECT_GT(clearance(m, "Discs/Queen"), 0);
    EXPECT_TRUE(m.obj("Discs/White1").activeSelf()) << "and so is the white disc";
    EXPECT_GT(clearance(m, "Discs/White1"), 0);
    // Black ends a plain shot, then white pockets its own: nobody covers a queen that is on the board.
    m.pc().ChangeTurn();
    EXPECT_TRUE(m.pc().WhiteTurn) << "black gets no extra shot for white's queen";
    m.pot("Discs/White2");
    m.pc().ChangeTurn();
    EXPECT_FALSE(m.ui().hud.My_Player_Queen->activeSelf());
    EXPECT_FALSE(m.ui().hud.Other_Player_Queen->activeSelf());
}

TEST(Returns, AQueenPocketedBeforeTheFouledShotStaysOff) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    m.pot("Discs/Queen");
    m.pc().ChangeTurn();
    ASSERT_TRUE(m.pc().WhiteTurn) << "the extra shot to cover it";
    m.pot("Striker");
    m.pc().ChangeTurn();
    EXPECT_TRUE(m.pc().BlackTurn);
    EXPECT_FALSE(m.obj("Discs/Queen").activeSelf());
    EXPECT_TRUE(m.pc().QueenEnter);
}

TEST(ShootStriker, IsRefusedOnTheComputersTurnLikeARealPress) {
    Match m = Match::open(scenes::buildMatchAI, 1);
    fb::Log::clear();
    m.input().ShootStriker(0, -1, 10);
    EXPECT_TRUE(m.strikerDisc().canHit);
    EXPECT_TRUE(
        fb::Log::contains("_Input_Controls.ShootStriker: it is the computer's turn; nothing is shot"));
}

/// How the computer's first shot ends: taken off the board before it reaches anything, or down a pocket.
struct RepeatCase {
    const char* name;
    bool fouled;
};

class NoRepeat : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(NoRepeat, TheComputerNeverRepeatsAShotThatPocketedNothingOnItsNextTurn) {
    Match m = Match::open(scenes::buildMatchAI, 0);
    auto& ai = *carrom::ComputerAim::instance;
    // A quiet board that stays the same from turn to turn: the queen and three black discs.
    for (int i = 1; i <= 6; ++i)
        m.obj("Discs/White" + std::to_string(i)).setActive(false);
    for (int i = 4; i <= 6; ++i)
        m.obj("Discs/Black" + std::to_string(i)).setActive(false);
    const std::vector<std::pair<std::string, fb::Vec3>> board = {{"Discs/Black1", {-0.6f, 0.4f, 0}},
                                                                 {"Discs/Black2", {0.5f, -0.3f, 0}},
                                                                 {"Discs/Black3", {0.1f, 0.9f, 0}},
                                                                 {"Discs/Queen", {0, 0, 0}}};
    auto restore = [&] {
        for (const auto& [path, at] : board) {
            m.obj(path).transform().setPosition(at);
            m.body(path).setVelocity({});
        }
    };
    auto computersShot = [&]() -> std::optional<carrom::PlannedShot> {
        restore();
        m.input().ShootStriker(1, 0, 2);
        if (!m.runUntil([&] { return m.pc().BlackTurn && !m.pc().isResettingStriker; }, 12)) return {};
        restore();
        if (!m.runUntil([&] { return ai.preparingHit; }, 4.2)) return {};
        std::optional<carrom::PlannedShot> plan = ai.Plan();
        if (!m.runUntil([&] { return !m.strikerDisc().canHit; }, 2.2)) return {};
        EXPECT_TRUE(plan) << "a pot was planned";
        if (plan) {
            EXPECT_NEAR(fb::Vec2::distance(m.strikerAt(), plan->spot), 0, 0.01f) << "from its spot";
        }
        return plan;
    };
    std::optional<carrom::PlannedShot> first = computersShot();
    ASSERT_TRUE(first);
    m.e().runFrames(1);
    if (GetParam().fouled) {
        m.pot("Striker");
    } else {
        m.striker().transform().setPosition({0, 1.5f, 0});
        m.strikerDisc().rig->setVelocity({});
    }
    ASSERT_TRUE(m.runUntil([&] { return m.pc().WhiteTurn && !m.pc().isResettingStriker; }, 15));
    ASSERT_EQ(m.pc().NoOfBlackDiscPocked, 0);
    std::optional<carrom::PlannedShot> second = computersShot();
    ASSERT_TRUE(second);
    EXPECT_FALSE(carrom::ShotPlanner::same(*first, *second)) << "the same spot, aim and power again";
}

INSTANTIATE_TEST_SUITE_P(Ends, NoRepeat,
                         ::testing::Values(RepeatCase{"NothingPocketed", false}, RepeatCase{"Fouled", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ComputerOpponent, AfterThreeShotsInARowAtTheQueenItPlaysItsLastDisc) {
    Match m = Match::open(scenes::buildMatchAI, 0);
    auto& ai = *carrom::ComputerAim::instance;
    for (int i = 1; i <= 5; ++i)
        m.pot("Discs/Black" + std::to_string(i));
    m.pc().BlackCoinPocked = false;
    const fb::Vec3 queenAt{-0.9f, 0.2f, 0}, lastAt{0.9f, 0.2f, 0};
    std::vector<bool> atQueen;
    for (int turn = 0; turn < 4; ++turn) {
        SCOPED_TRACE(turn);
        // The same board every turn: the queen and the last black disc where they were.
        m.obj("Discs/Queen").transform().setPosition(queenAt);
        m.obj("Discs/Black6").transform().setPosition(lastAt);
        m.input().ShootStriker(1, 0, 2);
        ASSERT_TRUE(m.runUntil([&] { return m.pc().BlackTurn && !m.pc().isResettingStriker; }, 12));
        ASSERT_TRUE(m.runUntil([&] { return ai.preparingHit; }, 4.2));
        m.e().runFrames(1);
        // It aims at the spot that touches its target on the side away from the pocket.
        atQueen.push_back(fb::Vec3::distance(ai.TohitDist, queenAt) < 0.25f);
        ASSERT_TRUE(m.runUntil([&] { return !m.strikerDisc().canHit; }, 2.2));
        // Whatever the shot does, it pockets nothing: the striker is taken off before it reaches anything.
        m.e().runFrames(1);
        m.striker().transform().setPosition({0, 1.5f, 0});
        m.strikerDisc().rig->setVelocity({});
        ASSERT_TRUE(m.runUntil([&] { return m.pc().WhiteTurn && !m.pc().isResettingStriker; }, 12));
        ASSERT_EQ(m.pc().NoOfBlackDiscPocked, 5);
    }
    EXPECT_EQ(atQueen, (std::vector<bool>{true, true, true, false}));
}
