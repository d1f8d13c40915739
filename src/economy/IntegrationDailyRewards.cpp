/*
 * Turns each claim event into an addition to the stored reward total, looking the amount up in the
 * running calendar, since the event carries just the day.
 */
#include "economy/IntegrationDailyRewards.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/rewards/DailyRewards.h"
#include "engine/storage/Profile.h"
#include "services/StoredKeys.h"

namespace keys = services::keys;

namespace economy {

// The lambda captures this, so the listener must be gone before the component is; onDisable
// detaches it by the same owner.
void IntegrationDailyRewards::onEnable() {
    fb::DailyRewardEvent::attach(*this, [this](int day) { OnClaimPrizeDailyRewards(day); });
}

void IntegrationDailyRewards::onDisable() {
    fb::DailyRewardEvent::detach(*this);
}

void IntegrationDailyRewards::OnClaimPrizeDailyRewards(int day) {
    fb::DailyRewards* calendar = fb::DailyRewards::instance.get();
    if (!calendar) {
        fb::Log::warn("IntegrationDailyRewards: a claim of day " + std::to_string(day) +
                      " came while no calendar is running; nothing is added");
        return;
    }
    const fb::DailyReward reward = calendar->GetReward(day);
    fb::Log::info(reward.unit);
    fb::Log::info(std::to_string(reward.amount));
    // A negative amount would lower the total. Zero passes and leaves it unchanged.
    if (reward.amount < 0) {
        fb::Log::warn("IntegrationDailyRewards: day " + std::to_string(day) +
                      " has a negative reward; nothing is added");
        return;
    }
    // A missing total counts as 0.
    profile().addInt(keys::DailyRewardTotal, reward.amount, 0);
    profile().save();
}

void IntegrationDailyRewards::reflect(fb::Reflection& r) {
    r.op("OnClaimPrizeDailyRewards", this, &IntegrationDailyRewards::OnClaimPrizeDailyRewards);
}

} // namespace economy
