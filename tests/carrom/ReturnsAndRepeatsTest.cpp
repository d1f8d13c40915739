// Pieces put back after a foul lie on free board, a fouled shot earns neither a queen nor a turn, and the
// computer does not take a fouled shot again.
#include "CarromFixture.h"

#include "carrom/_AI_Controls.h"
#include "carrom/_AI_Play.h"
#include "engine/log/Log.h"
#include "kit/BoardLayout.h"

#include <cmath>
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
    EXPECT_FALSE(m.ui().My_Player_Queen->activeSelf());
    EXPECT_FALSE(m.ui().Other_Player_Queen->activeSelf());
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

TEST(ComputerOpponent, NeverTakesTheStraightShotThatFouledOnItsPreviousTurnAgain) {
    Match m = Match::open(scenes::buildMatchAI, 0);
    auto& ai = *carrom::_AI_Controls::instance;
    auto toComputer = [&] {
        m.input().ShootStriker(1, 0, 2);
        return m.runUntil([&] { return m.pc().BlackTurn && !m.pc().isResettingStriker; }, 12);
    };
    ASSERT_TRUE(toComputer());
    ASSERT_TRUE(m.runUntil([&] { return ai.preparingHit; }, 4.2));
    fb::Vec3 target = ai.CurrentTarget();
    ASSERT_TRUE(m.runUntil([&] { return !m.strikerDisc().canHit; }, 2.2));
    fb::Vec2 from = m.strikerAt();
    EXPECT_NEAR(from.x, 0, 1e-4) << "straight from the strike position";
    // The striker goes down a pocket: the computer's shot fouled.
    m.e().runFrames(2);
    m.pot("Striker");
    ASSERT_TRUE(m.runUntil([&] { return m.pc().WhiteTurn && !m.pc().isResettingStriker; }, 15));
    // The target is put back where it was (as a returned disc would be), and the player hands over.
    for (int i = 1; i <= 6; ++i)
        for (const char* side : {"Discs/White", "Discs/Black"})
            m.body(side + std::to_string(i)).setVelocity({});
    m.obj("Discs/Black1").transform().setPosition(target);
    fb::Log::clear();
    ASSERT_TRUE(toComputer());
    ASSERT_TRUE(fb::Vec3::approxEqual(ai.CurrentTarget(), target)) << "the same target again";
    ASSERT_TRUE(m.runUntil([&] { return !m.strikerDisc().canHit; }, 7));
    fb::Vec2 again = m.strikerAt();
    EXPECT_GE(std::fabs(again.x - from.x), carrom::_AI_Play::VaryStep - 0.01f)
        << "it moved along its base line";
    EXPECT_NEAR(again.y, from.y, 1e-4);
    EXPECT_FALSE(ai.CannnotHit) << "to a spot clear of the discs";
    EXPECT_TRUE(fb::Log::contains(
        "_AI_Play: the shot from here fouled last turn; the computer moves along its line"));
}

TEST(ComputerOpponent, AfterThreeShotsInARowAtTheQueenItPlaysItsLastDisc) {
    Match m = Match::open(scenes::buildMatchAI, 0);
    auto& ai = *carrom::_AI_Controls::instance;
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
        atQueen.push_back(fb::Vec3::approxEqual(ai.TohitDist, queenAt));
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
