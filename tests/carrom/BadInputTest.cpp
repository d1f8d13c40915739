/*
 * Breaks one part of the carrom match scene at a time and checks that the problem is logged and
 * the match still behaves. Most tests pass Match::open a callback that damages the scene's objects
 * before the components make their start-up checks, then look for the log line and play a shot or
 * pot discs. One test instead leaves the scene whole and feeds unusable shots to a running match.
 */
#include "CarromFixture.h"

#include "engine/log/Log.h"

using carromtest::Match;

namespace {

// Matches a substring of any line in the log so far, so a caller can give just the telling part of
// a message.
bool logged(const std::string& part) {
    for (const auto& l : fb::Log::lines())
        if (l.find(part) != std::string::npos) return true;
    return false;
}

// Two bodies are removed from 13, hence the 11 in the message. The turn passing to black shows
// that the shot was still found to have ended.
TEST(BadInput, AShortAllballsListIsLoggedAtSceneStartAndShotsStillEnd) {
    Match m = Match::open(scenes::buildMatchLocal, 0, {}, [](fb::Engine& e) {
        auto* disc = e.findPath("Striker")->getComponent<kit::DiscBody>();
        disc->Allballs.pop_back();
        disc->Allballs.pop_back();
    });
    EXPECT_TRUE(logged("_ball_disc on Striker: Allballs holds 11 bodies of the 13"));
    m.input().ShootStriker(1, 0, 2);
    EXPECT_TRUE(m.runUntil([&] { return m.pc().BlackTurn; }, 10));
}

// The list keeps its length of 13 here; the logged 12 shows that empty entries are not counted as
// bodies.
TEST(BadInput, AnEmptyEntryInAllballsIsLoggedAndSkipped) {
    Match m = Match::open(scenes::buildMatchLocal, 0, {}, [](fb::Engine& e) {
        e.findPath("Striker")->getComponent<kit::DiscBody>()->Allballs[3] = nullptr;
    });
    EXPECT_TRUE(logged("Allballs holds 12 bodies of the 13"));
    m.input().ShootStriker(1, 0, 2);
    EXPECT_TRUE(m.runUntil([&] { return m.pc().BlackTurn; }, 10));
}

TEST(BadInput, AMissingPocketPictureIsLoggedAtSceneStartAndThePocketStillWorks) {
    Match m = Match::open(scenes::buildMatchLocal, 0, {}, [](fb::Engine& e) {
        auto* p = e.findPath("Board/Pockets/Pocket2")->getComponent<carrom::Pocket>();
        p->WhiteBallDummy = nullptr;
        p->PlayerBallDummy = nullptr;
    });
    EXPECT_TRUE(logged("_poke on Board/Pockets/Pocket2: WhiteBallDummy is not set"));
    EXPECT_TRUE(logged("_poke on Board/Pockets/Pocket2: PlayerBallDummy is not set"));
    // An untouched pocket must not be reported, so the check is per pocket.
    EXPECT_FALSE(logged("Pocket1: WhiteBallDummy"));
    // Both discs go into pocket 2, the damaged one, so its white and striker paths each run
    // without their picture.
    m.pot("Discs/White1", 2);
    EXPECT_EQ(m.pc().NoOfWhiteDiscPocked, 1);
    m.pot("Striker", 2);
    EXPECT_TRUE(m.pc().IsFaul);
    m.e().runSeconds(1.5);
    EXPECT_TRUE(m.striker().activeSelf());
}

// The pocket still hides the disc, but with no manager to tell, neither the score nor the foul
// changes. The striker must come back all the same.
TEST(BadInput, APocketWithoutABoardManagerTakesDiscsAndCountsNothing) {
    Match m = Match::open(scenes::buildMatchLocal, 0, {}, [](fb::Engine& e) {
        e.findPath("Board/Pockets/Pocket3")->getComponent<carrom::Pocket>()->boardManager = nullptr;
    });
    EXPECT_TRUE(logged("Pocket3: _CarromManger is not set"));
    m.pot("Discs/White1", 3);
    m.pot("Striker", 3);
    EXPECT_FALSE(m.obj("Discs/White1").activeSelf());
    EXPECT_EQ(m.pc().NoOfWhiteDiscPocked, 0);
    EXPECT_FALSE(m.pc().IsFaul);
    m.e().runSeconds(1.5);
    EXPECT_TRUE(m.striker().activeSelf());
}

TEST(BadInput, ShortDiscArraysAreLoggedAndAReturnFindsNothingToReturn) {
    Match m = Match::open(scenes::buildMatchLocal, 0, {}, [](fb::Engine& e) {
        auto* pc = e.findPath("BoardManager")->getComponent<carrom::PlayControls>();
        pc->WhiteDiscs.clear();
        pc->CenterPoint = nullptr;
    });
    EXPECT_TRUE(logged("WhiteDiscs holds 0 discs of the 6"));
    EXPECT_TRUE(logged("CenterPoint is not set"));
    m.pot("Discs/White1");
    m.pot("Striker");
    EXPECT_EQ(m.pc().NoOfWhiteDiscPocked, 0);
    EXPECT_FALSE(m.obj("Discs/White1").activeSelf());
    // The pockets still reach their manager, so the foul is announced although there is no disc to
    // give back.
    EXPECT_EQ(m.popup(), "FAUL");
}

TEST(BadInput, ABadTurnTimeIsLoggedAndReplaced) {
    Match m = Match::open(scenes::buildMatchLocal, 0, {}, [](fb::Engine& e) {
        e.findPath("TurnManager")->getComponent<carrom::TurnTimer>()->TotalTurnTime = 0;
    });
    EXPECT_TRUE(logged("TotalTurnTime 0.000000 is not above 0"));
    // Any positive time will do; the replacement's exact value is not fixed here.
    EXPECT_GT(m.timer().TotalTurnTime, 0);
}

// canHit serves as the probe: it stays true after a refused shot and turns false once one is
// accepted.
TEST(BadInput, UnusableShotsAreRefusedWithALogLine) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    m.input().ShootStriker(0, 0, 10);
    EXPECT_TRUE(m.strikerDisc().canHit);
    m.input().ShootStriker(1, 0, std::nanf(""));
    EXPECT_TRUE(m.strikerDisc().canHit);
    EXPECT_TRUE(logged("the direction or power is unusable"));
    m.input().ShootStriker(0, 1, 5);
    EXPECT_FALSE(m.strikerDisc().canHit);
    m.input().ShootStriker(0, 1, 5);
    EXPECT_TRUE(logged("the striker is still in a shot"));
    // Flags are set by hand so that one reason for refusal applies at a time. canHit goes back to
    // true first, or the shot could be refused as still running instead of for the glide.
    m.pc().isResettingStriker = true;
    m.strikerDisc().canHit = true;
    m.input().ShootStriker(0, 1, 5);
    EXPECT_TRUE(logged("still gliding to its base line"));
    // The glide is cleared before the game is stopped, for the same reason.
    m.pc().isResettingStriker = false;
    m.ui().IsStopGame = true;
    m.strikerDisc().canHit = true;
    m.input().ShootStriker(0, 1, 5);
    EXPECT_TRUE(logged("the game is stopped"));
}

TEST(BadInput, ASceneWithoutMatchDisplayPlaysOn) {
    Match m = Match::open(scenes::buildMatchLocal, 0, {},
                          [](fb::Engine& e) { e.destroy(*e.findPath("GameplayUI")); });
    EXPECT_FALSE(carrom::GameplayUi::Instance1);
    m.pot("Discs/White1");
    // Six is the full set of white discs, so this puts the count at its end without potting them
    // all; once must still be false two frames later with no display present.
    m.pc().NoOfWhiteDiscPocked = 6;
    m.e().runFrames(2);
    EXPECT_FALSE(m.pc().once);
}

} // namespace
