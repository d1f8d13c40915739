/*
 * Runs a repeating reward calendar whose lasting state is the last claimed day and its time, both
 * kept in the profile. Each query derives its answer afresh through status(), which compares local
 * day numbers of the last claim and of the shifted clock. A claim stores both values, refreshes
 * the reflected fields and then tells the listeners.
 */
#include "engine/rewards/DailyRewards.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace fb {

EngineLocal<DailyRewards> DailyRewards::instance;

namespace {
constexpr int64_t MicrosPerSecond = 1000000;
constexpr int64_t MicrosPerDay = 86400 * MicrosPerSecond;
} // namespace

std::vector<DailyReward> DailyRewards::defaultRewards() {
    return {{"Stars", 10}, {"Stars", 20},  {"Stars", 30}, {"Stars", 50},
            {"Stars", 75}, {"Stars", 100}, {"Stars", 200}};
}

void DailyRewards::onEnable() {
    if (DailyRewards* other = instance.get(); other && other != this && other->isActiveAndEnabled())
        Log::warn("DailyRewards: a second calendar became active; it replaces the first as the instance");
    instance = Ref<DailyRewards>(this);
    refreshMirrors();
}

void DailyRewards::onDisable() {
    // A calendar enabled later may have taken the instance over, so only the current holder clears
    // it.
    if (instance.get() == this) instance.reset();
}

void DailyRewards::update() {
    refreshMirrors();
}

DailyReward DailyRewards::GetReward(int day) const {
    if (day < 1 || day > DayCount) {
        Log::warn("DailyRewards: no day " + std::to_string(day) + " in a " + std::to_string(DayCount) +
                  "-day calendar; its reward is empty");
        return {};
    }
    // A reward list shorter than the calendar is allowed: with 3 entries, day 5 gives an empty
    // reward without a log line.
    if (static_cast<size_t>(day) > rewards.size()) return {};
    return rewards[static_cast<size_t>(day - 1)];
}

DateTime DailyRewards::now() const {
    DateTime t = device().now();
    // The shift is in seconds and stays in the profile, so it moves both the claim check and the
    // time a claim stores.
    const int64_t shift = static_cast<int64_t>(profile().getInt(DebugTimeKey, 0)) * MicrosPerSecond;
    t.utcMicros += shift;
    return t;
}

std::optional<DateTime> DailyRewards::lastClaimTime() const {
    if (!profile().hasKey(LastRewardTimeKey)) return std::nullopt;
    const std::string text = profile().getString(LastRewardTimeKey);
    if (auto t = DateTime::parse(text)) return t;
    // update() gets here every frame, so a bad value is logged once until a different bad one
    // turns up.
    if (text != reportedBadTime_) {
        reportedBadTime_ = text;
        Log::warn("DailyRewards: the stored \"LastRewardTime\" value \"" + text +
                  "\" is not a date and time; the calendar counts it as no claim yet");
    }
    return std::nullopt;
}

int DailyRewards::lastClaimedDay() const {
    if (!lastClaimTime()) return 0;
    // 0 is no claim yet; a value no claim writes counts as that too, so the next claim is day 1.
    return profile().getIntIn(LastRewardKey, 0, 0, DayCount, 0);
}

DailyRewards::Status DailyRewards::status() const {
    Status s;
    const auto last = lastClaimTime();
    if (!last) {
        s.open = true;
        s.day = 1;
        return s;
    }
    s.hasLast = true;
    s.lastDate = last->localDayNumber();
    const int64_t today = now().localDayNumber();
    // Day 3 leads to 4, the last day wraps to 1, and 0 (no claim) also gives 1.
    const int following = lastClaimedDay() % DayCount + 1;
    s.open = today > s.lastDate;
    // With the last claim on day number 100, 101 continues the run and 102 restarts it if
    // resetOnMissedDay is set. A clock set back to 99 keeps the calendar closed.
    s.day = (s.open && today - s.lastDate > 1 && resetOnMissedDay) ? 1 : following;
    return s;
}

bool DailyRewards::canClaim() const {
    return status().open;
}

int DailyRewards::dayToClaim() const {
    return status().day;
}

double DailyRewards::secondsUntilNextClaim() const {
    const Status s = status();
    if (s.open) return 0;
    const DateTime t = now();
    // The next claim opens at local midnight after the last claim's date, in the zone in force now.
    const int64_t opensUtc =
        (s.lastDate + 1) * MicrosPerDay - static_cast<int64_t>(t.offsetMinutes) * 60 * MicrosPerSecond;
    // The clock is read again after status(), so midnight may pass in between; the clamp keeps the
    // result from going negative.
    return std::max<double>(0, static_cast<double>(opensUtc - t.utcMicros) / MicrosPerSecond);
}

void DailyRewards::Claim() {
    const Status s = status();
    if (!s.open) {
        Log::info("DailyRewards: today's reward is already claimed");
        return;
    }
    // Both values are stored before the event is raised, so listeners already see the claim in the
    // profile.
    profile().setInt(LastRewardKey, s.day);
    profile().setString(LastRewardTimeKey, now().toRoundTrip());
    refreshMirrors();
    DailyRewardEvent::raise(engine(), s.day);
}

void DailyRewards::SetDebugTime(int seconds) {
    profile().setInt(DebugTimeKey, seconds);
}

void DailyRewards::refreshMirrors() {
    const Status s = status();
    nextDay = s.day;
    claimAvailable = s.open;
}

void DailyRewards::reflect(Reflection& r) {
    r.op("Claim", this, &DailyRewards::Claim);
    r.op("SetDebugTime", this, &DailyRewards::SetDebugTime);
    r.field("resetOnMissedDay", resetOnMissedDay);
    r.field("nextDay", nextDay);
    r.field("claimAvailable", claimAvailable);
}

} // namespace fb
