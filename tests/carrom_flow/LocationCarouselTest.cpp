/*
 * Builds a small scrolling row of location cards in a test engine and checks how the carousel
 * picks, snaps to and enters a card. A drag or button press chooses a focused index, which sets
 * the snap target, the card scales and the visibility of the two arrows; entering the focused
 * location then compares its fee with the stored coins. Most tests share one fixture whose prizes
 * and fees follow a simple formula, so expected values can be worked out from the card index. The
 * last test builds its own scene, because it needs a card that the menu has no data for.
 */
#include "MenuStandIn.h"
#include "carrom_flow/LocationCard.h"
#include "carrom_flow/LocationCarousel.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <climits>

using carrom::LocationCarousel;
namespace w = fb::ui::widgets;

// The result is an index, not a position. Values outside the range go to the nearest end, and an
// empty list gives 0, so a caller cannot tell it from a match on the first entry.
TEST(FindNearest, ClosestEntryWithTiesToTheLowestIndex) {
    struct Case {
        float f;
        std::vector<float> points;
        int nearest;
    };
    // For 0.26 the distances to 0 and 0.5 are 0.26 and 0.24, so just past halfway the higher index
    // wins.
    const Case cases[] = {
        {0.25f, {0, 0.5f, 1}, 0}, // halfway between 0 and 0.5: the lower index
        {0.75f, {0, 0.5f, 1}, 1}, // halfway between 0.5 and 1
        {0.26f, {0, 0.5f, 1}, 1},
        {0.4f, {0, 1.0f / 3, 2.0f / 3, 1}, 1},
        {-3, {0, 0.5f, 1}, 0},
        {7, {0, 0.5f, 1}, 2},
        {0.5f, {}, 0},           // an empty list
        {0.3f, {0.3f, 0.3f}, 0}, // equal entries
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocationCarousel::FindNearest(c.f, c.points), c.nearest) << c.f;
}

namespace {

/// A carousel of `cards` cards in a scroll view, with next and previous buttons and the main menu's
/// not-enough-coins panel.
struct Carousel {
    // The engine owns the scene objects; the raw pointers below are filled in by the scene builder
    // and are usable only while this engine lives.
    std::unique_ptr<fb::Engine> e = fbtest::makeEngine();
    LocationCarousel* ps = nullptr;
    fb::ui::ScrollRect* scroll = nullptr;
    // notEnough stays null when the fixture is built without a menu.
    fb::GameObject *next = nullptr, *prev = nullptr, *notEnough = nullptr;
    std::vector<fb::GameObject*> cards;
    std::vector<carrom::LocationCard*> infos;

    explicit Carousel(int n, bool withMenu = true) {
        // The builder captures this and writes the fixture's members, so the scene has to be
        // opened while the fixture is at this address; the constructor does so itself.
        e->addScene("Carousel", [this, n, withMenu](fb::Engine& en) {
            auto& canvas = w::canvas(en).gameObject();
            if (withMenu) {
                auto& menu = en.create("Menu").addComponent<MenuStandIn>();
                notEnough = &en.create("NotEnough", &canvas);
                notEnough->setActive(false);
                menu.NotEnoughCoinPanel = notEnough;
                for (int i = 0; i < n; ++i) {
                    // Card i has prize 200 * (i + 1) and fee 100 * (i + 1), so card 2 offers 600
                    // for 300. The carousel gets the same figures further down.
                    menu.LocationPrize.push_back(200 * (i + 1));
                    menu.LocationFees.push_back(100 * (i + 1));
                }
            }
            // The content is one view wide plus one step per extra card. Four cards give 2800
            // units, of which 1800 can scroll, so card i is centred at normalized position i / (n
            // - 1), matching the snap points.
            const float view = 1000, step = 600;
            scroll = &w::scrollView(canvas, "View", {0.5f, 0.5f}, {0, 0}, {view, 700},
                                    view + step * static_cast<float>(n - 1));
            std::vector<fb::Ref<fb::GameObject>> refs;
            for (int i = 0; i < n; ++i) {
                // Cards are anchored to the content's left edge, and the first sits half a view in
                // so that it is centred at scroll position 0.
                auto& card = w::panel(scroll->content->gameObject(), "Card" + std::to_string(i), {0, 0.5f},
                                      {view / 2 + step * static_cast<float>(i), 0}, {500, 600});
                auto& info = card.gameObject().addComponent<carrom::LocationCard>();
                // The index links the card to its entry in the menu's prize and fee lists.
                info.myindex = i;
                info.prizeText = &w::text(card.gameObject(), "Prize", "", {0.5f, 0.5f}, {0, 50}, {400, 60});
                info.FeeText = &w::text(card.gameObject(), "Fee", "", {0.5f, 0.5f}, {0, -50}, {400, 60});
                cards.push_back(&card.gameObject());
                infos.push_back(&info);
                refs.emplace_back(&card.gameObject());
            }
            ps = &scroll->gameObject().addComponent<LocationCarousel>();
            ps->screens = n;
            // Sets the speed below which a release is no fling; the release table's rows depend on
            // this value.
            ps->inertiaCutoffMagnitude = 0.1f;
            for (int i = 0; i < n; ++i) {
                ps->ModePrizes.push_back(200 * (i + 1));
                ps->ModeFees.push_back(100 * (i + 1));
            }
            ps->setCards(refs);
            next = &en.create("Next", &canvas);
            prev = &en.create("Prev", &canvas);
            ps->setButtons(next, prev);
        });
        // These flags are stored before the scene opens, so its start-up code already finds them
        // set.
        e->profile().setInt("FirstTime", 1);
        e->profile().setInt("FisrtPlay", 1);
        e->openScene(0);
        // One frame lets the components start, so snap points, texts and scales are ready when the
        // constructor returns.
        e->runFrames(1);
    }
    /// A drag that began at `start` and was released at `end` with horizontal speed `vx`.
    int release(float start, float end, float vx) {
        // The first OnDrag records the start card from this position; the second, at the end
        // position, leaves that record alone. DragEnd then weighs start, position and speed, so
        // the order of these calls matters.
        scroll->setHorizontalNormalizedPosition(start);
        ps->OnDrag();
        scroll->setHorizontalNormalizedPosition(end);
        ps->OnDrag();
        // A negative speed means the content moves left, towards the next card.
        scroll->velocity = {vx, 0};
        ps->DragEnd();
        return ps->focused();
    }
};

} // namespace

TEST(CarouselStart, SnapPointsAreEvenlySpacedFromZeroToOne) {
    struct Case {
        int cards;
        std::vector<float> points;
    };
    // Point i is i / (n - 1), so four cards give thirds and five give quarters.
    for (const Case& c : {Case{2, {0, 1}}, Case{3, {0, 0.5f, 1}}, Case{4, {0, 1.0f / 3, 2.0f / 3, 1}},
                          Case{5, {0, 0.25f, 0.5f, 0.75f, 1}}}) {
        Carousel k(c.cards);
        ASSERT_EQ(k.ps->snapPoints().size(), c.points.size());
        for (size_t i = 0; i < c.points.size(); ++i)
            EXPECT_FLOAT_EQ(k.ps->snapPoints()[i], c.points[i]) << c.cards;
        EXPECT_EQ(LocationCarousel::instance.get(), k.ps);
        EXPECT_TRUE(k.scroll->inertia);
    }
}

TEST(CarouselStart, FocusedCardIsScaledUpAndEveryCardShowsItsPrizeAndFee) {
    Carousel k(4);
    // The first card has the focus at start. Its z is scaled along with x, while an unfocused card
    // stays at 1.
    EXPECT_FLOAT_EQ(k.cards[0]->transform().localScale().x, 1.1f);
    EXPECT_FLOAT_EQ(k.cards[0]->transform().localScale().z, 1.1f);
    EXPECT_FLOAT_EQ(k.cards[1]->transform().localScale().x, 1.0f);
    EXPECT_EQ(k.infos[2]->prizeText->text, "Prize : 600");
    EXPECT_EQ(k.infos[2]->FeeText->text, "Entry Fee : 300");
}

// With one card, i / (n - 1) would divide zero by zero, so this case needs its own answer: one
// point at 0. A button step has nowhere to go and is clamped back to card 0.
TEST(CarouselStart, OneCardIsBadDataWithASinglePointAtZero) {
    Carousel k(1);
    ASSERT_EQ(k.ps->snapPoints().size(), 1u);
    EXPECT_FLOAT_EQ(k.ps->snapPoints()[0], 0);
    k.ps->ButtScroll(1);
    EXPECT_EQ(k.ps->focused(), 0);
}

TEST(CarouselRelease, FlingsAndSlowReleasesAsATable) {
    // With the fling cut-off at 0.1: a speed below 0 moves to the next card, above 1 to the previous,
    // anything in between nowhere; a release away from the start card goes to the nearest card.
    struct Case {
        int cards;
        float start, end, vx;
        int target;
    };
    // The speed counts only if the nearest card is still the start card. In the first row 0.36 is
    // nearest 1/3, card 1, so the fling moves to card 2. In the row ending at 0.6 the nearest
    // point is 2/3, so card 2 is taken directly, where a fling from card 0 would have reached only
    // card 1.
    const Case cases[] = {
        {4, 1.0f / 3, 0.36f, -5, 2},    // fling left, still nearest the start card: next card
        {4, 1.0f / 3, 0.36f, 0.5f, 1},  // slower than 1 to the right: nowhere
        {4, 1.0f / 3, 0.30f, 2, 0},     // fling right: previous card
        {4, 1.0f / 3, 0.34f, 0.05f, 1}, // below the cut-off
        {4, 0, 0.02f, 3, 0},            // previous of the first card is clamped to it
        {4, 1, 0.98f, -3, 3},           // next of the last card is clamped to it
        {4, 0, 0.6f, -5, 2},            // ended nearer another card: that card, speed or not
        {3, 0, 0.25f, 0, 0},            // exactly between two cards: the lower one
        {3, 0.5f, 0.75f, 0, 1},
    };
    for (const Case& c : cases) {
        // A new carousel for each row keeps the start card and focus of one drag out of the next.
        Carousel k(c.cards);
        EXPECT_EQ(k.release(c.start, c.end, c.vx), c.target)
            << c.cards << " cards, " << c.start << " -> " << c.end << " at " << c.vx;
        // Each arrow is hidden exactly when there is no card on its side.
        EXPECT_EQ(k.next->activeSelf(), c.target != c.cards - 1);
        EXPECT_EQ(k.prev->activeSelf(), c.target != 0);
    }
}

TEST(CarouselRelease, LogsTheStartCardAndTheTargetAndSnapsFromInsideTheRange) {
    Carousel k(4);
    // Cleared after the fixture is built, so the messages found below come from this release.
    fb::Log::clear();
    EXPECT_EQ(k.release(1.0f / 3, 0.36f, -5), 2);
    EXPECT_TRUE(fb::Log::contains("DrageEnd1"));
    EXPECT_TRUE(fb::Log::contains("target =2"));
    EXPECT_TRUE(k.ps->snapping());
    EXPECT_FLOAT_EQ(k.ps->snapTarget(), 2.0f / 3);
    // The snap is gradual. Two seconds are enough for it to finish and for the enlarged scale to
    // pass to card 2, which is why these checks use a tolerance.
    k.e->runSeconds(2);
    EXPECT_FALSE(k.ps->snapping());
    EXPECT_NEAR(k.scroll->horizontalNormalizedPosition(), 2.0f / 3, 1e-3f);
    EXPECT_NEAR(k.cards[2]->transform().localScale().x, 1.1f, 1e-3f);
    EXPECT_NEAR(k.cards[0]->transform().localScale().x, 1.0f, 1e-3f);
}

TEST(CarouselRelease, NoSnapAtTheEndsOrWithSnappingOff) {
    Carousel k(4);
    k.release(0, 0, 0);
    EXPECT_FALSE(k.ps->snapping()) << "position 0 is not strictly inside";
    // Turning snapping off stops the scroll animation but not the choice of card: the focus still
    // moves from 0 to 1, the card nearest 0.4.
    k.ps->snapInH = false;
    k.release(1.0f / 3, 0.4f, 0);
    EXPECT_FALSE(k.ps->snapping());
    EXPECT_EQ(k.ps->focused(), 1);
}

TEST(CarouselRelease, EveryDragStepStopsTheSnapAndOnlyTheFirstRecordsTheStart) {
    Carousel k(4);
    // Starts a snap for the drag to interrupt; the button press also records a start card, which
    // the first drag step replaces.
    k.ps->ButtScroll(1);
    EXPECT_TRUE(k.ps->snapping());
    // 0.7 is nearest 2/3, so the drag starts from card 2. Moving on to 0 must not change that, or
    // DragEnd would compare the release with the wrong card.
    k.scroll->setHorizontalNormalizedPosition(0.7f);
    k.ps->OnDrag();
    EXPECT_FALSE(k.ps->snapping());
    EXPECT_EQ(k.ps->dragStart(), 2);
    k.scroll->setHorizontalNormalizedPosition(0.0f);
    k.ps->OnDrag();
    EXPECT_EQ(k.ps->dragStart(), 2);
}

TEST(CarouselButtons, StepTheFocusAndShowTheArrowsAtTheEnds) {
    Carousel k(3);
    k.ps->ButtScroll(1);
    EXPECT_EQ(k.ps->focused(), 1);
    EXPECT_TRUE(k.next->activeSelf());
    EXPECT_TRUE(k.prev->activeSelf());
    EXPECT_FLOAT_EQ(k.ps->snapTarget(), 0.5f);
    k.ps->ButtScroll(1);
    EXPECT_EQ(k.ps->focused(), 2);
    EXPECT_FALSE(k.next->activeSelf());
    // A step may cover several cards; -2 goes from the last of three straight to the first.
    k.ps->ButtScroll(-2);
    EXPECT_EQ(k.ps->focused(), 0);
    EXPECT_FALSE(k.prev->activeSelf());
    EXPECT_TRUE(k.next->activeSelf());
    k.ps->ButtScroll(-1);
    EXPECT_EQ(k.ps->focused(), 0) << "clamped";
    // The recorded value is the unclamped sum, 0 - 1, so it can lie outside the card range even
    // though the focus cannot.
    EXPECT_EQ(k.ps->dragStart(), -1) << "the start card is recorded before the clamp";
}

TEST(CarouselButtons, HugeStepsSaturateInsteadOfWrapping) {
    Carousel k(3);
    // The second press is the one that tests saturation: the first adds INT_MAX to focus 0, which
    // still fits, while the second adds it to focus 2 and would overflow an int.
    for (int i = 0; i < 2; ++i) {
        k.ps->ButtScroll(INT_MAX);
        EXPECT_EQ(k.ps->focused(), 2) << "press " << i;
    }
    EXPECT_EQ(k.ps->dragStart(), INT_MAX);
    k.ps->ButtScroll(INT_MIN);
    EXPECT_EQ(k.ps->focused(), 0);
    // Pressing again from focus 0 makes the recorded sum exactly INT_MIN; the press before it
    // started from focus 2 and gave INT_MIN + 2.
    k.ps->ButtScroll(INT_MIN);
    EXPECT_EQ(k.ps->focused(), 0);
    EXPECT_EQ(k.ps->dragStart(), INT_MIN);
    EXPECT_TRUE(k.next->activeSelf());
}

TEST(CarouselPlay, BalanceBelowTheFeeShowsTheNotEnoughCoinsPanel) {
    struct Case {
        int coins;
        bool stored;
    };
    // Card 2 costs 300, so 299 is one coin short and 300 is just enough: a balance equal to the
    // fee is accepted.
    for (Case c : {Case{299, false}, Case{300, true}, Case{5000, true}}) {
        Carousel k(4);
        k.e->profile().setInt("Coins", c.coins);
        k.ps->ButtScroll(2);
        k.ps->GoOnLocation();
        EXPECT_EQ(k.notEnough->activeSelf(), !c.stored) << c.coins;
        // A refused entry leaves the selection key unwritten, so later code cannot pick up a
        // location the player could not pay for.
        EXPECT_EQ(k.e->profile().hasKey("ModeSelected"), c.stored);
        if (c.stored) {
            EXPECT_EQ(k.e->profile().getInt("ModeSelected"), 2);
            EXPECT_EQ(k.e->profile().getInt("Fee_ModeSelected"), 300);
            EXPECT_EQ(k.e->profile().getInt("Prize_ModeSelected"), 600);
        }
        // Entering only stores the fee beside the selection; the balance stays as it was.
        EXPECT_EQ(k.e->profile().getInt("Coins"), c.coins) << "no fee here";
    }
}

TEST(CarouselPlay, AbsentBalanceCountsAsOneThousand) {
    Carousel k(5);
    // Removing the key after start-up makes the carousel use its fallback balance, even if
    // start-up had stored one.
    k.e->profile().deleteKey("Coins");
    k.ps->ButtScroll(4); // fee 500
    EXPECT_TRUE(k.ps->canAffordFocused());
    k.ps->GoOnLocation();
    EXPECT_EQ(k.e->profile().getInt("ModeSelected"), 4);
}

TEST(LocationCard, ShowsTheMainMenusPrizeAndFee) {
    // Card 1 reads entry 1 of the menu's lists, giving 200 * 2 and 100 * 2.
    Carousel k(3);
    EXPECT_EQ(k.infos[1]->prizeText->text, "Prize : 400");
    EXPECT_EQ(k.infos[1]->FeeText->text, "Entry Fee : 200");
}

TEST(LocationCard, KeepsItsTextsForALocationTheMenuDoesNotHaveOrWithoutAMenu) {
    // The two passes cover different reasons for having no data: a menu whose lists are too short,
    // and no menu at all.
    for (bool withMenu : {true, false}) {
        carrom::LocationCard* info = nullptr;
        auto e = fbtest::makeEngine();
        e->profile().setInt("FirstTime", 1);
        e->profile().setInt("FisrtPlay", 1);
        e->addScene("Card", [&](fb::Engine& en) {
            auto& canvas = w::canvas(en).gameObject();
            if (withMenu) {
                auto& menu = en.create("Menu").addComponent<MenuStandIn>();
                menu.LocationPrize = {1, 2, 3};
                menu.LocationFees = {1, 2, 3};
            }
            auto& card = en.create("Card", &canvas);
            info = &card.addComponent<carrom::LocationCard>();
            // The lists have three entries, so index 3 is the first one past the end and catches
            // an off-by-one in the bounds check.
            info->myindex = 3;
            info->prizeText = &w::text(card, "Prize", "keep", {0.5f, 0.5f}, {0, 0}, {100, 40});
            info->FeeText = &w::text(card, "Fee", "keep", {0.5f, 0.5f}, {0, 0}, {100, 40});
        });
        e->openScene(0);
        e->runFrames(1);
        // Text set when the scene was built survives start-up, so a card without data shows its
        // own wording and is not blanked.
        EXPECT_EQ(info->prizeText->text, "keep");
        EXPECT_EQ(info->FeeText->text, "keep");
    }
}
