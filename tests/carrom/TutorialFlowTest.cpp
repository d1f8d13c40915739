// The first-play scene: every shot ends with the striker back on white's base line and the slider
// working, and the tutorial ends with the "well played" card.
#include "CarromFixture.h"

#include "carrom/TutorialCoach.h"
#include "engine/ui/Slider.h"
#include "kit/BoardLayout.h"

using carromtest::Match;

namespace {

carrom::TutorialCoach& coach(const Match& m) {
    return *m.obj("BoardManager").getComponent<carrom::TutorialCoach>();
}

fb::GameObject& card(const Match& m) {
    return m.obj("Canvas/WellPlayedCard");
}

/// A soft shot along the base line that pockets nothing, played to its end: true once the striker is
/// back at white's strike position with the placement slider on.
bool softShot(const Match& m) {
    m.input().ShootStriker(1, 0, 3);
    if (m.strikerDisc().canHit) return false;
    return m.runUntil(
        [&] {
            return m.strikerDisc().canHit && !m.pc().isResettingStriker &&
                   m.pc().WhiteBreakPoint->IsBreakPoint;
        },
        10);
}

} // namespace

TEST(TutorialFlow, EveryShotEndsWithTheStrikerBackOnTheBaseLineAndTheSliderWorking) {
    Match m = Match::open(scenes::buildFirstPlay, 0);
    for (int shot = 1; shot <= 2; ++shot) {
        SCOPED_TRACE(shot);
        ASSERT_TRUE(softShot(m));
        EXPECT_TRUE(
            fb::Vec3::approxEqual(m.striker().transform().position(), {0, -kit::layout::BaseLineY, 0}));
        EXPECT_TRUE(m.pc().WhiteTurn);
        m.pc().WhiteBreakPoint->slider->setValue(1);
        m.e().runFrames(1);
        EXPECT_NEAR(m.strikerAt().x, 1.15f, 1e-4) << "the slider moves the striker again";
        m.pc().WhiteBreakPoint->slider->setValue(0.5f);
        m.e().runFrames(1);
    }
    EXPECT_FALSE(card(m).activeSelf());
}

TEST(TutorialFlow, EndsWithTheWellPlayedCardOnceADiscGoesInOrAfterFiveShots) {
    struct Case {
        const char* name;
        bool pocketInFirstShot;
        int shotsToCard;
    };
    for (const Case& c : {Case{"a disc pocketed", true, 1}, Case{"nothing pocketed", false, 5}}) {
        SCOPED_TRACE(c.name);
        Match m = Match::open(scenes::buildFirstPlay, 0);
        for (int shot = 1; shot <= c.shotsToCard; ++shot) {
            EXPECT_FALSE(card(m).activeSelf()) << "before shot " << shot;
            m.input().ShootStriker(1, 0, 3);
            ASSERT_FALSE(m.strikerDisc().canHit);
            if (c.pocketInFirstShot && shot == 1) {
                m.e().runFrames(2);
                m.pot("Discs/White1");
            }
            ASSERT_TRUE(m.runUntil(
                [&] {
                    return card(m).activeSelf() || (m.strikerDisc().canHit && !m.pc().isResettingStriker &&
                                                    m.pc().WhiteBreakPoint->IsBreakPoint);
                },
                10));
        }
        EXPECT_EQ(coach(m).Shots, c.shotsToCard);
        EXPECT_TRUE(card(m).activeSelf());
        EXPECT_TRUE(m.ui().IsStopGame) << "play stops under the card";
        EXPECT_FALSE(m.ui().tutorialPanel->activeSelf());
    }
}
