/*
 * Checks the five-gift reward row against a controllable device clock and a stored profile. The
 * fixture sets the clock, lets the test prepare the profile, and then opens a scene in which a
 * hand-built panel wakes up and reads both. Tests claim gifts through the panel's own calls and
 * look at three things: the stored values, the visible state of each card, and the wait text. Time
 * moves by advancing the device clock, after which a frame must run before the panel shows the
 * change.
 */
#include "economy/CoinGift.h"

#include "engine/core/Engine.h"
#include "engine/device/DateTime.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/BalanceLabel.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace economy {
namespace {

constexpr double Hour = 3600;
// Written with seven fractional digits and an offset because the tests compare it character for
// character with the moment the panel stores.
const char* Start = "2026-12-22T10:00:00.0000000+01:00";

/// A gift panel built by hand: the CoinGift, its three texts, five claim buttons, five collected markers
/// and five claim animations, on a device clock fixed at 10:00 local time (UTC+1).
class CoinGiftTest : public ::testing::Test {
protected:
    void SetUp() override { engine = fbtest::makeEngine(); }

    /// Opens the panel on the profile as `prepare` leaves it ("closing and reopening the app").
    void open(const std::function<void(fb::Profile&)>& prepare = {}, double hoursAfterStart = 0) {
        engine->device().overrideLocalOffset(60);
        engine->device().setClock(*fb::DateTime::parse(Start));
        // The clock is set afresh from Start on each call, so the hours are counted from there and
        // do not add up over repeated openings.
        engine->device().advanceClock(hoursAfterStart * Hour);
        // Has to come before the scene opens, since the panel takes its state from the profile
        // while it is being created.
        if (prepare) prepare(engine->profile());
        // Registers the scene once, so a test can call open() repeatedly on one engine or add its
        // own scene beforehand and have that one opened.
        if (engine->sceneCount() == 0) engine->addScene("Gifts", [this](fb::Engine& e) { build(e); });
        engine->openScene(0);
        // Fetched again after each opening, because the pointer from an earlier scene would refer
        // to the old panel.
        gift = CoinGift::instance.get();
        ASSERT_NE(gift, nullptr);
    }

    void build(fb::Engine& e) {
        auto& panel = e.create("GiftPanel");
        auto& g = panel.addComponent<CoinGift>();
        g.WaittimeText = &e.create("WaitTime", &panel).addComponent<fb::ui::Text>();
        g.CoinText = &e.create("CoinText", &panel).addComponent<fb::ui::Text>();
        g.GemText = &e.create("GemText", &panel).addComponent<fb::ui::Text>();
        for (int i = 0; i < 5; ++i) {
            auto& card = e.create("Gift" + std::to_string(i), &panel);
            g.VideoButtons.emplace_back(&e.create("Claim", &card).addComponent<fb::ui::Button>());
            auto& done = e.create("Collected", &card);
            // Markers and animations start hidden, so a test that finds one active knows the panel
            // switched it on.
            done.setActive(false);
            g.CollectedButtons.emplace_back(&done);
            auto& anim = e.create("Animation", &card);
            anim.setActive(false);
            g.CoinAnimations.emplace_back(&anim);
        }
    }

    // A claim takes two calls in this order: CallGift names the gift, and Awardgift, which takes
    // no index, pays it out.
    void claim(int index) {
        gift->CallGift(index);
        gift->Awardgift();
    }
    fb::Profile& profile() { return engine->profile(); }
    fb::ui::Button& button(int i) { return *gift->VideoButtons[static_cast<size_t>(i)]; }
    bool collected(int i) { return gift->CollectedButtons[static_cast<size_t>(i)]->activeSelf(); }
    bool textShown() { return gift->WaittimeText->gameObject().activeSelf(); }
    std::string waitText() { return gift->WaittimeText->text; }
    /// "open" (interactable), "closed" (shown, not interactable) or "claimed" (hidden, marker shown).
    std::string state(int i) {
        // A button that is hidden without its marker gives "hidden", a fourth result that no test
        // expects, so a half-finished claim fails the comparison.
        if (!button(i).gameObject().activeSelf()) return collected(i) ? "claimed" : "hidden";
        return button(i).Selectable::interactable() ? "open" : "closed";
    }

    std::unique_ptr<fb::Engine> engine;
    CoinGift* gift = nullptr;
};

TEST_F(CoinGiftTest, TheFirstFourGiftsAddTheirRewardsInOrder) {
    open();
    EXPECT_EQ(state(0), "open");
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(state(i), "closed");
    struct Step {
        int coins, gems;
    };
    // Running totals, not single rewards: 500 coins, then 20 gems, then 1000 coins, then 50 gems.
    const Step after[] = {{500, 0}, {500, 20}, {1500, 20}, {1500, 70}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        claim(i);
        EXPECT_EQ(profile().getInt("Coins"), after[i].coins);
        EXPECT_EQ(profile().getInt("Currency"), after[i].gems);
        EXPECT_EQ(profile().getInt("UnlockGifts"), i + 1);
        EXPECT_EQ(gift->UnlockGifts, i + 1);
        EXPECT_TRUE(gift->CoinAnimations[static_cast<size_t>(i)]->activeSelf());
        for (int j = 0; j <= i; ++j)
            EXPECT_EQ(state(j), "claimed");
        // After the last pass, i = 3, this looks at gift 4, which is open and not yet claimed; the
        // loop below then has nothing left to check.
        EXPECT_EQ(state(i + 1), "open");
        for (int j = i + 2; j < 5; ++j)
            EXPECT_EQ(state(j), "closed");
    }
    // Four claims leave the row running; the wait belongs to the fifth.
    EXPECT_FALSE(gift->isWaitforNextGift);
    EXPECT_FALSE(textShown());
}

TEST_F(CoinGiftTest, TheFifthGiftStartsTheFiveHourWait) {
    open([](fb::Profile& p) { p.setInt("UnlockGifts", 4); });
    EXPECT_TRUE(fb::Log::contains("iswait is = False"));
    claim(4);
    // Just the fifth reward, as the four earlier claims were written into the profile as a count
    // and never paid.
    EXPECT_EQ(profile().getInt("Coins"), 5000);
    EXPECT_EQ(profile().getInt("UnlockGifts"), 5);
    EXPECT_EQ(profile().getInt("IsWaitForgift"), 1);
    // Despite its key, the stored value is the moment of the claim, not the time left; what is
    // left is worked out from it and the clock.
    EXPECT_EQ(profile().getString("RemainingTime"), Start);
    EXPECT_TRUE(fb::Log::contains("Setwait = True"));
    EXPECT_TRUE(gift->isWaitforNextGift);
    EXPECT_TRUE(textShown());
    // The full five hours show at once, before a frame has run.
    EXPECT_EQ(waitText(), "Come back in 05:00:00 for your next reward");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(state(i), "claimed");

    // A single frame takes the rest just under five hours, and the text drops fractions, hence
    // 04:59:59.
    engine->runFrames(1);
    EXPECT_EQ(waitText(), "Come back in 04:59:59 for your next reward");
    engine->device().advanceClock(Hour);
    engine->runFrames(1);
    EXPECT_EQ(waitText(), "Come back in 03:59:59 for your next reward");
    // The tolerance covers the frames run since the claim, which also use up a little of the wait.
    EXPECT_NEAR(gift->WaitTime, 4 * Hour, 0.1);
}

TEST_F(CoinGiftTest, TheRowOpensAgainWhenTheWaitEndsWhileThePanelIsOpen) {
    open([](fb::Profile& p) { p.setInt("UnlockGifts", 4); });
    claim(4);
    // One second before the end, less the frame that follows: under a second is left, which reads
    // 00:00:00 although the wait still holds.
    engine->device().advanceClock(5 * Hour - 1);
    engine->runFrames(1);
    EXPECT_TRUE(gift->isWaitforNextGift);
    EXPECT_EQ(waitText(), "Come back in 00:00:00 for your next reward");
    // These frames carry the clock past the end, and the panel reopens the row by itself without
    // being created again.
    engine->runFrames(60);
    EXPECT_TRUE(fb::Log::contains("gift"));
    EXPECT_FALSE(gift->isWaitforNextGift);
    EXPECT_EQ(profile().getInt("IsWaitForgift"), 0);
    EXPECT_EQ(profile().getInt("UnlockGifts"), 0);
    EXPECT_FALSE(textShown());
    EXPECT_EQ(state(0), "open");
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(state(i), "closed");
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(collected(i));
}

/// The stored row of a fifth claim made at the start time, as a closed app leaves it.
void waitingSince(fb::Profile& p, const std::string& moment) {
    // The count and the flag have to agree: a full row of 5 without the flag is treated as a
    // mismatch and reset.
    p.setInt("UnlockGifts", 5);
    p.setInt("IsWaitForgift", 1);
    p.setString("RemainingTime", moment);
    // A balance to compare with later, showing that reopening the row neither pays nor takes
    // coins.
    p.setInt("Coins", 7000);
}

TEST_F(CoinGiftTest, ReopeningAfterFiveHoursResetsTheRowAsThePanelIsCreated) {
    // 5.01 hours is 36 seconds past the end of the wait.
    open([](fb::Profile& p) { waitingSince(p, Start); }, 5.01);
    // No frame has run: the creation itself opened the row.
    EXPECT_TRUE(fb::Log::contains("iswait is = True"));
    EXPECT_TRUE(fb::Log::contains("gift"));
    EXPECT_FALSE(gift->isWaitforNextGift);
    EXPECT_EQ(profile().getInt("UnlockGifts"), 0);
    EXPECT_EQ(profile().getInt("IsWaitForgift"), 0);
    EXPECT_FALSE(textShown());
    EXPECT_EQ(state(0), "open");
    EXPECT_EQ(profile().getInt("Coins"), 7000);
}

TEST_F(CoinGiftTest, ReopeningDuringTheWaitShowsWhatIsLeft) {
    open([](fb::Profile& p) { waitingSince(p, Start); }, 2);
    EXPECT_TRUE(gift->isWaitforNextGift);
    EXPECT_TRUE(textShown());
    // Exactly 5 - 2 hours, with no lost second, because no frame has run since the opening.
    EXPECT_EQ(waitText(), "Come back in 03:00:00 for your next reward");
    // The stored text survives parsing and writing back unchanged, offset included.
    EXPECT_EQ(gift->leaveDateTime.toRoundTrip(), Start);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(state(i), "claimed");
}

TEST_F(CoinGiftTest, AClockSetBackLengthensTheWaitByAsMuch) {
    open([](fb::Profile& p) { p.setInt("UnlockGifts", 4); });
    claim(4);
    // The time left is the five hours minus the time since the claim. That time is now minus one
    // hour, so six hours remain, less one frame.
    engine->device().advanceClock(-Hour);
    engine->runFrames(1);
    EXPECT_EQ(waitText(), "Come back in 05:59:59 for your next reward");
    // Beyond a day the hours keep counting instead of wrapping at 24.
    engine->device().advanceClock(-24 * Hour);
    engine->runFrames(1);
    // Now 25 hours before the claim: 5 + 25 = 30 hours, less the frames.
    EXPECT_EQ(waitText(), "Come back in 29:59:59 for your next reward");
    EXPECT_TRUE(gift->isWaitforNextGift);
}

TEST_F(CoinGiftTest, AStoredMomentThatDoesNotParseOpensTheRow) {
    // The last value has the right shape but an impossible month, day and hour, so checking the
    // layout alone would not reject it.
    for (const char* bad : {"", "not a date", "2026-13-40T99:00:00.0000000+01:00"}) {
        SCOPED_TRACE(bad);
        fb::Log::clear();
        // The previous round left the row reset, so the waiting state is written again before the
        // scene reopens.
        open([bad](fb::Profile& p) { waitingSince(p, bad); });
        EXPECT_TRUE(
            fb::Log::contains(std::string("CoinGift: the stored \"RemainingTime\" value \"") + bad +
                              "\" is not a date and time; the wait is over and the gift row opens again"));
        EXPECT_FALSE(gift->isWaitforNextGift);
        EXPECT_EQ(profile().getInt("IsWaitForgift"), 0);
        EXPECT_EQ(profile().getInt("UnlockGifts"), 0);
        EXPECT_EQ(state(0), "open");
        EXPECT_FALSE(textShown());
        EXPECT_EQ(profile().getInt("Coins"), 7000);
        engine->runFrames(2);
    }
}

TEST_F(CoinGiftTest, AClosedRowWithoutAWaitOpensAgain) {
    // Five claimed gifts without the waiting flag would leave nothing to claim and no wait to end,
    // so the panel starts the row over.
    open([](fb::Profile& p) { p.setInt("UnlockGifts", 5); });
    EXPECT_EQ(profile().getInt("UnlockGifts"), 0);
    EXPECT_EQ(state(0), "open");
    EXPECT_TRUE(fb::Log::contains("CoinGift: the stored \"UnlockGifts\" 5 does not fit a row that is not "
                                  "waiting; the gift row opens again"));
}

TEST_F(CoinGiftTest, AGiftIndexOutsideTheRowCreditsNothing) {
    open([](fb::Profile& p) { p.setInt("UnlockGifts", 2); });
    // 5 is the first index past the row; -1 tests the lower end.
    for (int index : {5, 99, -1}) {
        SCOPED_TRACE(index);
        claim(index);
        EXPECT_EQ(profile().getInt("Coins"), 0);
        EXPECT_EQ(profile().getInt("Currency"), 0);
        EXPECT_EQ(profile().getInt("UnlockGifts"), 2);
        // No start moment may be written either, or a bad index could begin a wait.
        EXPECT_FALSE(profile().hasKey("RemainingTime"));
        EXPECT_FALSE(gift->isWaitforNextGift);
        EXPECT_TRUE(fb::Log::contains("CoinGift: there is no gift " + std::to_string(index) +
                                      " (0 to 4); nothing is credited"));
    }
    // The gift that was due before the bad calls can still be claimed.
    EXPECT_EQ(state(2), "open");
}

TEST_F(CoinGiftTest, ThePanelBalancesChangeOnlyThroughRefreshCoin) {
    open([](fb::Profile& p) {
        p.setInt("Coins", 40);
        p.setInt("Currency", 3);
    });
    EXPECT_EQ(gift->CoinText->text, "40");
    EXPECT_EQ(gift->GemText->text, "3");
    claim(0);
    // The claim has already stored 540 coins; the panel's text stays behind until RefreshCoin
    // copies the balance.
    EXPECT_EQ(gift->CoinText->text, "40");
    gift->RefreshCoin();
    EXPECT_EQ(gift->CoinText->text, "540");
    EXPECT_EQ(gift->GemText->text, "3");
}

TEST_F(CoinGiftTest, AClaimShowsInEveryBalanceLabelWithinAFewFrames) {
    // The gift row knows nothing of who shows the balances: the labels poll the stored values.
    engine->addScene("Gifts", [this](fb::Engine& e) {
        build(e);
        for (auto [name, key] : {std::pair{"Coins", "Coins"}, std::pair{"Gems", "Currency"}}) {
            auto& o = e.create(name);
            o.addComponent<fb::ui::Text>();
            auto& label = o.addComponent<services::BalanceLabel>();
            label.key = key;
            label.separators = false;
        }
    });
    // Finds the scene added above and opens it instead of adding the plain one.
    open();
    claim(0);
    claim(1);
    // Gives the labels time to poll, since the claims do not notify them.
    engine->runFrames(15);
    auto text = [this](const char* name) { return engine->find(name)->getComponent<fb::ui::Text>()->text; };
    EXPECT_EQ(text("Coins"), "500");
    EXPECT_EQ(text("Gems"), "20");
}

TEST_F(CoinGiftTest, ResetVideobuttonsShowsANewRow) {
    open([](fb::Profile& p) { p.setInt("UnlockGifts", 3); });
    // Changed behind the panel's back, so the row on screen still shows three claimed gifts until
    // the reset call.
    profile().setInt("UnlockGifts", 0);
    gift->ResetVideobuttons();
    EXPECT_EQ(state(0), "open");
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(collected(i));
}

TEST(CoinGiftTextTest, WaitText) {
    struct Case {
        double seconds;
        const char* clock;
    };
    // Fractions are cut, not rounded: 17999.99 gives 04:59:59. Negative time is held at zero, and
    // hours run past 24: 104399 = 28 * 3600 + 59 * 60 + 59.
    const Case cases[] = {{18000, "05:00:00"}, {17999.99, "04:59:59"}, {14399.5, "03:59:59"},
                          {59, "00:00:59"},    {0.4, "00:00:00"},      {0, "00:00:00"},
                          {-30, "00:00:00"},   {104399, "28:59:59"}};
    for (const auto& c : cases)
        EXPECT_EQ(CoinGift::waitText(c.seconds),
                  std::string("Come back in ") + c.clock + " for your next reward");
    EXPECT_STREQ(CoinGift::FMT, "O");
}

} // namespace
} // namespace economy
