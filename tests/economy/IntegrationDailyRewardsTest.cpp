/*
 * Claims days on the engine's reward calendar and checks what the hook beside it writes to the
 * profile. A claim goes from the calendar through the reward event to the hook, which looks up the
 * day's amount and adds it to MY_REWARD_KEY. Some tests call the hook directly instead, to choose
 * the day or to leave the calendar disabled.
 */
#include "economy/IntegrationDailyRewards.h"

#include "engine/core/Engine.h"
#include "engine/device/DateTime.h"
#include "engine/log/Log.h"
#include "engine/rewards/DailyRewards.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <memory>

namespace economy {
namespace {

/// The calendar and the hook on one panel, the hook first so it attaches before any calendar exists.
class IntegrationDailyRewardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = fbtest::makeEngine();
        // The offset and the clock are fixed before the scene opens, so the calendar sees the same
        // day on any machine; 86400 seconds later it is the same hour of the next day.
        engine->device().overrideLocalOffset(0);
        engine->device().setClock(*fb::DateTime::parse("2026-12-22T10:00:00Z"));
        engine->addScene("Gifts", [](fb::Engine& e) {
            auto& panel = e.create("Panel");
            panel.addComponent<IntegrationDailyRewards>();
            panel.addComponent<fb::DailyRewards>();
        });
        engine->openScene(0);
        calendar = fb::DailyRewards::instance.get();
        ASSERT_NE(calendar, nullptr);
    }
    fb::Profile& profile() { return engine->profile(); }

    std::unique_ptr<fb::Engine> engine;
    fb::DailyRewards* calendar = nullptr;
};

TEST_F(IntegrationDailyRewardsTest, EachClaimAddsItsDaysAmountToTheStoredTotal) {
    calendar->Claim();
    EXPECT_EQ(profile().getInt("MY_REWARD_KEY"), 10);
    EXPECT_TRUE(fb::Log::contains("Stars"));
    EXPECT_TRUE(fb::Log::contains("10"));
    engine->device().advanceClock(86400);
    calendar->Claim();
    // Day 2 pays 20 on top of the stored 10, so 30 shows a sum and not an overwrite.
    EXPECT_EQ(profile().getInt("MY_REWARD_KEY"), 30);
    calendar->Claim(); // the same day again: nothing
    EXPECT_EQ(profile().getInt("MY_REWARD_KEY"), 30);
    // The calendar's keys are its own; the hook writes only the total.
    EXPECT_EQ(profile().getInt("LastReward"), 2);
    EXPECT_FALSE(profile().hasKey("Coins"));
}

TEST_F(IntegrationDailyRewardsTest, TheHookListensOnlyWhileActive) {
    auto* hook = engine->find("Panel")->getComponent<IntegrationDailyRewards>();
    EXPECT_TRUE(fb::DailyRewardEvent::attached(*hook));
    hook->setEnabled(false);
    EXPECT_FALSE(fb::DailyRewardEvent::attached(*hook));
    calendar->Claim();
    EXPECT_FALSE(profile().hasKey("MY_REWARD_KEY"));
    hook->setEnabled(true);
    // The day 1 claim came with the hook off, so its 10 is lost; the next claim is day 2 and
    // stores 20, not 30.
    engine->device().advanceClock(86400);
    calendar->Claim();
    EXPECT_EQ(profile().getInt("MY_REWARD_KEY"), 20);
}

TEST_F(IntegrationDailyRewardsTest, AClaimWithoutARunningCalendarAddsNothing) {
    auto* hook = engine->find("Panel")->getComponent<IntegrationDailyRewards>();
    calendar->setEnabled(false);
    hook->OnClaimPrizeDailyRewards(3);
    EXPECT_FALSE(profile().hasKey("MY_REWARD_KEY"));
    EXPECT_TRUE(fb::Log::contains(
        "IntegrationDailyRewards: a claim of day 3 came while no calendar is running; nothing is added"));
}

TEST_F(IntegrationDailyRewardsTest, BadRewardsAddNothing) {
    auto* hook = engine->find("Panel")->getComponent<IntegrationDailyRewards>();
    profile().setInt("MY_REWARD_KEY", 5);
    hook->OnClaimPrizeDailyRewards(9);
    // Day 1 reads rewards[0]; added as it stands, -50 would turn the stored 5 into -45.
    calendar->rewards[0].amount = -50;
    hook->OnClaimPrizeDailyRewards(1);
    EXPECT_EQ(profile().getInt("MY_REWARD_KEY"), 5);
}

} // namespace
} // namespace economy
