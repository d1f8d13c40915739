#pragma once
#include "engine/core/Component.h"

namespace economy {

/// Adds what the daily-reward calendar hands out to the stored total "MY_REWARD_KEY". While active it
/// listens to the calendar's claim event (attached when it becomes active, detached when it stops);
/// each claim adds the day's amount and saves the profile at once.
///
/// A claim heard while no calendar is running (so no reward can be asked for) is logged and adds
/// nothing; so does a day whose reward amount is negative.
class IntegrationDailyRewards : public fb::Component {
    FB_COMPONENT(IntegrationDailyRewards)
public:
    void onEnable() override;
    void onDisable() override;

    /// The claim of day `day`: logs the reward's unit text and amount, adds the amount.
    void OnClaimPrizeDailyRewards(int day);

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace economy
