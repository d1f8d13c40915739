#pragma once
#include "engine/core/Component.h"
#include "engine/core/EngineLocal.h"
#include "engine/device/DateTime.h"
#include "engine/rewards/DailyReward.h"
#include "engine/rewards/DailyRewardEvent.h"

#include <optional>
#include <string>
#include <vector>

namespace fb {

/// A seven-day reward calendar: one claim per calendar day of the device clock, days 1 to 7 in a row,
/// then day 1 again. Each claim raises the claim event (DailyRewardEvent) with the day claimed; the
/// calendar itself credits nothing, the listeners decide what a reward is worth.
///
/// Rules:
/// - A claim is open when nothing was claimed yet, or when the local calendar date of now is later than
///   that of the last claim. A clock set back before the last claim's date keeps the calendar closed
///   until that date has passed again.
/// - The day claimed follows the last one (7 is followed by 1). With resetOnMissedDay, a gap of more than
///   one calendar date since the last claim starts again at day 1.
///
/// Stored keys (its own; no other part of the app may use these names):
/// - "LastReward" (int): the day last claimed, 1 to 7; 0 or absent before the first claim.
/// - "LastRewardTime" (string): the moment of the last claim in the round-trip form
///   ("2026-12-22T10:00:00.0000000+01:00"). A value that does not parse counts as no claim yet (logged).
/// - "DebugTime" (int): seconds added to the device clock when the calendar reads it, for trying the
///   calendar out; 0 when absent. Set through SetDebugTime.
///
/// Exactly one calendar is meant to be active at a time: it publishes itself in `instance` when it
/// becomes active and enabled, and clears it when it stops being so.
class DailyRewards : public Component {
    FB_COMPONENT(DailyRewards)
public:
    static constexpr int DayCount = 7;
    static constexpr const char* LastRewardKey = "LastReward";
    static constexpr const char* LastRewardTimeKey = "LastRewardTime";
    static constexpr const char* DebugTimeKey = "DebugTime";

    /// The active calendar, or empty.
    static EngineLocal<DailyRewards> instance;

    /// Designer data: the reward of day d is entry d - 1. Fewer than seven entries leave the missing days
    /// without a reward (unit "", amount 0).
    std::vector<DailyReward> rewards = defaultRewards();
    /// Start again at day 1 when a calendar date was skipped.
    bool resetOnMissedDay = true;

    /// Shown for inspection, refreshed every frame and after a claim.
    int nextDay = 1;
    bool claimAvailable = false;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    /// The reward of day `day` (1 to 7); outside that range, unit "" and amount 0, logged.
    DailyReward GetReward(int day) const;
    /// The calendar's clock: the device clock plus "DebugTime" seconds.
    DateTime now() const;
    /// Whether a claim is open now.
    bool canClaim() const;
    /// The day the next claim gives (today's when open, else the next open date's).
    int dayToClaim() const;
    /// "LastReward" when it is a day 1 to 7 and its moment parses; 0 otherwise.
    int lastClaimedDay() const;
    /// The moment of the last claim, when stored and readable.
    std::optional<DateTime> lastClaimTime() const;
    /// Seconds from now until the next claim opens; 0 when it is open.
    double secondsUntilNextClaim() const;

    /// Claims today's day: writes "LastReward" and "LastRewardTime", then raises the claim event with the
    /// day. When no claim is open it logs that and does nothing.
    void Claim();
    /// Stores "DebugTime" (seconds added to the device clock).
    void SetDebugTime(int seconds);

    /// Days 1 to 7: 10, 20, 30, 50, 75, 100 and 200 "Stars".
    static std::vector<DailyReward> defaultRewards();

protected:
    void reflect(Reflection& r) override;

private:
    struct Status {
        bool open = false;
        int day = 1;
        int64_t lastDate = 0; ///< local date number of the last claim, when hasLast
        bool hasLast = false;
    };
    Status status() const;
    void refreshMirrors();
    /// The last stored moment text that failed to parse, so each bad value is logged once.
    mutable std::string reportedBadTime_;
};

} // namespace fb
