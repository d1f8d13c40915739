/*
 * Plays whole headless matches in the scene of buildMatchAI and watches the computer take its
 * turn. A shot goes through three requests, AIHitDown, AIHitDownHold and AIHitUp: the press starts
 * an aim, seen as preparingHit, and the release shoots, seen when canHit of the striker's disc
 * turns false. Tests wait for these states with runUntil, then compare the aim or the elapsed
 * time. The helpers read static instances, so a match must be open before they are used.
 */
#include "CarromFixture.h"

#include "carrom/ComputerAim.h"
#include "carrom/ComputerTurn.h"
#include "engine/log/Log.h"
#include "kit/BoardLayout.h"

using carromtest::Match;
namespace layout = kit::layout;

namespace {

// Dereferences the static instance unchecked and fetches it anew on each call. Do not keep the
// reference beyond the match it came from.
carrom::ComputerAim& ai() {
    return *carrom::ComputerAim::instance;
}
carrom::ComputerTurn& aiPlay() {
    return *carrom::ComputerTurn::instance;
}

// Counts lines equal to the whole text, over all the log still holds; a test that expects none
// clears the log first.
int logCount(const std::string& line) {
    int n = 0;
    for (const auto& l : fb::Log::lines())
        n += l == line ? 1 : 0;
    return n;
}

/// White plays a soft shot along its base line that pockets nothing; runs until the computer's turn
/// begins with the striker on black's base line.
void handOverToTheComputer(const Match& m) {
    // White's turn has to end without a pot for the turn to pass. The wait covers the striker's
    // glide too, since BlackTurn alone does not mean it has arrived. A failed assertion leaves
    // this helper only, and the calling test goes on.
    m.input().ShootStriker(1, 0, 2);
    ASSERT_TRUE(m.runUntil([&] { return m.pc().BlackTurn && !m.pc().isResettingStriker; }, 12));
}

// Breaker 1 gives the computer the first turn, so its wait starts with the level and the level
// time at the press is the wait itself.
TEST(ComputerOpponent, BreakingItSlidesToItsSpotWaitsTwoToFourSecondsAimsTwoAndShootsAtItsFirstDisc) {
    Match m = Match::open(scenes::buildMatchAI, 1);
    EXPECT_TRUE(aiPlay().IsAIBreak);
    EXPECT_EQ(logCount("Aihitcaaled"), 1);
    EXPECT_GE(aiPlay().offset, -1);
    EXPECT_LE(aiPlay().offset, 1);
    EXPECT_TRUE(fb::Vec3::approxEqual(aiPlay().newposition, {aiPlay().offset, kit::layout::BaseLineY, 0}));
    ASSERT_TRUE(m.runUntil([&] { return ai().preparingHit; }, 4.2));
    double pressed = m.now();
    EXPECT_GE(pressed, 2 - 1e-6);
    EXPECT_LE(pressed, 4 + 2 * fb::Engine::HeadlessFrame);
    EXPECT_FALSE(aiPlay().IsAIBreak);
    EXPECT_NEAR(m.strikerAt().x, aiPlay().offset, 0.01f) << "the striker slid to the computer's spot";
    EXPECT_TRUE(ai().ArrowLineRendere->gameObject().activeSelf());
    EXPECT_FALSE(ai().PlyerTurnEffect->activeSelf());
    // Taken while the disc is still at rest, because the shot may move it.
    fb::Vec3 target = m.obj("Discs/Black1").transform().position();
    ASSERT_TRUE(m.runUntil([&] { return !m.strikerDisc().canHit; }, 2.2));
    EXPECT_NEAR(m.now() - pressed, 2, 2 * fb::Engine::HeadlessFrame);
    fb::Rigidbody2D& rb = *m.strikerDisc().rig;
    fb::Vec2 want = (target.xy() - m.strikerAt()).normalized();
    fb::Vec2 v = rb.velocity();
    // Speed times mass is the momentum the shot gave; within 5 percent of 11.9 means between about
    // 11.3 and 12.5.
    EXPECT_NEAR(v.length() * rb.mass(), 11.9f, 11.9f * 0.05f) << "power 28";
    EXPECT_NEAR(fb::Vec2::dot(v.normalized(), want), 1, 1e-3) << "straight at the first disc";
    EXPECT_FALSE(m.pc().ColliderEnabled) << "the computer's shot leaves the collider guard as it is";
    EXPECT_TRUE(m.timer().IsStop);
    EXPECT_FALSE(ai().ArrowLineRendere->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(ai().hitPower, 0);
}

// White breaks here, so the computer takes no shot while its target list is queried and changed.
TEST(ComputerOpponent, ItAimsAtTheFirstActiveDiscOfItsListAndAtTheOriginWhenNoneIsLeft) {
    Match m = Match::open(scenes::buildMatchAI, 0);
    ASSERT_EQ(ai().AiDisc.size(), 6u);
    EXPECT_EQ(ai().AiDisc[0].get(), &m.obj("Discs/Black1"));
    EXPECT_TRUE(fb::Vec3::approxEqual(ai().GetTargetDisc(), m.obj("Discs/Black1").transform().position()));
    m.obj("Discs/Black1").setActive(false);
    m.obj("Discs/Black2").setActive(false);
    EXPECT_TRUE(fb::Vec3::approxEqual(ai().GetTargetDisc(), m.obj("Discs/Black3").transform().position()));
    for (auto& d : ai().AiDisc)
        d->setActive(false);
    EXPECT_TRUE(fb::Vec3::approxEqual(ai().GetTargetDisc(), {0, 0, 0}));
}

// The counter and the discs on the board are set apart from each other. Five discs are off in each
// row, yet with a count of 4 the aim stays on Black6: it is the count that brings in the queen,
// and she must also be active.
TEST(ComputerOpponent, WithFiveBlackDiscsOffItAimsAtTheQueenWhileSheIsOnTheBoard) {
    struct Row {
        int pocketed;
        bool queenOn;
        const char* target;
    } rows[] = {{5, true, "Discs/Queen"}, {5, false, "Discs/Black6"}, {4, true, "Discs/Black6"}};
    for (const auto& r : rows) {
        Match m = Match::open(scenes::buildMatchAI, 1);
        for (int i = 1; i <= 5; ++i)
            m.obj("Discs/Black" + std::to_string(i)).setActive(false);
        m.pc().NoOfBlackDiscPocked = r.pocketed;
        m.obj("Discs/Queen").setActive(r.queenOn);
        ASSERT_TRUE(m.runUntil([&] { return ai().preparingHit; }, 4.2));
        m.e().runFrames(2);
        fb::Vec2 want = (m.obj(r.target).transform().position().xy() - m.strikerAt()).normalized();
        // The dot product of two unit vectors is the cosine of the angle between them; 0.9999
        // allows about 0.8 degrees.
        EXPECT_NEAR(fb::Vec2::dot(ai().hitDirection.normalized(), want), 1, 1e-4)
            << r.pocketed << " pocketed, queen " << (r.queenOn ? "on" : "off") << ": aim at " << r.target;
        EXPECT_FLOAT_EQ(ai().hitPower, 28);
    }
}

TEST(ComputerOpponent, WithSixBlackDiscsOffItDoesNothing) {
    Match m = Match::open(scenes::buildMatchAI, 0);
    fb::Log::clear();
    m.pc().NoOfBlackDiscPocked = 6;
    aiPlay().AIhit();
    EXPECT_EQ(logCount("Aihitcaaled"), 0);
    // The turn is passed by setting the flags directly, which tests the running turn as well as
    // the call to AIhit above.
    m.pc().WhiteTurn = false;
    m.pc().BlackTurn = true;
    m.pc().once = false;
    // Longer than the longest wait of 4 seconds plus the 2 second hold, so a shot would have shown
    // by now.
    m.e().runSeconds(7);
    EXPECT_FALSE(ai().AIHitDown || ai().AIHitDownHold || ai().AIHitUp);
    EXPECT_TRUE(m.strikerDisc().canHit);
}

// The disc lies at the middle of the base line, where the striker arrives. The overlap sets
// cannotHit, and the shot has to wait until the slide has cleared it.
TEST(ComputerOpponent, AStrikerOnADiscAtTheStartOfItsTurnSlidesToAFreeSpotAndShoots) {
    Match m = Match::open(scenes::buildMatchAI, 0);
    m.obj("Discs/Black1").transform().setPosition({0, kit::layout::BaseLineY, 0});
    handOverToTheComputer(m);
    EXPECT_TRUE(ai().cannotHit);
    EXPECT_TRUE(ai().PlayerRedLineEffect->activeSelf());
    ASSERT_TRUE(m.runUntil([&] { return !ai().cannotHit; }, 2));
    ASSERT_TRUE(m.runUntil([&] { return ai().preparingHit; }, 4.2));
    fb::Vec2 disc = m.obj("Discs/Black1").transform().position().xy();
    EXPECT_GT(fb::Vec2::distance(m.strikerAt(), disc), layout::StrikerRadius + layout::DiscRadius)
        << "slid clear of the disc";
    ASSERT_TRUE(m.runUntil([&] { return !m.strikerDisc().canHit; }, 2.2)) << "then it shoots";
}

TEST(ComputerOpponent, ATurnThatRunsOutDropsItsPendingPressAndReleaseSoTheNextTurnStartsAfresh) {
    Match m = Match::open(scenes::buildMatchAI, 0);
    // Its spot is the strike position itself, where a disc lies, and discs all along its line leave no
    // free spot to slide to: the overlap never clears.
    aiPlay().newposition = {0, kit::layout::BaseLineY, 0};
    m.obj("Discs/Black1").transform().setPosition({0, kit::layout::BaseLineY, 0});
    const char* blockers[] = {"Discs/Black2", "Discs/Black3", "Discs/Black4", "Discs/Black5",
                              "Discs/Black6", "Discs/White1", "Discs/White2", "Discs/White3"};
    for (int i = 0; i < 8; ++i) {
        // Integer division pairs the discs on both sides of the middle: i = 0 and 1 give 0.3 and
        // -0.3, and i = 6 and 7 give 1.2 and -1.2.
        float x = 0.3f * static_cast<float>(i / 2 + 1) * (i % 2 ? -1.0f : 1.0f);
        m.obj(blockers[i]).transform().setPosition({x, kit::layout::BaseLineY, 0});
    }
    handOverToTheComputer(m);
    ASSERT_TRUE(m.runUntil([&] { return ai().AIHitUp; }, 6.5)) << "press, hold and release are all asked for";
    EXPECT_TRUE(ai().AIHitDown);
    EXPECT_FALSE(ai().preparingHit) << "nothing happens while the striker stands on a disc";
    ASSERT_TRUE(m.runUntil([&] { return m.pc().WhiteTurn; }, m.timer().TotalTurnTime));
    // Requests left set would be carried out as soon as the next turn found a free striker,
    // without its wait.
    EXPECT_FALSE(ai().AIHitDown || ai().AIHitDownHold || ai().AIHitUp);
    EXPECT_FALSE(aiPlay().IsAiHit);
    EXPECT_TRUE(m.strikerDisc().canHit) << "the computer never shot";

    // Clear the spot, let white play, and time the computer's next shot from its arrival.
    m.obj("Discs/Black1").transform().setPosition({-1.2f, 0.6f, 0});
    ASSERT_TRUE(m.settleGlide());
    m.e().runFrames(3);
    handOverToTheComputer(m);
    double arrived = m.now();
    ASSERT_TRUE(m.runUntil([&] { return !m.strikerDisc().canHit; }, 7));
    // A fresh turn needs at least 2 seconds before the press and 2 of holding, hence 4, less three
    // frames of tolerance.
    EXPECT_GE(m.now() - arrived, 4 - 3 * fb::Engine::HeadlessFrame) << "the old requests fired at once";
}

TEST(ComputerOpponent, ItsArrowFollowsThePointersLengthButNotItsDirectionOrPower) {
    Match m = Match::open(scenes::buildMatchAI, 1);
    ASSERT_TRUE(m.runUntil([&] { return ai().preparingHit; }, 4.2));
    m.move(m.strikerAt() + fb::Vec2{0.3f, 0});
    m.e().runFrames(1);
    fb::Vec2 dir1 = ai().hitDirection;
    float reach1 = fb::Vec2::distance(ai().LineForward.xy(), m.strikerAt());
    // This point is about 2.83 from the striker, well past the limit, and in another direction
    // than the first.
    m.move(m.strikerAt() + fb::Vec2{-2, 2});
    m.e().runFrames(1);
    float reach2 = fb::Vec2::distance(ai().LineForward.xy(), m.strikerAt());
    EXPECT_NEAR(reach1, 0.3f, 1e-3);
    EXPECT_NEAR(reach2, 0.8f, 1e-3) << "clamped at 0.8";
    EXPECT_NEAR(fb::Vec2::distance(ai().hitDirection, dir1), 0, 1e-5);
    EXPECT_FLOAT_EQ(ai().hitPower, 28);
    fb::Vec2 u = ai().hitDirection.normalized();
    fb::Vec3 shaftStart = ai().ArrowLineRendere->getPosition(0);
    EXPECT_NEAR(shaftStart.x, (m.strikerAt() + u * 0.15f).x, 1e-4) << "the computer's shaft starts at 0.15";
    EXPECT_NEAR(shaftStart.y, (m.strikerAt() + u * 0.15f).y, 1e-4);
}

// The requests are still raised on time while the game is stopped, but none is carried out. They
// stay set, so one frame after resuming is enough for the whole shot.
TEST(ComputerOpponent, AStoppedGameHoldsItsRequests) {
    Match m = Match::open(scenes::buildMatchAI, 1);
    m.ui().IsStopGame = true;
    m.e().runSeconds(7);
    EXPECT_TRUE(ai().AIHitUp && ai().AIHitDown);
    EXPECT_TRUE(m.strikerDisc().canHit);
    m.ui().IsStopGame = false;
    m.e().runFrames(1);
    EXPECT_FALSE(m.strikerDisc().canHit) << "press, hold and release run together once play resumes";
}

TEST(ComputerOpponent, APressWhileTheStrikerMovesStartsNoAimAndItsReleaseDoesNothing) {
    Match m = Match::open(scenes::buildMatchAI, 1);
    // Stands for a striker in motion. The three requests are raised together, and the release must
    // clear them all even though no aim was started.
    m.strikerDisc().canHit = false;
    ai().AIHitDown = true;
    ai().AIHitDownHold = true;
    ai().AIHitUp = true;
    m.e().runFrames(1);
    EXPECT_FALSE(ai().preparingHit);
    EXPECT_FALSE(ai().AIHitUp || ai().AIHitDownHold || ai().AIHitDown);
}

TEST(ComputerOpponent, InThePointsGameEveryPieceOnTheBoardIsATarget) {
    // Its own discs are gone; what is left lies on a cushion or in the open.
    struct Left {
        const char* path;
        fb::Vec3 at;
    };
    for (Left left : {Left{"Discs/White5", {1.15f, -1.768f, 0}}, Left{"Discs/Queen", {-0.7f, 0.3f, 0}}}) {
        SCOPED_TRACE(left.path);
        Match m = Match::open(scenes::buildMatchAI, 0, {{"CounterType", 1}});
        // One piece is left, and it is not black, so a target can come only from the points rules
        // that CounterType 1 turns on.
        for (auto& b : m.strikerDisc().Allballs)
            if (b->gameObject().path() != left.path) b->gameObject().setActive(false);
        m.obj(left.path).transform().setPosition(left.at);
        handOverToTheComputer(m);
        ASSERT_TRUE(m.runUntil([&] { return ai().preparingHit; }, 4.2));
        m.e().runFrames(1);
        EXPECT_TRUE(ai().Plan()) << "a pot was planned";
        EXPECT_LT(fb::Vec3::distance(ai().TohitDist, left.at), 0.25f) << "it aims at what is left";
    }
}

TEST(ComputerOpponent, CancelAiHitStopsAShotThatIsStillWaiting) {
    Match m = Match::open(scenes::buildMatchAI, 1);
    // One second is short of the earliest press at 2 seconds, so the shot is still waiting when it
    // is cancelled. The 6 seconds after that outlast the longest wait and hold.
    m.e().runSeconds(1);
    aiPlay().CancelAiHit();
    m.e().runSeconds(6);
    EXPECT_FALSE(ai().AIHitDown || ai().AIHitUp);
    EXPECT_TRUE(m.strikerDisc().canHit);
    EXPECT_FALSE(aiPlay().IsAIBreak);
}

} // namespace
