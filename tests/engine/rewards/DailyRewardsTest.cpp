/*
 * Runs a reward calendar against a device clock that the tests set by hand, and checks which day a
 * claim pays, what it stores and who hears of it. The fixture opens one scene holding the calendar
 * and a listener; a test then moves the clock, calls Claim() and compares the days the listener
 * recorded with the stored keys. The clock must be moved before the calendar is asked, since its
 * answers follow the present local date. The last two tests leave the calendar out and raise the
 * event directly, to pin down how listeners are replaced, dropped and kept apart by engine.
 */
#include "engine/rewards/DailyRewards.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace fb {
namespace {

// Clock steps and waiting times are both in seconds, so hours are multiplied by this on their way
// in and in expected values.
constexpr double Hour = 3600;

/// Counts the claims it hears, as a panel's listener would.
class ClaimListener : public Component {
    FB_COMPONENT(ClaimListener)
public:
    std::vector<int> days;
    void onEnable() override {
        // The component itself is the key of the subscription: onDisable() detaches with the same
        // object, so no handle has to be stored.
        DailyRewardEvent::attach(*this, [this](int day) { days.push_back(day); });
    }
    void onDisable() override { DailyRewardEvent::detach(*this); }
};

/// A calendar and a listener under one "Panel" object, on a clock fixed at 10:00 local time (UTC+1).
class DailyRewardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = fbtest::makeEngine();
        // The stored claim time carries the local offset and a new day begins at local midnight,
        // so the zone is pinned to 60 minutes. Without it the expected "+01:00" texts would depend
        // on the machine.
        engine->device().overrideLocalOffset(60);
        engine->device().setClock(*DateTime::parse("2026-12-22T10:00:00+01:00"));
        // The builder runs when the scene is opened and fills the two pointers the tests use. Both
        // components share one object, so switching "Panel" off disables them together.
        engine->addScene("Test", [this](Engine& e) {
            auto& panel = e.create("Panel");
            calendar = &panel.addComponent<DailyRewards>();
            listener = &panel.addComponent<ClaimListener>();
        });
        engine->openScene(0);
    }
    Profile& profile() { return engine->profile(); }
    void advanceHours(double hours) { engine->device().advanceClock(hours * Hour); }

    // Owns the scene and with it both components; the two pointers below are borrowed and hold
    // only while that scene stands.
    std::unique_ptr<Engine> engine;
    DailyRewards* calendar = nullptr;
    ClaimListener* listener = nullptr;
};

TEST_F(DailyRewardsTest, FirstClaimIsDayOneAndWritesItsKeys) {
    EXPECT_TRUE(calendar->canClaim());
    EXPECT_EQ(calendar->dayToClaim(), 1);
    calendar->Claim();
    EXPECT_EQ(listener->days, std::vector<int>{1});
    EXPECT_EQ(profile().getInt("LastReward"), 1);
    // The text has seven digits of fraction and the offset, and is compared whole: a change of
    // format would show here.
    EXPECT_EQ(profile().getString("LastRewardTime"), "2026-12-22T10:00:00.0000000+01:00");
    EXPECT_FALSE(profile().hasKey("DebugTime"));
}

TEST_F(DailyRewardsTest, OneClaimPerCalendarDay) {
    calendar->Claim();
    advanceHours(13.9); // 23:54 the same evening
    calendar->Claim();
    EXPECT_EQ(listener->days, std::vector<int>{1});
    EXPECT_TRUE(Log::contains("DailyRewards: today's reward is already claimed"));
    EXPECT_FALSE(calendar->canClaim());
    // From 23:54 to midnight is 0.1 hour, 360 seconds. The tolerance of one second takes up the
    // rounding of 13.9 hours held as a double.
    EXPECT_NEAR(calendar->secondsUntilNextClaim(), 0.1 * Hour, 1);

    advanceHours(0.2); // 00:06 the next morning: a new date, though only 14 hours passed
    EXPECT_TRUE(calendar->canClaim());
    EXPECT_EQ(calendar->secondsUntilNextClaim(), 0);
    calendar->Claim();
    EXPECT_EQ(listener->days, (std::vector<int>{1, 2}));
    EXPECT_EQ(profile().getInt("LastReward"), 2);
}

TEST_F(DailyRewardsTest, SevenDaysThenTheWeekStartsAgain) {
    // Steps of 24 hours land on 10:00 of the following date, so no date is missed. Claims one to
    // seven pay days 1 to 7, and the eighth wraps round to day 1.
    for (int i = 0; i < 8; ++i) {
        calendar->Claim();
        advanceHours(24);
    }
    EXPECT_EQ(listener->days, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1}));
}

TEST_F(DailyRewardsTest, AMissedDateStartsAgainAtDayOneUnlessTheCalendarKeepsTheStreak) {
    calendar->Claim();
    advanceHours(24);
    calendar->Claim();
    // The second claim was on 23 December, so the clock now shows the 25th and the 24th went
    // unclaimed. With the reset the streak falls back to day 1; without it day 3 follows day 2.
    // Asking for the day stores nothing, so the flag can be switched between the two questions.
    advanceHours(48);
    EXPECT_EQ(calendar->dayToClaim(), 1);
    calendar->resetOnMissedDay = false;
    EXPECT_EQ(calendar->dayToClaim(), 3);
    calendar->Claim();
    EXPECT_EQ(listener->days, (std::vector<int>{1, 2, 3}));
}

TEST_F(DailyRewardsTest, AClockSetBackKeepsTheCalendarClosed) {
    calendar->Claim();
    // The clock now reads 20 December, two dates before the stored claim. A date that merely
    // differs must not open the calendar; it has to be a later one. The midnight after the claim
    // is 62 hours off, hence a wait of more than 48.
    advanceHours(-48);
    EXPECT_FALSE(calendar->canClaim());
    calendar->Claim();
    EXPECT_EQ(listener->days, std::vector<int>{1});
    EXPECT_GT(calendar->secondsUntilNextClaim(), 48 * Hour);
}

TEST_F(DailyRewardsTest, DebugTimeMovesTheCalendarsClockOnly) {
    calendar->Claim();
    calendar->SetDebugTime(static_cast<int>(24 * Hour));
    EXPECT_EQ(profile().getInt("DebugTime"), 86400);
    // The debug shift is added on top of the device's clock, which itself stays put. The LL suffix
    // matters: 86400 seconds in microseconds is 86,400,000,000, too large for 32 bits.
    EXPECT_EQ(calendar->now().utcMicros, engine->device().now().utcMicros + 86400LL * 1000000);
    calendar->Claim();
    EXPECT_EQ(listener->days, (std::vector<int>{1, 2}));
    EXPECT_EQ(profile().getString("LastRewardTime"), "2026-12-23T10:00:00.0000000+01:00");
}

TEST_F(DailyRewardsTest, BadStoredValuesCountAsNoClaimYet) {
    // One pair of stored values and the day the next claim should pay. A null log means the row
    // expects no particular message.
    struct Case {
        const char* time;
        int day;
        int expectedDay;
        const char* log;
    };
    // An unreadable or empty time counts as no claim, whatever day is stored beside it. With a
    // valid time of the day before, a stored 42 is out of range and reads as 0, so day 1 is next,
    // while a stored 4 leads on to day 5.
    const Case cases[] = {
        {"yesterday", 3, 1,
         "DailyRewards: the stored \"LastRewardTime\" value \"yesterday\" is not a date and time; the "
         "calendar "
         "counts it as no claim yet"},
        {"", 2, 1, nullptr},
        {"2026-12-21T10:00:00.0000000+01:00", 42, 1,
         "Profile: stored \"LastReward\" 42 is not 0 to 7; reading 0"},
        {"2026-12-21T10:00:00.0000000+01:00", 4, 5, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        // The log and the recorded days are emptied for each row, or a message or claim from an
        // earlier row could satisfy the checks of this one.
        Log::clear();
        listener->days.clear();
        profile().setString("LastRewardTime", c.time);
        profile().setInt("LastReward", c.day);
        EXPECT_TRUE(calendar->canClaim());
        calendar->Claim();
        EXPECT_EQ(listener->days, std::vector<int>{c.expectedDay});
        if (c.log) {
            EXPECT_TRUE(Log::contains(c.log));
        }
    }
}

TEST_F(DailyRewardsTest, RewardsByDay) {
    EXPECT_EQ(calendar->GetReward(1).unit, "Stars");
    EXPECT_EQ(calendar->GetReward(1).amount, 10);
    EXPECT_EQ(calendar->GetReward(7).amount, 200);
    for (int day : {0, 8, -3}) {
        EXPECT_EQ(calendar->GetReward(day).amount, 0);
        EXPECT_EQ(calendar->GetReward(day).unit, "");
    }
    EXPECT_TRUE(Log::contains("DailyRewards: no day 8 in a 7-day calendar; its reward is empty"));
    // Day 5 is still within the week but now past the end of the shortened list, so the lookup has
    // to respect the list's own length as well as the seven days.
    calendar->rewards.resize(3);
    EXPECT_EQ(calendar->GetReward(5).amount, 0);
}

TEST_F(DailyRewardsTest, TheInstanceExistsWhileTheCalendarIsActive) {
    EXPECT_EQ(DailyRewards::instance.get(), calendar);
    GameObject* panel = engine->find("Panel");
    panel->setActive(false);
    EXPECT_FALSE(DailyRewards::instance);
    // Switching the object off also ran the listener's onDisable(), so the engine is left with no
    // subscriber until the object is active again.
    EXPECT_EQ(DailyRewardEvent::listenerCount(*engine), 0u);
    panel->setActive(true);
    EXPECT_EQ(DailyRewards::instance.get(), calendar);
    EXPECT_TRUE(DailyRewardEvent::attached(*listener));
}

// The calendar's public fields mirror its state for others to read. A frame is run after each
// change before they are read, because moving the clock does not itself touch the component.
TEST_F(DailyRewardsTest, TheMirrorsFollowTheClockFrameByFrame) {
    calendar->Claim();
    engine->runFrames(1);
    EXPECT_FALSE(calendar->claimAvailable);
    EXPECT_EQ(calendar->nextDay, 2);
    advanceHours(24);
    engine->runFrames(1);
    EXPECT_TRUE(calendar->claimAvailable);
}

/// A component that attaches and never detaches.
class ForgetfulListener : public Component {
    FB_COMPONENT(ForgetfulListener)
};

TEST(DailyRewardEventTest, AListenerWhoseOwnerIsGoneIsSkippedAndDropped) {
    auto engine = fbtest::openScene([](Engine& e) {
        e.create("Keeper").addComponent<ForgetfulListener>();
        e.create("Leaver").addComponent<ForgetfulListener>();
    });
    int keeperCalls = 0, leaverCalls = 0;
    auto* keeper = engine->find("Keeper")->getComponent<ForgetfulListener>();
    auto* leaver = engine->find("Leaver")->getComponent<ForgetfulListener>();
    DailyRewardEvent::attach(*keeper, [&](int day) { keeperCalls += day; });
    DailyRewardEvent::attach(*leaver, [&](int day) { leaverCalls += day; });
    DailyRewardEvent::attach(*keeper,
                             [&](int day) { keeperCalls += 10 * day; }); // replaces the first handler
    // Three attaches but two owners: the keeper's second handler took the place of its first.
    // Raising day 3 therefore adds 10 * 3 = 30, where keeping both handlers would give 33.
    EXPECT_EQ(DailyRewardEvent::listenerCount(*engine), 2u);

    engine->destroy(*engine->find("Leaver"));
    DailyRewardEvent::raise(*engine, 3);
    EXPECT_EQ(keeperCalls, 30);
    EXPECT_EQ(leaverCalls, 0);
    EXPECT_EQ(DailyRewardEvent::listenerCount(*engine), 1u);
    // The handler refers to local counters, which are destroyed before the engine because they
    // were declared after it. Detaching here leaves no handler with dangling references.
    DailyRewardEvent::detach(*keeper);
}

TEST(DailyRewardEventTest, AClaimReachesTheListenersOfItsOwnEngineOnly) {
    auto a = fbtest::openScene([](Engine& e) { e.create("Listener").addComponent<ForgetfulListener>(); });
    auto b = fbtest::openScene([](Engine& e) { e.create("Listener").addComponent<ForgetfulListener>(); });
    int aCalls = 0, bCalls = 0;
    auto* la = a->find("Listener")->getComponent<ForgetfulListener>();
    auto* lb = b->find("Listener")->getComponent<ForgetfulListener>();
    DailyRewardEvent::attach(*la, [&](int) { ++aCalls; });
    DailyRewardEvent::attach(*lb, [&](int) { ++bCalls; });
    // Both engines live in one process, so a listener list shared between them would raise aCalls
    // too.
    DailyRewardEvent::raise(*b, 1);
    EXPECT_EQ(aCalls, 0);
    EXPECT_EQ(bCalls, 1);
    b.reset(); // its listener goes with it, never called again
    DailyRewardEvent::raise(*a, 2);
    EXPECT_EQ(aCalls, 1);
    EXPECT_EQ(bCalls, 1);
    DailyRewardEvent::detach(*la);
}

} // namespace
} // namespace fb
