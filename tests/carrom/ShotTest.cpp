/*
 * Plays whole shots through the headless engine and checks when a shot ends, what it did to the
 * pieces and who plays next. Apart from the impulse check, cases fire through ShootStriker and
 * then run frames until the striker's glide begins, which marks the turn change. playOut does this
 * while noting two times, and the gap between them shows whether the turn waited for the right
 * thing. The straight-pot cases first switch off the other pieces and place one disc and the
 * striker by hand, so that just those two decide the outcome.
 */
#include "CarromFixture.h"

#include "engine/audio/SoundBank.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "kit/BoardLayout.h"

#include <cmath>

using carromtest::Match;
namespace layout = kit::layout;

namespace {

/// Keeps its body creeping at a fixed velocity until `until` (scaled seconds since the scene opened).
class Creeper : public fb::Component {
    FB_COMPONENT(Creeper)
public:
    fb::Vec2 velocity;
    // With the default of 0 the component sets no velocity; a test has to give it a later time
    // first.
    double until = 0;
    void fixedUpdate() override {
        // Writing the velocity again on each physics step cancels whatever drag or contacts took
        // away. Past the deadline nothing is written, so the body slows down by itself.
        if (time().timeSinceLevelLoad() < until)
            gameObject().getComponent<fb::Rigidbody2D>()->setVelocity(velocity);
    }
};

// Times read from m.now(). A value of -1 means the event was not seen before the limit, so callers
// assert that `changed` is above 0 before they use a difference.
struct Moment {
    double stopped = -1; ///< the striker was found at rest with everything still
    double changed = -1; ///< ChangeTurn ran (the glide began)
};

/// Runs until the board manager starts the striker glide, noting when the striker's settle check let go.
Moment playOut(const Match& m, double limit) {
    Moment t;
    m.runUntil(
        [&] {
            // The shot clears canHit, so the first frame with it set again is the end of the
            // settle check; the `< 0` test keeps that first time. This is looked at before the
            // turn change, so that both times are recorded even if the two fall in one frame.
            if (t.stopped < 0 && m.strikerDisc().canHit) t.stopped = m.now();
            if (m.pc().isResettingStriker) {
                t.changed = m.now();
                return true;
            }
            return false;
        },
        limit);
    // Running into the limit is not reported separately: `changed` is simply still -1.
    return t;
}

// Counts contact sounds by the source that played them: the striker itself or anything under
// "Discs/", where rfind at position 0 is a prefix test. The click of the shot comes from the
// shared collision source and so is not counted.
int piecePlays(const Match& m) {
    int n = 0;
    for (const auto& p : m.e().findSystem<fb::AudioSystem>()->played())
        n += p.source == "Striker" || p.source.rfind("Discs/", 0) == 0 ? 1 : 0;
    return n;
}

TEST(Shot, TheImpulseIsPowerTimesTheMultiplierTimesPoint017) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    fb::Rigidbody2D& rb = *m.strikerDisc().rig;
    m.strikerDisc().HitBall(0.6f, 0.8f, 29);
    fb::Vec2 v = rb.velocity();
    // The striker starts at rest, so speed times mass gives back the impulse: 29 * 25 * 0.017 =
    // 12.325. No frame runs between the hit and the reading, so drag has taken nothing yet, and
    // (0.6, 0.8) has length 1, so the direction adds no scale.
    EXPECT_NEAR(v.length() * rb.mass(), 12.325f, 1e-3);
    EXPECT_NEAR(v.x / v.length(), 0.6f, 1e-5);
    EXPECT_EQ(m.plays(fb::SoundBank::DiscClick), 1) << "the shot plays the shared collision source";
}

TEST(Shot, AShotThatTouchesNothingEndsATenthOfASecondAfterTheStrikerStops) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    // Uses up some of the turn's time, so that the later comparison with timeLeft can tell a
    // refilled clock from one that was merely stopped.
    m.e().runSeconds(1.2);
    m.input().ShootStriker(1, 0, 2);
    EXPECT_FALSE(m.strikerDisc().canHit);
    EXPECT_TRUE(m.pc().ColliderEnabled);
    EXPECT_TRUE(m.timer().IsStop);
    float timeLeft = m.timer().TurnTime;
    Moment t = playOut(m, 10);
    ASSERT_GT(t.stopped, 0);
    ASSERT_GT(t.changed, 0);
    // The wait is a tenth of a second, but both events are seen at frame ends, so the upper bound
    // allows one frame more. The 1e-6 covers rounding.
    EXPECT_GE(t.changed - t.stopped, 0.1 - 1e-6);
    EXPECT_LE(t.changed - t.stopped, 0.1 + fb::Engine::HeadlessFrame + 1e-6);
    EXPECT_EQ(piecePlays(m), 0) << "no contact on the way";
    // The striker's centre would be at PlayHalf - StrikerRadius when touching the right cushion,
    // so staying below it shows that the shot met no wall either.
    EXPECT_LT(m.striker().transform().position().x, kit::layout::PlayHalf - kit::layout::StrikerRadius);
    EXPECT_TRUE(m.pc().BlackTurn);
    EXPECT_EQ(m.popup(), "Player2's Turn");
    EXPECT_FALSE(m.timer().IsStop);
    EXPECT_GT(m.timer().TurnTime, timeLeft) << "the next turn's time runs from full";
    EXPECT_TRUE(m.input().PlyerTurnEffect->activeSelf());
}

TEST(Shot, ADiscCreepingHoldsTheTurnOpenUntilItStops) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    fb::GameObject& disc = m.obj("Discs/Black4");
    auto& creeper = disc.addComponent<Creeper>();
    // Pointing away from the centre leads the disc out of the pack. At 0.07 units a second for 4
    // seconds it covers about 0.28 units.
    fb::Vec2 out = disc.transform().position().xy().normalized();
    creeper.velocity = out * 0.07f;
    creeper.until = 4;
    m.input().ShootStriker(1, 0, 2);
    Moment t = playOut(m, 12);
    ASSERT_GT(t.changed, 0);
    EXPECT_GT(t.changed, 4.0) << "the turn changed while a disc still moved";
    // Leaves 1.5 seconds after the creeping ends for the disc to slow down and for the closing
    // wait.
    EXPECT_LT(t.changed, 5.5);
    EXPECT_EQ(m.body("Discs/Black4").speed(), 0);
    EXPECT_LE(t.changed - t.stopped, 0.1 + fb::Engine::HeadlessFrame + 1e-6);
}

TEST(Shot, ADiscPottedAtSpeedDoesNotHoldTheTurnOpen) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    fb::GameObject& disc = m.obj("Discs/Black4");
    fb::Vec2 from = disc.transform().position().xy();
    fb::Vec2 pocket{-kit::layout::PocketCentre, kit::layout::PocketCentre};
    // The disc is launched directly and the striker merely nudged sideways, so the pot does not
    // depend on a hit.
    m.body("Discs/Black4").setVelocity((pocket - from).normalized() * 6);
    m.input().ShootStriker(1, 0, 2);
    Moment t = playOut(m, 10);
    EXPECT_FALSE(disc.activeSelf()) << "the disc was not pocketed";
    EXPECT_EQ(m.pc().NoOfBlackDiscPocked, 1);
    // If the potted disc's last speed still counted as movement, the board would not be seen at
    // rest, playOut would run into its limit and `changed` would be -1.
    ASSERT_GT(t.changed, 0);
    EXPECT_LE(t.changed - t.stopped, 0.1 + fb::Engine::HeadlessFrame + 1e-6);
    EXPECT_TRUE(m.pc().BlackTurn) << "an opponent's disc earns no extra shot";
}

TEST(Shot, AStrikerPottedEndsTheShotAboutASecondLaterWithTheFoulApplied) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    // Gives the foul something to hand back: the white count goes from 1 here to 0 once the
    // striker falls.
    m.pot("Discs/White2");
    ASSERT_EQ(m.pc().NoOfWhiteDiscPocked, 1);
    fb::Vec2 from = m.striker().transform().position().xy();
    fb::Vec2 pocket{kit::layout::PocketCentre, -kit::layout::PocketCentre};
    fb::Vec2 d = (pocket - from).normalized();
    m.input().ShootStriker(d.x, d.y, 10);
    double potted = -1;
    // Stops on the first frame with the striker off the board, which fixes the time of the pot to
    // within a frame.
    ASSERT_TRUE(m.runUntil([&] { return !m.striker().activeSelf(); }, 3));
    potted = m.now();
    EXPECT_TRUE(m.pc().IsFaul);
    EXPECT_EQ(m.pc().NoOfWhiteDiscPocked, 0);
    EXPECT_TRUE(m.obj("Discs/White2").activeSelf()) << "the foul puts a white disc back";
    Moment t = playOut(m, 5);
    ASSERT_GT(t.changed, 0);
    // The pocket keeps the striker for a second before the shot can settle; the tenth of a second
    // that follows and a few frames fit under the 1.3.
    EXPECT_GE(t.changed - potted, 1.0);
    EXPECT_LE(t.changed - potted, 1.3);
    EXPECT_TRUE(m.pc().BlackTurn);
    EXPECT_FALSE(m.pc().IsFaul);
    EXPECT_EQ(m.plays(fb::SoundBank::FoulBuzz), 1);
    ASSERT_TRUE(m.settleGlide());
    // The positive base line is black's, where the striker belongs after white's foul.
    EXPECT_TRUE(fb::Vec3::approxEqual(m.striker().transform().position(), {0, kit::layout::BaseLineY, 0}));
}

TEST(Shot, AFullPowerBreakScattersThePackAndKeepsEverythingOnTheBoard) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    // The positions are copied before the shot, since the transforms themselves will have moved by
    // the time they are compared.
    std::vector<std::pair<fb::GameObject*, fb::Vec3>> start;
    for (auto& b : m.strikerDisc().Allballs)
        start.emplace_back(&b->gameObject(), b->gameObject().transform().position());
    m.input().ShootStriker(0, 1, 29);
    Moment t = playOut(m, 30);
    ASSERT_GT(t.changed, 0) << "the break never came to rest";
    int scattered = 0;
    float spread = 0;
    int onBoard = 0;
    for (auto& [o, p] : start) {
        if (!o->activeSelf()) {
            // A potted piece counts as scattered but is left out of the distance and border
            // checks, which concern pieces still on the board.
            ++scattered;
            continue;
        }
        fb::Vec3 now = o->transform().position();
        scattered += fb::Vec3::distance(now, p) > 0.4f ? 1 : 0;
        spread += now.length();
        ++onBoard;
        EXPECT_LT(std::abs(now.x), kit::layout::PlayHalf) << o->name();
        EXPECT_LT(std::abs(now.y), kit::layout::PlayHalf) << o->name();
    }
    EXPECT_GE(scattered, 10) << "of 13 pieces";
    // Guards the division in case the break pots everything.
    if (onBoard) {
        EXPECT_GT(spread / static_cast<float>(onBoard), 0.6f);
    }
    EXPECT_LT(t.changed, 20) << "a break should settle in a reasonable time";
    EXPECT_GT(piecePlays(m), 5) << "contacts are heard";
}

class StraightPot : public ::testing::TestWithParam<float> {};

TEST_P(StraightPot, ADiscHitStraightAtAPocketFromMidBoardDropsIn) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    for (auto& b : m.strikerDisc().Allballs)
        if (b->gameObject().name() != "White1") b->gameObject().setActive(false);
    // Disc, striker and pocket all lie on the diagonal, so one direction serves both to place the
    // striker behind the disc and to aim. The striker starts with 0.05 between the two rims.
    fb::Vec2 u = fb::Vec2{1, 1}.normalized();
    fb::Vec2 discAt{0.3f, 0.3f};
    m.obj("Discs/White1").transform().setPosition(fb::Vec3{discAt});
    m.striker().transform().setPosition(
        fb::Vec3{discAt - u * (kit::layout::DiscRadius + kit::layout::StrikerRadius + 0.05f)});
    m.striker().getComponent<fb::CircleCollider2D>()->setEnabled(true);
    m.input().ShootStriker(u.x, u.y, GetParam());
    // The striker may follow the disc in (a foul that puts the disc back), so watch for the drop itself.
    bool dropped = m.runUntil([&] { return !m.obj("Discs/White1").activeSelf(); }, 5);
    EXPECT_TRUE(dropped) << "power " << GetParam() << ": the disc ended at "
                         << m.obj("Discs/White1").transform().position().x << ", "
                         << m.obj("Discs/White1").transform().position().y;
    Moment t = playOut(m, 15);
    EXPECT_GT(t.changed, 0);
}

// 29 is the power of the full break above and 14.5 is half of it.
INSTANTIATE_TEST_SUITE_P(Powers, StraightPot, ::testing::Values(8.0f, 14.5f, 22.0f, 29.0f));

} // namespace

namespace {

/// One straight pot towards the top right pocket: the disc `toPocket` from the pocket's centre, off the
/// diagonal by `offAxis` degrees, and the striker `gap` behind the disc on the line through both.
struct PotLayout {
    float toPocket, offAxis, gap;
};

// Three distances, three angles and three gaps give 27 layouts, the number of drops the test below
// expects.
std::vector<PotLayout> straightPotLayouts() {
    std::vector<PotLayout> out;
    for (float d : {0.9f, 1.4f, 1.9f})
        for (float a : {-20.0f, 0.0f, 20.0f})
            for (float g : {0.15f, 0.45f, 0.8f})
                out.push_back({d, a, g});
    return out;
}

// Both can be true for one shot, when the striker follows the disc into the pocket.
struct PotOutcome {
    bool dropped = false;
    bool fouled = false;
};

PotOutcome playStraightPot(const PotLayout& l, float power) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    for (auto& b : m.strikerDisc().Allballs)
        if (b->gameObject().name() != "White1") b->gameObject().setActive(false);
    const fb::Vec2 pocket{layout::PocketCentre, layout::PocketCentre};
    // 225 degrees points from the top right pocket back to the centre of the board. An offAxis of
    // 20 makes it 245 degrees, about (-0.42, -0.91), so a disc 0.9 away lies some 0.38 left of the
    // pocket and 0.82 below it.
    const float a = (225.0f + l.offAxis) * 3.14159265f / 180.0f;
    const fb::Vec2 back{std::cos(a), std::sin(a)}; // from the pocket towards the disc
    const fb::Vec2 discAt = pocket + back * l.toPocket;
    m.obj("Discs/White1").transform().setPosition(fb::Vec3{discAt});
    m.striker().transform().setPosition(
        fb::Vec3{discAt + back * (layout::DiscRadius + layout::StrikerRadius + l.gap)});
    m.striker().getComponent<fb::CircleCollider2D>()->setEnabled(true);
    m.input().ShootStriker(-back.x, -back.y, power);
    PotOutcome o;
    m.runUntil(
        [&] {
            // Both results are latched, because neither piece has to stay off: a foul puts the
            // disc back and the pocket later releases the striker, all before the turn changes.
            o.dropped = o.dropped || !m.obj("Discs/White1").activeSelf();
            o.fouled = o.fouled || !m.striker().activeSelf();
            return m.pc().isResettingStriker;
        },
        20);
    return o;
}

TEST(Shot, AStraightPotAtMediumPowerMostlyLeavesTheStrikerOnTheBoard) {
    // Half power, a drag of half a unit: the disc drops every time, and the striker follows it in on at
    // most a third of the layouts.
    int fouls = 0, drops = 0;
    // Collects a row for each layout, so that a failed count shows which ones missed or fouled.
    std::string table;
    for (const PotLayout& l : straightPotLayouts()) {
        PotOutcome o = playStraightPot(l, 14.5f);
        drops += o.dropped ? 1 : 0;
        fouls += o.fouled ? 1 : 0;
        table += "\n  " + std::to_string(l.toPocket) + " " + std::to_string(l.offAxis) + " " +
                 std::to_string(l.gap) + (o.dropped ? " dropped" : " missed") + (o.fouled ? " FOUL" : "");
    }
    EXPECT_EQ(drops, 27) << table;
    EXPECT_LE(fouls, 9) << table;
}

} // namespace
