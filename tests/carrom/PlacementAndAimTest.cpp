/*
 * Plays placement, aiming, the overlap guard and the time-out through a real match scene, then
 * checks the aim drawing and the dotted guide in small scenes of their own. A match test usually
 * sets a slider or sends pointer steps in board coordinates, runs a few frames so that the change
 * takes effect, and reads the shared controls. Placement and aiming exclude each other: a press on
 * the striker switches the slider's hold off, and a cancelled aim gives it back. The guard refuses
 * presses while the placed striker overlaps a disc.
 */
#include "CarromFixture.h"

#include "carrom/AnimLineRenderer.h"
#include "carrom/ComputerAim.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Slider.h"
#include "kit/AimDrawing.h"
#include "kit/BoardLayout.h"

#include <cmath>

using carromtest::Match;
namespace layout = kit::layout;

namespace {

// The middle of each base line, where a slider at 0.5 holds the striker. Tests that leave the
// slider alone can press here without asking where the striker is.
constexpr fb::Vec2 WhiteSpot{0, -kit::layout::BaseLineY};
constexpr fb::Vec2 BlackSpot{0, kit::layout::BaseLineY};

fb::ui::Slider& whiteSlider(const Match& m) {
    return *m.pc().WhiteBreakPoint->slider;
}
fb::ui::Slider& blackSlider(const Match& m) {
    return *m.pc().BlackBreakPoint->slider;
}
// Tests that only ask whether the aim visuals are shown look at the shaft as a sample of them.
fb::GameObject& aimShaft(const Match& m) {
    return m.input().ArrowLineRendere->gameObject();
}

// --- Placement ------------------------------------------------------------------------------------------

TEST(Placement, TheSliderEndsPutTheStrikerAtMinusAndPlus115OnEitherBaseLine) {
    // The position follows x = -1.15 + 2.3 * value, so 0.25 gives -0.575 and 0.75 gives 0.575.
    // Black's slider is not mirrored: the same value means the same x on both base lines.
    struct Row {
        int breaker;
        float value, x;
    } rows[] = {{0, 0, -1.15f}, {0, 1, 1.15f}, {0, 0.5f, 0},      {0, 0.25f, -0.575f},
                {1, 0, -1.15f}, {1, 1, 1.15f}, {1, 0.75f, 0.575f}};
    for (const auto& r : rows) {
        Match m = Match::open(scenes::buildMatchLocal, r.breaker);
        // Only the breaker's slider is live at the start, so the row's breaker decides which one
        // is moved and which must be locked.
        fb::ui::Slider& slider = r.breaker == 0 ? whiteSlider(m) : blackSlider(m);
        slider.setValue(r.value);
        m.e().runFrames(2);
        fb::Vec3 p = m.striker().transform().position();
        EXPECT_NEAR(p.x, r.x, 1e-5) << "breaker " << r.breaker << " value " << r.value;
        EXPECT_NEAR(p.y, r.breaker == 0 ? -kit::layout::BaseLineY : kit::layout::BaseLineY, 1e-5);
        EXPECT_FALSE(m.striker().getComponent<fb::CircleCollider2D>()->enabled())
            << "the striker slides over the board with its collider off";
        EXPECT_TRUE(slider.interactable());
        fb::ui::Slider& other = r.breaker == 0 ? blackSlider(m) : whiteSlider(m);
        EXPECT_FALSE(other.interactable()) << "the other side's slider is locked";
    }
}

TEST(Placement, TheSliderDoesNothingWhilePlacementIsOffOrAShotRuns) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    // The slider is moved while placement is off. Once the flag returns, the value already set
    // takes hold at x 1.15 without another move of the slider.
    m.pc().WhiteBreakPoint->IsBreakPoint = false;
    whiteSlider(m).setValue(1);
    m.e().runFrames(2);
    EXPECT_NEAR(m.striker().transform().position().x, 0, 1e-6);
    m.pc().WhiteBreakPoint->IsBreakPoint = true;
    m.e().runFrames(1);
    EXPECT_NEAR(m.striker().transform().position().x, 1.15f, 1e-5);
    // Back to the middle, so that the shot runs along x 0 and a pull by the slider would show as a
    // sideways jump.
    whiteSlider(m).setValue(0.5f);
    m.e().runFrames(1);
    // A shot straight up the board: while it runs the slider no longer holds the striker.
    m.input().ShootStriker(0, 1, 4);
    // Switched on by force, so that only the running shot can keep the slider from acting. If it
    // did act, x would be 1.15.
    m.pc().WhiteBreakPoint->IsBreakPoint = true;
    whiteSlider(m).setValue(1);
    m.e().runFrames(5);
    EXPECT_NEAR(m.striker().transform().position().x, 0, 1e-3);
    EXPECT_GT(m.striker().transform().position().y, -kit::layout::BaseLineY);
}

TEST(Placement, ASliderDraggedWithTheFingerSlidesTheStriker) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    fb::ui::Slider& s = whiteSlider(m);
    fb::Rect r = s.gameObject().getComponent<fb::ui::RectTransform>()->screenRect();
    fb::Vec2 mid{r.x + r.w / 2, r.y + r.h / 2};
    m.e().input().pointerDown(mid);
    // A frame runs after the press and after the move, so that the slider sees them as separate
    // steps of one drag.
    m.e().runFrames(1);
    // Goes 50 past the slider's left edge; the value has to stop at 0, which puts the striker at
    // -1.15.
    m.e().input().pointerMove({r.x - 50, mid.y});
    m.e().runFrames(1);
    m.e().input().pointerUp({r.x - 50, mid.y});
    m.e().runFrames(2);
    EXPECT_FLOAT_EQ(s.value(), 0);
    EXPECT_NEAR(m.striker().transform().position().x, -1.15f, 1e-5);
    EXPECT_FALSE(m.input().preparingHit) << "a press on the slider is not an aim";
}

// --- Aim and shot through the pointer ------------------------------------------------------------------

TEST(Aim, PowerIs29TimesTheDragUpTo29) {
    // Power is 29 * drag with a ceiling of 29: a drag of 0.25 gives 7.25 and 0.9 gives 26.1, while
    // 1.0 and 1.6 both give 29.
    struct Row {
        float drag, power;
    } rows[] = {{0.25f, 7.25f}, {0.5f, 14.5f}, {0.9f, 26.1f}, {1.0f, 29}, {1.6f, 29}};
    for (const auto& r : rows) {
        Match m = Match::open(scenes::buildMatchLocal, 0);
        m.pull(WhiteSpot, WhiteSpot - fb::Vec2{0, r.drag});
        ASSERT_TRUE(m.input().preparingHit);
        EXPECT_NEAR(m.input().hitPower, r.power, 0.02f) << "drag " << r.drag;
        EXPECT_NEAR(m.input().hitDirection.x, 0, 1e-4);
        // The direction keeps the full length of the drag even where the power is capped: a drag
        // of 1.6 still gives y 1.6.
        EXPECT_NEAR(m.input().hitDirection.y, r.drag, 1e-3) << "press point minus pointer";
    }
}

TEST(Aim, AReleaseShootsWithTheImpulseOfThePowerAndHaltsTheTimer) {
    // The impulse is the power times 0.425. A drag of 0.5 gives 14.5 * 0.425 = 6.1625, and 1.2
    // reaches the cap, 29 * 0.425 = 12.325.
    struct Row {
        float drag, impulse;
    } rows[] = {{0.5f, 14.5f * 0.425f}, {1.2f, 12.325f}};
    for (const auto& r : rows) {
        Match m = Match::open(scenes::buildMatchLocal, 0);
        m.e().runSeconds(1.2);
        fb::Rigidbody2D& rb = *m.strikerDisc().rig;
        // (0.6, -0.8) has length 1, so the drag is exactly the row's distance. The shot leaves the
        // opposite way, along (-0.6, 0.8).
        m.pull(WhiteSpot, WhiteSpot + fb::Vec2{0.6f, -0.8f} * r.drag);
        m.e().input().pointerUp(m.screenOf(WhiteSpot + fb::Vec2{0.6f, -0.8f} * r.drag));
        m.e().runFrames(1);
        EXPECT_FALSE(m.strikerDisc().canHit);
        EXPECT_FALSE(m.input().preparingHit);
        EXPECT_TRUE(m.pc().ColliderEnabled);
        EXPECT_TRUE(m.timer().IsStop);
        EXPECT_TRUE(m.striker().getComponent<fb::CircleCollider2D>()->enabled());
        EXPECT_FALSE(aimShaft(m).activeSelf()) << "the aim visuals are hidden";
        EXPECT_FLOAT_EQ(m.input().hitPower, 0);
        // The striker was at rest, so speed times mass gives back the impulse it received,
        // whatever its mass is.
        fb::Vec2 v = rb.velocity();
        // The impulse went in at the release; a physics step may have damped it a little since.
        EXPECT_NEAR(v.length() * rb.mass(), r.impulse, r.impulse * 0.05f) << "drag " << r.drag;
        EXPECT_NEAR(v.x / v.length(), -0.6f, 0.01f);
        EXPECT_NEAR(v.y / v.length(), 0.8f, 0.01f);
    }
}

TEST(Aim, APressShowsTheVisualsAndTakesPlacementAwayAndTheHighlightOff) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    EXPECT_TRUE(m.input().PlyerTurnEffect->activeSelf());
    m.pull(WhiteSpot, WhiteSpot + fb::Vec2{0, -0.4f});
    EXPECT_TRUE(m.input().preparingHit);
    EXPECT_FALSE(m.pc().WhiteBreakPoint->IsBreakPoint);
    EXPECT_FALSE(m.pc().BlackBreakPoint->IsBreakPointBlack);
    EXPECT_FALSE(m.input().PlyerTurnEffect->activeSelf());
    EXPECT_TRUE(m.input().PlyerBallCirleEffects->activeSelf());
    EXPECT_TRUE(aimShaft(m).activeSelf());
    EXPECT_TRUE(m.input().Arrow_Head_LineRendere->gameObject().activeSelf());
    EXPECT_TRUE(m.input().DottedLineRendere->gameObject().activeSelf());
    EXPECT_TRUE(m.striker().findChild("Line")->activeSelf());
    // The striker's Direction looks at the point (striker - pointer).
    fb::Vec3 f = m.strikerDisc().Direction->transform().forward();
    fb::Vec3 want = (m.input().dri - m.striker().transform().position()).normalized();
    // Both vectors have length 1, so a dot product of 1 means that they point the same way.
    EXPECT_NEAR(fb::Vec3::dot(f, want), 1, 1e-4);
}

TEST(Aim, ReleasingWithin016OfTheStrikerCancelsAndGivesTheSliderBack) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    m.e().runSeconds(1.5);
    // Pulls out to about 0.54 first, so a real aim is under way, then returns to about 0.11 from
    // the striker, inside the cancel distance.
    m.pull(WhiteSpot, WhiteSpot + fb::Vec2{0.2f, -0.5f});
    m.pull(WhiteSpot + fb::Vec2{0.2f, -0.5f}, WhiteSpot + fb::Vec2{0.05f, -0.1f});
    // Taken before the release, so a lower value afterwards shows that cancelling neither stopped
    // nor refilled the turn's time.
    float left = m.timer().TurnTime;
    m.up(WhiteSpot + fb::Vec2{0.05f, -0.1f});
    EXPECT_FALSE(m.input().preparingHit);
    EXPECT_TRUE(m.strikerDisc().canHit) << "nothing was shot";
    EXPECT_FALSE(aimShaft(m).activeSelf());
    EXPECT_FALSE(m.input().PlyerBallCirleEffects->activeSelf());
    EXPECT_TRUE(m.pc().WhiteBreakPoint->IsBreakPoint);
    EXPECT_FALSE(m.timer().IsStop);
    m.e().runSeconds(0.5);
    EXPECT_LT(m.timer().TurnTime, left) << "the timer keeps running";
    whiteSlider(m).setValue(0);
    m.e().runFrames(1);
    EXPECT_NEAR(m.striker().transform().position().x, -1.15f, 1e-5) << "the slider works again";
}

TEST(Aim, TheCancelDistanceIsMeasuredFromTheStrikerToTheBackLinesEnd) {
    struct Row {
        // The rows 0.15 and 0.17 sit on either side of the 0.16 limit, so a small shift of the
        // limit fails one of them.
        float endDistance;
        bool shot;
    } rows[] = {{0.1f, false}, {0.15f, false}, {0.17f, true}, {0.3f, true}, {1.4f, true}};
    for (const auto& r : rows) {
        Match m = Match::open(scenes::buildMatchLocal, 0);
        fb::Vec2 end = WhiteSpot + fb::Vec2{0, -r.endDistance};
        // Out to a full pull first, then back to the release point.
        m.pull(WhiteSpot, WhiteSpot + fb::Vec2{0, -0.9f});
        m.pull(WhiteSpot + fb::Vec2{0, -0.9f}, end);
        // The distance is taken from the drawing of the frame before: the finger rests a frame first.
        m.e().runFrames(2);
        m.up(end);
        EXPECT_EQ(!m.strikerDisc().canHit, r.shot) << "released " << r.endDistance << " from the striker";
        // The back line is never drawn longer than 0.8, so a release at 1.4 is measured as 0.8.
        // That is still far beyond the cancel distance.
        EXPECT_NEAR(m.input().MinDistancetoCancelHit, std::min(r.endDistance, 0.8f), 0.01f);
    }
}

TEST(Aim, ATapOnTheStrikerWithoutADragCancels) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    // 0.14 is inside the press area's 0.15 but also below the cancel distance of 0.16, so letting
    // go at the same point has to cancel.
    fb::Vec2 edge = WhiteSpot + fb::Vec2{0.14f, 0};
    m.down(edge);
    EXPECT_TRUE(m.input().preparingHit) << "the press area reaches past the striker's rim";
    m.up(edge);
    EXPECT_TRUE(m.strikerDisc().canHit);
    EXPECT_TRUE(m.pc().WhiteTurn);
    EXPECT_TRUE(m.pc().WhiteBreakPoint->IsBreakPoint);
}

TEST(Aim, APressOffTheStrikerOrOnTheUiStartsNothing) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    // 0.3 to the side is twice the press area's radius, so the drag never begins on the striker.
    m.drag(WhiteSpot + fb::Vec2{0.3f, 0}, WhiteSpot + fb::Vec2{0.3f, -0.8f});
    EXPECT_FALSE(m.input().preparingHit);
    EXPECT_TRUE(m.strikerDisc().canHit);
    m.drag({0, 0}, {0, -0.5f});
    EXPECT_TRUE(m.strikerDisc().canHit) << "a press on the pack is not on the striker";
    m.up({0, 0});
    EXPECT_TRUE(m.strikerDisc().canHit) << "a release with no aim in progress does nothing";
}

TEST(Aim, APressIsNotTakenWhileTheStrikerGlidesToItsBaseLine) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    // Fired by a direct call, so the pointer has not been used before the press that is being
    // tested.
    m.input().ShootStriker(1, 0, 3);
    ASSERT_TRUE(m.runUntil([&] { return m.pc().isResettingStriker; }, 10));
    // Press where the glide puts the striker on the next frame, then come straight back and let go: a
    // cancel here would switch placement on and hold the striker short of black's base line.
    blackSlider(m).setValue(0.9f);
    // Each frame the glide covers 0.3 of the distance left, so this foretells its next position. A
    // press where the striker is now could miss it once the frame has moved it.
    fb::Vec2 next = fb::Vec2::lerp(m.strikerAt(), m.pc().PlayerBallStrikePosition.xy(), 0.3f);
    m.down(next);
    ASSERT_TRUE(m.pc().isResettingStriker) << "the glide was still running at the press";
    EXPECT_FALSE(m.input().preparingHit);
    m.up(next);
    ASSERT_TRUE(m.settleGlide());
    // The slider at 0.9 stands for x 0.92. Finding x 0 shows that placement did not take hold of
    // the striker before the glide was over.
    EXPECT_TRUE(fb::Vec3::approxEqual(m.striker().transform().position(), {0, kit::layout::BaseLineY, 0}))
        << "the glide reached black's base line";
    EXPECT_TRUE(m.pc().BlackBreakPoint->IsBreakPointBlack);
}

TEST(Aim, AFullTurnOnOneDeviceHandsOverAndBlackAimsWithItsOwnSlider) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    m.drag(WhiteSpot, WhiteSpot + fb::Vec2{-0.3f, 0});
    ASSERT_FALSE(m.strikerDisc().canHit);
    ASSERT_TRUE(m.runUntil([&] { return m.pc().BlackTurn && !m.pc().isResettingStriker; }, 12));
    EXPECT_EQ(m.popup(), "Player2's Turn");
    blackSlider(m).setValue(0.8f);
    m.e().runFrames(2);
    fb::Vec2 at = m.strikerAt();
    // From the slider's 0.8: -1.15 + 2.3 * 0.8 = 0.69.
    EXPECT_NEAR(at.x, 0.69f, 1e-4);
    // Black pulls up, away from the board, because the shot goes against the drag.
    m.pull(at, at + fb::Vec2{0, 0.5f});
    EXPECT_TRUE(m.input().preparingHit) << "the second player uses the same hand";
    EXPECT_FALSE(m.pc().BlackBreakPoint->IsBreakPointBlack);
    m.up(at + fb::Vec2{0, 0.5f});
    EXPECT_FALSE(m.strikerDisc().canHit);
    EXPECT_LT(m.strikerDisc().rig->velocity().y, 0) << "black shoots down the board";
}

TEST(Aim, AgainstTheComputerTheHandIsIdleOnBlacksTurn) {
    Match m = Match::open(scenes::buildMatchAI, 1);
    // The press is on the striker's own spot, so a refusal comes from whose turn it is and not
    // from a miss.
    m.drag(BlackSpot, BlackSpot + fb::Vec2{0, 0.5f});
    EXPECT_FALSE(m.input().preparingHit);
}

TEST(Aim, ARealDragPotsADiscSetInFrontOfAPocket) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    // Striker at the left end of the base line, aiming at the bottom-left pocket with a disc on the way.
    whiteSlider(m).setValue(0);
    m.e().runFrames(2);
    fb::Vec2 s = m.strikerAt();
    fb::Vec2 pocket{-kit::layout::PocketCentre, -kit::layout::PocketCentre};
    // The unit vector from striker to pocket serves twice: the disc is set 0.32 along it, and the
    // drag goes 0.35 against it, so striker, disc and pocket lie on one line. The power is 29 *
    // 0.35 = 10.15.
    fb::Vec2 u = (pocket - s).normalized();
    m.obj("Discs/White1").transform().setPosition(fb::Vec3{s + u * 0.32f});
    m.e().runFrames(1);
    m.drag(s, s - u * 0.35f);
    ASSERT_FALSE(m.strikerDisc().canHit);
    EXPECT_TRUE(m.runUntil([&] { return !m.obj("Discs/White1").activeSelf(); }, 4))
        << "the disc did not drop";
    // Accepts two outcomes: the disc is counted with no foul, or a foul is set and the count
    // stands at 0. Both add up to 1.
    EXPECT_EQ(m.pc().NoOfWhiteDiscPocked + (m.pc().IsFaul ? 1 : 0), 1);
}

// --- Overlap guard ----------------------------------------------------------------------------------------

TEST(OverlapGuard, ADiscUnderThePlacedStrikerBlocksTheAimUntilItIsSlidClear) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    // Only 0.05 from the striker's centre, so the two surely overlap. The frames after it let
    // physics report the contact before the guard is read.
    m.obj("Discs/Black1").transform().setPosition({0.05f, -kit::layout::BaseLineY, 0});
    m.e().runFrames(3);
    EXPECT_TRUE(m.input().cannotHit);
    EXPECT_TRUE(m.input().PlayerRedLineEffect->activeSelf());
    EXPECT_FALSE(m.input().PlyerTurnEffect->activeSelf());
    m.drag(WhiteSpot, WhiteSpot + fb::Vec2{0, -0.6f});
    EXPECT_FALSE(m.input().preparingHit);
    EXPECT_TRUE(m.strikerDisc().canHit) << "no press is taken while the striker stands on a disc";
    // Moves the striker to x -0.69, which is 0.74 away from the disc, so the contact ends and the
    // guard has to clear by itself.
    whiteSlider(m).setValue(0.2f);
    m.e().runFrames(3);
    EXPECT_FALSE(m.input().cannotHit);
    EXPECT_FALSE(m.input().PlayerRedLineEffect->activeSelf());
    EXPECT_TRUE(m.input().PlyerTurnEffect->activeSelf());
    fb::Vec2 at = m.strikerAt();
    m.pull(at, at + fb::Vec2{0, -0.5f});
    EXPECT_TRUE(m.input().preparingHit);
}

TEST(OverlapGuard, AgainstTheComputerItAlsoBlocksTheComputer) {
    Match m = Match::open(scenes::buildMatchAI, 0);
    // The queen blocks like any other disc. In this scene the guard is kept in two places, the
    // player's input and the computer's aim, and both have to be set and cleared together.
    m.obj("Discs/Queen").transform().setPosition({0, -kit::layout::BaseLineY, 0});
    m.e().runFrames(3);
    EXPECT_TRUE(m.input().cannotHit);
    EXPECT_TRUE(carrom::ComputerAim::instance->cannotHit);
    whiteSlider(m).setValue(0.9f);
    m.e().runFrames(3);
    EXPECT_FALSE(m.input().cannotHit);
    EXPECT_FALSE(carrom::ComputerAim::instance->cannotHit);
}

TEST(OverlapGuard, ItIgnoresContactsOnceThePlayerHasShot) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    // Set by hand to stand for the state after a release, which is when the game turns it on. The
    // overlap that follows would otherwise raise the guard.
    m.pc().ColliderEnabled = true;
    m.obj("Discs/White2").transform().setPosition({0.05f, -kit::layout::BaseLineY, 0});
    m.e().runFrames(3);
    EXPECT_FALSE(m.input().cannotHit);
}

TEST(OverlapGuard, TheTutorialVariantActsOnlyWhileWhitePlacementIsOn) {
    Match m = Match::open(scenes::buildFirstPlay, 0);
    // With white placement off, the overlap made next has to be ignored.
    m.pc().WhiteBreakPoint->IsBreakPoint = false;
    m.obj("Discs/White2").transform().setPosition({0.05f, -kit::layout::BaseLineY, 0});
    m.e().runFrames(3);
    EXPECT_FALSE(m.input().cannotHit);
    // Takes the first disc clear, so that the contact seen after placement is back on is a new
    // one, made by White3.
    m.obj("Discs/White2").transform().setPosition({1.5f, 1.5f, 0});
    m.e().runFrames(3);
    m.pc().WhiteBreakPoint->IsBreakPoint = true;
    m.obj("Discs/White3").transform().setPosition({0.05f, -kit::layout::BaseLineY, 0});
    m.e().runFrames(3);
    EXPECT_TRUE(m.input().cannotHit);
}

TEST(OverlapGuard, ThePressAreaAndTheGuardNeverFallIntoAPocket) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    // Without this the slider would pull the striker back to the base line before the pocket could
    // be tested.
    m.pc().WhiteBreakPoint->IsBreakPoint = false;
    // Park the striker where its press area (0.15) overlaps a pocket but the striker itself does not.
    m.striker().transform().setPosition({kit::layout::PocketCentre - 0.22f, -kit::layout::PocketCentre, 0});
    m.e().runFrames(3);
    EXPECT_TRUE(m.striker().activeSelf());
    EXPECT_TRUE(m.striker().findChild("PressArea")->activeSelf());
    EXPECT_FALSE(m.pc().IsFaul);
}

// --- Time-out mid-aim
// ---------------------------------------------------------------------------------------

TEST(Aim, ATimeOutMidAimPassesTheTurnAndTheReleaseFiresNothing) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    // The sum comes to TotalTurnTime seconds. The turn is still running then, since an aim can be
    // started, but it ends within the two seconds allowed below.
    m.e().runSeconds(1 + m.timer().TotalTurnTime - 1);
    m.pull(WhiteSpot, WhiteSpot + fb::Vec2{0, -0.7f});
    ASSERT_TRUE(m.input().preparingHit);
    ASSERT_TRUE(m.runUntil([&] { return m.pc().BlackTurn; }, 2));
    EXPECT_FALSE(m.input().preparingHit);
    // The flag outlives the time-out because the finger is still down. The release that follows
    // clears it instead of shooting, so the old aim cannot fire in the next player's turn.
    EXPECT_TRUE(m.input().IstimeFinish);
    EXPECT_FALSE(aimShaft(m).activeSelf()) << "the visuals vanish";
    m.up(WhiteSpot + fb::Vec2{0, -0.7f});
    EXPECT_FALSE(m.input().IstimeFinish);
    EXPECT_TRUE(m.strikerDisc().canHit) << "the release fired nothing";
    // Stays away from the striker, to show that nothing of the timed-out aim is left for a later
    // release to fire.
    m.drag({1, 0}, {1, -0.5f});
    EXPECT_TRUE(m.strikerDisc().canHit) << "a later press elsewhere fires nothing either";
    ASSERT_TRUE(m.settleGlide());
    EXPECT_TRUE(m.pc().BlackBreakPoint->IsBreakPointBlack);
}

// --- Drawing ----------------------------------------------------------------------------------------------

struct Lines {
    fb::Engine* e;
    fb::LineRenderer *back, *shaft, *head, *dotted;
    fb::GameObject* circle;
    // Filled by position, and the four lines share one type, so swapping two of them would still
    // compile and only show up as wrong segments.
    kit::AimLines view() const { return {back, shaft, head, dotted, circle}; }
};

// The pointers refer to objects created in the engine, so the result must not be used after the
// engine is gone.
Lines makeLines(fb::Engine& e) {
    auto line = [&](const char* n) { return &e.create(n).addComponent<fb::LineRenderer>(); };
    return {&e, line("Back"), line("Shaft"), line("Head"), line("Dotted"), &e.create("Circle")};
}

// Checks one straight line of two points and even width, whose first point lies at z -1 and second
// at z 0. The ASSERT leaves only this helper when the count is wrong, which avoids reading absent
// points; the calling test goes on.
void expectSegment(const fb::LineRenderer& l, fb::Vec2 a, fb::Vec2 b, float width, const char* what) {
    ASSERT_EQ(l.positionCount(), 2) << what;
    fb::Vec3 p0 = l.getPosition(0), p1 = l.getPosition(1);
    EXPECT_NEAR(p0.x, a.x, 1e-5) << what;
    EXPECT_NEAR(p0.y, a.y, 1e-5) << what;
    EXPECT_FLOAT_EQ(p0.z, -1) << what;
    EXPECT_NEAR(p1.x, b.x, 1e-5) << what;
    EXPECT_NEAR(p1.y, b.y, 1e-5) << what;
    EXPECT_FLOAT_EQ(p1.z, 0) << what;
    EXPECT_FLOAT_EQ(l.startWidth, width) << what;
    EXPECT_FLOAT_EQ(l.endWidth, width) << what;
}

TEST(AimDrawing, TheLinesGrowWithTheReachUpTo08) {
    auto e = fbtest::openScene([](fb::Engine&) {});
    Lines l = makeLines(*e);
    fb::Vec2 s{0.2f, -1.26f};
    // (3, 4) has length 5, so the unit vector is (0.6, 0.8).
    fb::Vec2 u = kit::aimUnit({3, 4});
    EXPECT_NEAR(u.x, 0.6f, 1e-6);
    EXPECT_NEAR(u.y, 0.8f, 1e-6);
    // With a reach of 0.5, the shaft starts at the last argument, 0.17, while the back line starts
    // at its own 0.15. The head adds 0.25 and ends at 0.75, and the dotted line adds the reach
    // again and ends at 1.25.
    kit::AimEnds ends = kit::drawAim(l.view(), s, u, 0.5f, 0.17f);
    expectSegment(*l.back, s - u * 0.15f, s - u * 0.5f, 0.1f, "back line");
    expectSegment(*l.shaft, s + u * 0.17f, s + u * 0.5f, 0.1f, "shaft");
    expectSegment(*l.head, s + u * 0.5f, s + u * 0.75f, 0.2f, "head");
    expectSegment(*l.dotted, s + u * 0.75f, s + u * 1.25f, 0.06f, "dotted");
    // The circle grows with the head's end: 0.3 * (0.5 + 0.25) = 0.225. Its z scale stays 1.
    EXPECT_NEAR(l.circle->transform().localScale().x, 0.225f, 1e-6);
    EXPECT_FLOAT_EQ(l.circle->transform().localScale().z, 1);
    EXPECT_NEAR(ends.forward.x, (s + u * 0.5f).x, 1e-6);
    EXPECT_NEAR(ends.backward.y, (s - u * 0.5f).y, 1e-6);
}

TEST(AimDrawing, BeyondAReachOf08TheDrawingIsClamped) {
    auto e = fbtest::openScene([](fb::Engine&) {});
    Lines l = makeLines(*e);
    fb::Vec2 s{0, 1.26f};
    fb::Vec2 u{0, -1};
    // A reach of 2.5 is drawn as 0.8: the head ends at 1.05, the dotted line at 1.05 + 0.8 = 1.85,
    // and the circle's scale is 0.3 * 1.05 = 0.315.
    kit::drawAim(l.view(), s, u, 2.5f, 0.15f);
    expectSegment(*l.back, s - u * 0.15f, s - u * 0.8f, 0.1f, "back line");
    expectSegment(*l.shaft, s + u * 0.15f, s + u * 0.8f, 0.1f, "shaft");
    expectSegment(*l.head, s + u * 0.8f, s + u * 1.05f, 0.2f, "head");
    expectSegment(*l.dotted, s + u * 1.05f, s + u * 1.85f, 0.06f, "dotted");
    EXPECT_NEAR(l.circle->transform().localScale().x, 0.315f, 1e-6);
    EXPECT_NEAR(l.circle->transform().localScale().y, 0.315f, 1e-6);
}

TEST(AimDrawing, AZeroDirectionPointsAlongX) {
    // A zero vector has no direction to normalise, so a fixed one is returned and the drawing gets
    // usable points even before the pointer has moved.
    fb::Vec2 u = kit::aimUnit({0, 0});
    EXPECT_FLOAT_EQ(u.x, 1);
    EXPECT_FLOAT_EQ(u.y, 0);
}

TEST(AimDrawing, ThePlayersAimDrawsFromThePointerWhileThePowerFollowsTheDrag) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    // Press off-centre on the press area: drawing follows the pointer's distance to the striker.
    fb::Vec2 press = WhiteSpot + fb::Vec2{0.1f, 0};
    m.pull(press, press + fb::Vec2{0, -0.3f});
    // The two measures differ on purpose: the drag is 0.3 and gives a power of 8.7, while the
    // pointer is about 0.316 from the striker's centre and that sets the length of the lines.
    float reach = fb::Vec2::distance(press + fb::Vec2{0, -0.3f}, WhiteSpot);
    EXPECT_NEAR(m.input().hitPower, 29 * 0.3f, 0.02f);
    fb::Vec2 u = kit::aimUnit(m.input().hitDirection);
    EXPECT_NEAR(m.input().LineForward.x, (WhiteSpot + u * reach).x, 1e-3);
    EXPECT_NEAR(m.input().LineForward.y, (WhiteSpot + u * reach).y, 1e-3);
    EXPECT_NEAR(m.input().PlyerBallCirleEffects->transform().localScale().x, 0.3f * (reach + 0.25f), 1e-3);
}

// --- Dotted guide animation
// ---------------------------------------------------------------------------------

TEST(DottedGuide, PlaysTheSheetRowByRowFromTheTopAt30FramesASecond) {
    auto e = fbtest::openScene([](fb::Engine& en) {
        auto& o = en.create("Dotted");
        o.addComponent<fb::LineRenderer>();
        o.addComponent<carrom::AnimLineRenderer>();
    });
    auto& anim = *e->findPath("Dotted")->getComponent<carrom::AnimLineRenderer>();
    EXPECT_EQ(anim.uvAnimationTileX, 4);
    EXPECT_EQ(anim.uvAnimationTileY, 16);
    EXPECT_FLOAT_EQ(anim.framesPerSecond, 30);
    struct Row {
        double t;
        // The frame is the whole part of t * 30, wrapped at 4 * 16 = 64, so 64.5 / 30 starts again
        // at 0. The times lie just beside a frame's edge, so rounding cannot decide the result.
        int frame;
    } rows[] = {{0, 0}, {0.99 / 30, 0}, {1.01 / 30, 1}, {5.01 / 30, 5}, {63.5 / 30, 63}, {64.5 / 30, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(anim.frameAt(r.t), r.frame) << r.t;
    // A time before the start is held at the first frame and does not give a negative index.
    EXPECT_EQ(anim.frameAt(-1), 0);
    e->runFrames(1);
    fb::Material& mat = e->findPath("Dotted")->getComponent<fb::LineRenderer>()->material();
    // The texture is scaled to one tile of the sheet, a quarter of its width and a sixteenth of
    // its height; the offset then chooses the tile.
    EXPECT_FLOAT_EQ(mat.textureScale("_MainTex").x, 0.25f);
    EXPECT_FLOAT_EQ(mat.textureScale("_MainTex").y, 1.0f / 16);
    // Frame i sits at column i mod 4 of row i div 4, counted from the top.
    for (int frame : {0, 1, 5, 63}) {
        // Frame 5 is column 1 of row 1: x is 0.25 and y is 1 - 1/16 - 1/16 = 0.875. The last
        // frame, 63, ends at x 0.75 and y 0.
        float x = static_cast<float>(frame % 4) / 4;
        float y = 1 - 1.0f / 16 - static_cast<float>(frame / 4) / 16;
        // Steps until the animation reaches the wanted frame, then reads the offset that the
        // engine's own update has set. The frames are listed in rising order, so one pass through
        // the sheet can serve them all.
        while (anim.frameAt(e->time().timeSinceLevelLoad()) != frame)
            e->runFrames(1);
        EXPECT_NEAR(mat.textureOffset("_MainTex").x, x, 1e-6) << frame;
        EXPECT_NEAR(mat.textureOffset("_MainTex").y, y, 1e-6) << frame;
    }
}

TEST(DottedGuide, BadTileCountsAreLoggedAndTakenAsOne) {
    auto e = fbtest::openScene([](fb::Engine& en) {
        auto& o = en.create("Dotted");
        o.addComponent<fb::LineRenderer>();
        // Set while the scene is being built, so the bad count is already there when the component
        // starts and is expected to be 1 once the scene is open.
        o.addComponent<carrom::AnimLineRenderer>().uvAnimationTileX = 0;
    });
    auto& anim = *e->findPath("Dotted")->getComponent<carrom::AnimLineRenderer>();
    EXPECT_EQ(anim.uvAnimationTileX, 1);
    e->runFrames(3);
    bool logged = false;
    for (const auto& l : fb::Log::lines())
        logged |= l.find("a tile count below 1 is taken as 1") != std::string::npos;
    EXPECT_TRUE(logged);
}

} // namespace
