/*
 * Checks the rules of the standard game and the tutorial by handing pieces straight to a pocket
 * with pot and calling ChangeTurn by hand, mostly without a shot. Pots update the counts and flags
 * on the play controls; ChangeTurn reads those flags, picks the next side, clears them and starts
 * the striker's glide. What depends on the striker's arrival, such as placement, can be checked
 * once settleGlide has run. The table covers single shots, and the later cases cover sequences,
 * fouls, the queen, the computer's turns and the tutorial.
 */
#include "CarromFixture.h"

#include "engine/audio/SoundBank.h"
#include "engine/log/Log.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "kit/BoardLayout.h"

#include <vector>

using carromtest::Match;

namespace {

// Counts lines equal to the whole text, which lets a test show that something happened exactly
// once and not merely that it happened.
int logCount(const std::string& line) {
    int n = 0;
    for (const auto& l : fb::Log::lines())
        n += l == line ? 1 : 0;
    return n;
}

/// One shot of the standard game: who shoots, the counts before, what falls, and what the end of the shot
/// decides.
struct ShotCase {
    const char* name;
    bool whiteShoots;
    // Written straight into the counters; no discs leave the board for them.
    int whiteOffBefore, blackOffBefore;
    // All of these fall within one shot, in this order, before the turn changes.
    std::vector<const char*> potted;
    int whiteOff, blackOff;
    // Not read in rows that finish the match, because the test returns before it looks at the next
    // shooter.
    bool sameSideAgain;
    const char* playerQueen;
};

class StandardShot : public ::testing::TestWithParam<ShotCase> {};

TEST_P(StandardShot, CountsAndTheNextShooterFollowTheRules) {
    const ShotCase& c = GetParam();
    // Side 0 opens with white to shoot and side 1 with black.
    Match m = Match::open(scenes::buildMatchLocal, c.whiteShoots ? 0 : 1);
    // Kept to show later that an extra shot leaves the pop-up as it was.
    std::string startPopup = m.popup();
    m.pc().NoOfWhiteDiscPocked = c.whiteOffBefore;
    m.pc().NoOfBlackDiscPocked = c.blackOffBefore;
    for (const char* path : c.potted) {
        m.pot(path);
        EXPECT_FALSE(m.obj(path).activeSelf()) << path << " stays on the board";
    }
    EXPECT_EQ(m.pc().NoOfWhiteDiscPocked, c.whiteOff);
    EXPECT_EQ(m.pc().NoOfBlackDiscPocked, c.blackOff);
    EXPECT_EQ(m.ui().hud.myScoreText->text, std::to_string(c.whiteOff));
    EXPECT_EQ(m.ui().hud.OtherScoreText->text, std::to_string(c.blackOff));
    EXPECT_EQ(m.pc().PlayerQueen, c.playerQueen);

    // `once` turns false when the result is declared. The two sixth-disc rows get here: 5 before
    // and 1 potted make 6.
    if (!m.pc().once) {
        // A sixth disc declares the result as it falls, and nothing after that changes the match.
        m.pc().ChangeTurn();
        EXPECT_EQ(m.pc().WhiteTurn, c.whiteShoots);
        EXPECT_FALSE(m.pc().isResettingStriker);
        EXPECT_EQ(m.popup(), "Finished");
        return;
    }
    m.pc().ChangeTurn();
    bool whiteNext = c.sameSideAgain ? c.whiteShoots : !c.whiteShoots;
    EXPECT_EQ(m.pc().WhiteTurn, whiteNext);
    EXPECT_EQ(m.pc().BlackTurn, !whiteNext);
    // Both flags have to be down for the next shot; one left standing would earn its side an extra
    // shot for an old pot.
    EXPECT_FALSE(m.pc().WhiteCoinPocked);
    EXPECT_FALSE(m.pc().BlackCoinPocked);
    if (c.sameSideAgain)
        EXPECT_EQ(m.popup(), startPopup) << "an extra shot shows no pop-up";
    else
        EXPECT_EQ(m.popup(), whiteNext ? "Player1's Turn" : "Player2's Turn");
    // Placement is handed over when the striker arrives, so the base line and the break points are
    // checked after the glide.
    ASSERT_TRUE(m.settleGlide());
    float y = m.striker().transform().position().y;
    EXPECT_NEAR(y, whiteNext ? -kit::layout::BaseLineY : kit::layout::BaseLineY, 1e-4);
    EXPECT_EQ(m.pc().WhiteBreakPoint->IsBreakPoint, whiteNext);
    EXPECT_EQ(m.pc().BlackBreakPoint->IsBreakPointBlack, !whiteNext);
}

// The mixed row shows that an own disc keeps the turn even when an opponent's disc falls with it.
// The lambda turns row names into test names, so they must be unique and hold just letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, StandardShot,
    ::testing::Values(
        ShotCase{"OwnDiscWhite", true, 0, 0, {"Discs/White1"}, 1, 0, true, "White"},
        ShotCase{"OwnDiscBlack", false, 0, 0, {"Discs/Black1"}, 0, 1, true, "Black"},
        ShotCase{"OpponentsDisc", true, 0, 0, {"Discs/Black1"}, 0, 1, false, ""},
        ShotCase{"OpponentsDiscOnBlacksTurn", false, 0, 0, {"Discs/White2"}, 1, 0, false, ""},
        ShotCase{"OpponentsSixthDisc", true, 0, 5, {"Discs/Black6"}, 0, 6, true, ""},
        ShotCase{"OwnSixthDisc", true, 5, 0, {"Discs/White6"}, 6, 0, true, "White"},
        ShotCase{"OwnAndOpponentsDisc", true, 0, 0, {"Discs/Black2", "Discs/White3"}, 1, 1, true, "White"},
        ShotCase{"NothingPotted", true, 0, 0, {}, 0, 0, false, ""},
        ShotCase{"NothingPottedByBlack", false, 0, 0, {}, 0, 0, false, ""}),
    [](const ::testing::TestParamInfo<ShotCase>& i) { return std::string(i.param.name); });

TEST(StandardRules, TheOpponentsSixthDiscWinsTheMatchForTheOpponentAtTheNextFrame) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    m.pc().NoOfBlackDiscPocked = 5;
    m.pot("Discs/Black6");
    EXPECT_TRUE(m.pc().WhiteCoinPocked);
    m.e().runFrames(1);
    EXPECT_EQ(m.ui().Winner, "Black");
    EXPECT_TRUE(m.ui().IsStopGame);
    EXPECT_FALSE(m.pc().once);
    EXPECT_TRUE(fb::Log::contains("queen  =  "));
    EXPECT_EQ(m.popup(), "Finished");
}

// Both counts reach 6 before the same frame, so the order in which the two sides are checked
// decides, and white wins.
TEST(StandardRules, TheResultIsDeclaredOnceAndWhiteWinsATie) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    m.pc().PlayerQueen = "White";
    m.pc().NoOfWhiteDiscPocked = 6;
    m.pc().NoOfBlackDiscPocked = 6;
    m.e().runFrames(1);
    EXPECT_EQ(m.ui().Winner, "White");
    EXPECT_EQ(logCount("CompleteCalled"), 1);
    EXPECT_EQ(logCount("queen  =  White"), 1);
    // Falling to 5 and reaching 6 again sets up the winning condition a second time. The log count
    // staying at 1 shows that the result is latched.
    m.pc().NoOfWhiteDiscPocked = 5;
    m.e().runFrames(1);
    m.pc().NoOfWhiteDiscPocked = 6;
    m.e().runFrames(2);
    EXPECT_EQ(logCount("CompleteCalled"), 1);
    EXPECT_FALSE(m.ui().ResultPanel->activeSelf());
    // The panel opens about three seconds after the result: it was still closed a few frames in
    // and is open after 3.1 seconds more.
    m.e().runSeconds(3.1);
    EXPECT_TRUE(m.ui().ResultPanel->activeSelf());
    EXPECT_EQ(m.plays(fb::SoundBank::WinFanfare), 1);
}

TEST(StandardRules, AQueenAloneGivesOneExtraShotAndCoveringItShowsTheMarker) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    m.pot("Discs/Queen");
    EXPECT_TRUE(m.pc().QueenEnter);
    EXPECT_FALSE(m.obj("Discs/Queen").activeSelf());
    EXPECT_FALSE(m.obj("Discs/Queen").getComponent<fb::CircleCollider2D>()->enabled());
    m.pc().ChangeTurn();
    EXPECT_TRUE(m.pc().WhiteTurn);
    // The queen alone keeps the turn with white, but QueenEnter stays set because it is not
    // covered yet. The own disc potted next clears it and brings up the marker.
    EXPECT_TRUE(m.pc().QueenOnhold);
    EXPECT_TRUE(m.pc().QueenEnter);
    ASSERT_TRUE(m.settleGlide());
    m.pot("Discs/White1");
    m.pc().ChangeTurn();
    EXPECT_TRUE(m.pc().WhiteTurn);
    EXPECT_FALSE(m.pc().QueenEnter);
    EXPECT_TRUE(m.ui().hud.My_Player_Queen->activeSelf());
    EXPECT_FALSE(m.ui().hud.Other_Player_Queen->activeSelf());
    EXPECT_EQ(m.pc().NoOfWhiteDiscPocked, 1) << "the queen counts for nothing in the standard game";
}

TEST(StandardRules, AnUncoveredQueenStaysOffAndGoesToTheNextSideThatPockets) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    m.pot("Discs/Queen");
    m.pc().ChangeTurn(); // the extra shot to cover it
    m.pc().ChangeTurn(); // missed: the turn passes, the queen stays off
    EXPECT_TRUE(m.pc().BlackTurn);
    EXPECT_TRUE(m.pc().QueenEnter);
    EXPECT_FALSE(m.obj("Discs/Queen").activeSelf());
    m.pc().ChangeTurn(); // black pockets nothing: no extra shot for the queen any more
    EXPECT_TRUE(m.pc().WhiteTurn);
    m.pc().ChangeTurn();
    EXPECT_TRUE(m.pc().BlackTurn);
    // Covering is not tied to the side that took the queen: black's own disc settles it here, and
    // the marker goes to black.
    m.pot("Discs/Black1");
    m.pc().ChangeTurn();
    EXPECT_TRUE(m.pc().BlackTurn);
    EXPECT_FALSE(m.pc().QueenEnter);
    EXPECT_TRUE(m.ui().hud.Other_Player_Queen->activeSelf());
    EXPECT_FALSE(m.ui().hud.My_Player_Queen->activeSelf());
    EXPECT_FALSE(m.obj("Discs/Queen").activeSelf()) << "the queen never comes back";
}

TEST(StandardRules, TheStrikerWithOwnDiscInOneShotPassesTheTurnAndReturnsTheDisc) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    m.pot("Discs/White1");
    EXPECT_EQ(m.pc().NoOfWhiteDiscPocked, 1);
    m.pot("Striker", 2);
    EXPECT_EQ(m.pc().NoOfWhiteDiscPocked, 0);
    EXPECT_TRUE(m.obj("Discs/White1").activeSelf());
    // The queen holds the centre: the disc lies beside it, not on it.
    float fromCentre = m.obj("Discs/White1").transform().position().xy().length();
    // Two discs touch when their centres are two radii apart, so this is the least distance at
    // which the returned disc clears the queen. The upper bound keeps it close beside her.
    EXPECT_GE(fromCentre, 2 * kit::layout::DiscRadius);
    EXPECT_LE(fromCentre, 0.35f);
    EXPECT_EQ(m.popup(), "FAUL");
    EXPECT_TRUE(m.pc().IsFaul);
    EXPECT_TRUE(fb::Log::contains("FaulPlayerBallEnter"));
    EXPECT_EQ(m.plays(fb::SoundBank::FoulBuzz), 1);
    m.pc().ChangeTurn();
    EXPECT_TRUE(m.pc().BlackTurn);
    EXPECT_FALSE(m.pc().IsFaul);
    EXPECT_EQ(m.popup(), "Player2's Turn");
}

TEST(StandardRules, ADiscPocketedInAFouledShotEarnsNoShotLater) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    m.pot("Discs/White1");
    m.pot("Striker");
    m.pc().ChangeTurn();
    EXPECT_TRUE(m.pc().BlackTurn);
    // The turn change after a foul must drop this flag too. If it survived, white's empty shot
    // further down would keep the turn.
    EXPECT_FALSE(m.pc().WhiteCoinPocked);
    m.pc().ChangeTurn(); // black pockets nothing
    EXPECT_TRUE(m.pc().WhiteTurn);
    m.pc().ChangeTurn(); // nor does white: the turn passes, no free shot from the fouled one
    EXPECT_TRUE(m.pc().BlackTurn);
}

TEST(StandardRules, TheStrikerWithNothingOffReturnsNothingAndStillShowsTheFoul) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    m.pot("Striker");
    EXPECT_EQ(m.pc().NoOfWhiteDiscPocked, 0);
    EXPECT_EQ(m.ui().hud.myScoreText->text, "0");
    EXPECT_EQ(m.popup(), "FAUL");
    // With no disc to give back, none may have been moved to the centre.
    for (auto& d : m.pc().WhiteDiscs)
        EXPECT_TRUE(fb::Vec3::distance(d->transform().position(), {0, 0, 0}) > 0.1f);
    // While the pocket holds the striker it is inactive, frozen and parked far off the board, and
    // a picture in the pocket stands in for it.
    EXPECT_FALSE(m.striker().activeSelf());
    EXPECT_TRUE(fb::Vec3::approxEqual(m.striker().transform().position(), {20, 20, 20}));
    EXPECT_EQ(m.strikerDisc().rig->constraints(), fb::RigidbodyConstraints2D::FreezeAll);
    EXPECT_TRUE(m.obj("Board/Pockets/Pocket1/PlayerBallDummy").activeSelf());
    m.pc().ChangeTurn();
    EXPECT_TRUE(m.pc().BlackTurn);
}

TEST(StandardRules, TheStrikerOnBlacksTurnReturnsABlackDisc) {
    Match m = Match::open(scenes::buildMatchLocal, 1);
    // Black4 falls first but Black2 comes back, so the choice follows the array and not the order
    // of falling. The count goes from 2 to 1.
    m.pot("Discs/Black4");
    m.pot("Discs/Black2");
    m.pot("Striker");
    EXPECT_EQ(m.pc().NoOfBlackDiscPocked, 1);
    EXPECT_TRUE(m.obj("Discs/Black2").activeSelf()) << "the first off the board in array order comes back";
    EXPECT_FALSE(m.obj("Discs/Black4").activeSelf());
    m.pc().ChangeTurn();
    EXPECT_TRUE(m.pc().WhiteTurn);
    EXPECT_EQ(m.popup(), "Player1's Turn");
}

TEST(StandardRules, ASecondStrikerEntryWhileThePocketHandlesItIsIgnoredAndTheStrikerComesBack) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    // The striker falls in a shot, whose press has taken placement off (placement would slide it back).
    m.pc().WhiteBreakPoint->IsBreakPoint = false;
    m.pot("Striker");
    // Enters the same pocket directly while its hold flag is still set; without that guard the
    // foul would be logged and its sound played twice.
    m.pocket(1).Enter(m.striker());
    EXPECT_EQ(logCount("FaulPlayerBallEnter"), 1);
    EXPECT_EQ(m.plays(fb::SoundBank::FoulBuzz), 1);
    EXPECT_TRUE(m.pocket(1).playerQueenOnhold);
    // Just past the one second for which the pocket keeps the striker.
    m.e().runSeconds(1.05);
    EXPECT_TRUE(m.striker().activeSelf());
    EXPECT_FALSE(m.pocket(1).playerQueenOnhold);
    EXPECT_FALSE(m.obj("Board/Pockets/Pocket1/PlayerBallDummy").activeSelf());
    EXPECT_EQ(m.strikerDisc().rig->constraints(), fb::RigidbodyConstraints2D::FreezeRotation);
    EXPECT_TRUE(m.striker().getComponent<fb::CircleCollider2D>()->enabled());
    // The release makes the striker usable again but does not move it. The glide started by a turn
    // change is what brings it back to a base line.
    EXPECT_TRUE(fb::Vec3::approxEqual(m.striker().transform().position(), {20, 20, 20}));
}

TEST(StandardRules, ReturnedDiscsComeBackInArrayOrderAtTheOffsetAndCountsNeverGoBelowZero) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    m.pot("Discs/White3");
    m.pot("Discs/White1");
    // Far from the pack, so that the spot asked for is free.
    m.obj("Board/CenterPoint").transform().setPosition({0, -0.8f, 0});
    // The argument shifts the disc sideways from the centre point: x is 0 + 0.3 and y stays at
    // -0.8.
    m.pc().FaultWhiteCoin(0.3f);
    EXPECT_TRUE(m.obj("Discs/White1").activeSelf());
    EXPECT_FALSE(m.obj("Discs/White3").activeSelf());
    EXPECT_TRUE(fb::Vec3::approxEqual(m.obj("Discs/White1").transform().position(), {0.3f, -0.8f, 0}));
    EXPECT_EQ(m.pc().NoOfWhiteDiscPocked, 1);
    // The first of these two calls returns White3 and takes the count from 1 to 0. The second
    // finds nothing left to return and must leave the count at 0.
    m.pc().FaultWhiteCoin(0);
    m.pc().FaultWhiteCoin(0);
    EXPECT_EQ(m.pc().NoOfWhiteDiscPocked, 0);
    EXPECT_EQ(m.ui().hud.myScoreText->text, "0");
    EXPECT_TRUE(m.obj("Discs/White3").activeSelf());
    // With no black disc off, the count stays at 0 but the foul is still announced.
    m.pc().FaultBlackCoin(0);
    EXPECT_EQ(m.pc().NoOfBlackDiscPocked, 0);
    EXPECT_EQ(m.popup(), "FAUL");
}

TEST(StandardRules, PocketPicturesShowForOneSecond) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    m.pot("Discs/White1", 3);
    fb::GameObject& dummy = m.obj("Board/Pockets/Pocket3/WhiteBallDummy");
    EXPECT_TRUE(dummy.activeSelf());
    EXPECT_EQ(m.plays(fb::SoundBank::PocketDrop), 1);
    // Looking at 0.9 and then at 1.1 seconds brackets the one second without depending on the
    // exact frame.
    m.e().runSeconds(0.9);
    EXPECT_TRUE(dummy.activeSelf());
    m.e().runSeconds(0.2);
    EXPECT_FALSE(dummy.activeSelf());
}

TEST(StandardRules, ThePocketedStrikerPictureWearsTheStoredSkin) {
    // The stored index is passed in as the match opens and picks entry 2 of the striker skins for
    // the pocket's picture.
    Match m = Match::open(scenes::buildMatchLocal, 0, {{"ActiveSkinIndex", 2}});
    m.pot("Striker", 4);
    auto* r = m.obj("Board/Pockets/Pocket4/PlayerBallDummy").getComponent<fb::SpriteRenderer>();
    EXPECT_EQ(r->sprite, m.pc().StrikerSkins[2]);
}

TEST(StandardRules, AnythingElseEnteringAPocketIsLeftAlone) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    // The centre point stands for an object that is neither a disc nor the striker; it has to stay
    // active and cause no sound.
    m.pot("Board/CenterPoint");
    EXPECT_TRUE(m.obj("Board/CenterPoint").activeSelf());
    EXPECT_EQ(m.plays(fb::SoundBank::PocketDrop), 0);
}

TEST(StandardRules, TheTurnPopupNamesTheSide) {
    {
        // The inner block ends this match before the second engine is built, so that the shared
        // instance pointers read below belong to the second scene.
        Match m = Match::open(scenes::buildMatchAI, 0);
        m.pc().CallIntructionPanel();
        EXPECT_EQ(m.popup(), "Your's Turn");
        m.pc().WhiteTurn = false;
        m.pc().CallIntructionPanel();
        EXPECT_EQ(m.popup(), "Opponent's Turn");
    }
    auto e = fbtest::makeEngine();
    // The name is stored before the scene opens. Player two gets none, which shows the default
    // name being used beside a stored one.
    e->profile().setString("OfflinePlayer1Name", "Ravi");
    e->addScene("Match", scenes::buildMatchLocal);
    e->openScene(0);
    auto& pc = *carrom::PlayControls::instance;
    pc.WhiteTurn = true;
    pc.CallIntructionPanel();
    EXPECT_EQ(carrom::GameplayUi::Instance1->hud.PlyersTurnText->text, "Ravi's Turn");
    pc.WhiteTurn = false;
    pc.CallIntructionPanel();
    EXPECT_EQ(carrom::GameplayUi::Instance1->hud.PlyersTurnText->text, "Player2's Turn");
}

TEST(StandardRules, ChangeTurnWithNeitherSideDoesOnlyTheCommonSteps) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    m.pc().WhiteTurn = false;
    m.pc().BlackTurn = false;
    // The values set from here on are the opposite of what the checks expect, so none of them can
    // pass unless ChangeTurn did the work.
    m.pc().WhiteBreakPoint->IsBreakPoint = true;
    m.striker().setActive(false);
    m.timer().TurnTime = 2;
    m.input().IstimeFinish = true;
    std::string before = m.popup();
    m.pc().ChangeTurn();
    EXPECT_TRUE(m.pc().isResettingStriker);
    EXPECT_FALSE(m.pc().WhiteBreakPoint->IsBreakPoint);
    EXPECT_TRUE(m.striker().activeSelf());
    EXPECT_FLOAT_EQ(m.timer().TurnTime, m.timer().TotalTurnTime);
    EXPECT_FALSE(m.input().IstimeFinish);
    EXPECT_FALSE(m.pc().WhiteTurn);
    EXPECT_FALSE(m.pc().BlackTurn);
    // With no side to name, the pop-up keeps its old text.
    EXPECT_EQ(m.popup(), before);
}

TEST(StandardRules, TheGlideDisablesTheStrikersColliderAndHandsPlacementToTheNextSide) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    // Starts away from both base lines with the collider flag raised, so that the glide and the
    // clearing of the flag can be seen.
    m.striker().transform().setPosition({0.7f, 0.4f, 0});
    m.pc().ColliderEnabled = true;
    m.pc().ChangeTurn();
    m.e().runFrames(1);
    // With its collider off, the gliding striker passes over discs without pushing them.
    EXPECT_FALSE(m.striker().getComponent<fb::CircleCollider2D>()->enabled());
    EXPECT_FALSE(m.pc().ColliderEnabled);
    EXPECT_FALSE(m.pc().BlackBreakPoint->IsBreakPointBlack) << "placement waits for the arrival";
    ASSERT_TRUE(m.settleGlide(2));
    EXPECT_TRUE(fb::Vec3::approxEqual(m.striker().transform().position(), {0, kit::layout::BaseLineY, 0}));
    EXPECT_TRUE(m.pc().BlackBreakPoint->IsBreakPointBlack);
    // The middle of the slider matches x = 0, where the glide ends.
    EXPECT_FLOAT_EQ(m.pc().BlackBreakPoint->slider->value(), 0.5f);
    EXPECT_FALSE(m.pc().WhiteBreakPoint->IsBreakPoint);
}

TEST(StandardRules, AgainstTheComputerTheGlideStartsTheComputersShotOnArrival) {
    Match m = Match::open(scenes::buildMatchAI, 0);
    m.pc().ChangeTurn();
    EXPECT_TRUE(m.pc().BlackTurn);
    // AiHitCall marks a computer's shot that is still owed. It stays up during the glide, and the
    // arrival starts the shot and clears it.
    EXPECT_TRUE(m.pc().AiHitCall);
    EXPECT_FALSE(fb::Log::contains("Aihitcaaled"));
    ASSERT_TRUE(m.settleGlide());
    EXPECT_TRUE(fb::Log::contains("Aihitcaaled"));
    EXPECT_FALSE(m.pc().AiHitCall);
    EXPECT_FALSE(m.pc().BlackBreakPoint->IsBreakPointBlack) << "the computer places its own striker";
}

TEST(StandardRules, AgainstTheComputerAWhiteFoulStartsTheComputerAtOnce) {
    Match m = Match::open(scenes::buildMatchAI, 0);
    m.pot("Striker");
    m.pc().ChangeTurn();
    // No frames run after ChangeTurn here: following a foul the computer's shot is started inside
    // that call, not on arrival.
    EXPECT_TRUE(fb::Log::contains("Aihitcaaled"));
    EXPECT_FALSE(m.pc().AiHitCall);
    EXPECT_EQ(m.popup(), "Opponent's Turn");
}

TEST(StandardRules, TheComputersExtraShotsAreStartedOnArrival) {
    Match m = Match::open(scenes::buildMatchAI, 1);
    // The computer opens this match, so the log may already hold the line searched for below;
    // clearing it ties the match to the extra shot.
    fb::Log::clear();
    m.pot("Discs/Black3");
    m.pc().ChangeTurn();
    EXPECT_TRUE(m.pc().BlackTurn);
    EXPECT_TRUE(m.pc().AiHitCall);
    ASSERT_TRUE(m.settleGlide());
    EXPECT_TRUE(fb::Log::contains("Aihitcaaled"));
}

TEST(TutorialRules, EverythingThatFallsIsTakenWithTheSuccessSoundAndTheTurnNeverChanges) {
    Match m = Match::open(scenes::buildFirstPlay, 0);
    for (const char* path : {"Striker", "Discs/White1", "Discs/Black1", "Discs/Queen"}) {
        m.pot(path);
        EXPECT_FALSE(m.obj(path).activeSelf()) << path;
    }
    // Four pieces give four pocket sounds, the striker among them, and the foul sound stays out.
    EXPECT_EQ(m.plays(fb::SoundBank::PocketDrop), 4);
    EXPECT_EQ(m.plays(fb::SoundBank::FoulBuzz), 0);
    EXPECT_EQ(m.pc().NoOfWhiteDiscPocked, 0);
    EXPECT_EQ(m.pc().NoOfBlackDiscPocked, 0);
    EXPECT_FALSE(m.pc().QueenEnter);
    EXPECT_FALSE(m.pc().IsFaul);
    m.pc().ChangeTurn();
    EXPECT_TRUE(m.pc().WhiteTurn);
    EXPECT_TRUE(m.pc().isResettingStriker) << "the striker glides back to white's base line";
    // The glide's destination is white's base line, as the turn stays with white.
    EXPECT_TRUE(fb::Vec3::approxEqual(m.pc().PlayerBallStrikePosition, {0, -kit::layout::BaseLineY, 0}));
}

TEST(TutorialRules, APocketedStrikerLiesOnWhitesBaseLineAgainASecondLater) {
    Match m = Match::open(scenes::buildFirstPlay, 0);
    // Placement is taken off as a real press would do, or it would move the striker during the
    // shot.
    m.pc().WhiteBreakPoint->IsBreakPoint = false;
    m.input().ShootStriker(1, 0, 3);
    m.e().runFrames(2);
    m.pot("Striker");
    EXPECT_FALSE(m.striker().activeSelf());
    m.e().runSeconds(0.9);
    EXPECT_FALSE(m.striker().activeSelf());
    m.e().runSeconds(0.2);
    ASSERT_TRUE(m.striker().activeSelf());
    // Unlike in the standard game, the pocket itself puts the striker back on the base line, with
    // no ChangeTurn needed.
    EXPECT_TRUE(fb::Vec3::approxEqual(m.striker().transform().position(), {0, -kit::layout::BaseLineY, 0}));
    // Placement is on again as well, so the player can move the striker before the next shot.
    EXPECT_TRUE(m.pc().WhiteBreakPoint->IsBreakPoint);
    EXPECT_TRUE(m.runUntil([&] { return m.strikerDisc().canHit; }, 1)) << "the striker can be shot again";
    EXPECT_EQ(m.strikerDisc().rig->speed(), 0);
    EXPECT_TRUE(m.pc().WhiteTurn);
}

} // namespace
