/*
 * Counts down twelve hours from the moment the component awakes and writes the remainder into a
 * text label. `awake` stores the start time, `startReward` only switches the display on, and
 * `update` then recomputes the remainder from the clock, so frame times never add up to an error.
 */
#include "carrom/_Time_tester.h"

#include "engine/core/Engine.h"

#include <cstdio>

namespace carrom {

namespace {
constexpr int64_t Second = 1000000;
constexpr int64_t TwelveHours = 12 * 3600 * Second;

std::string twoDigits(int64_t v) {
    char buf[24];
    // The sign is printed apart from the digits because "%02lld" counts it in the width: -5 would
    // give "-5" instead of "-05".
    if (v < 0)
        std::snprintf(buf, sizeof buf, "-%02lld", static_cast<long long>(-v));
    else
        std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(v));
    return buf;
}
} // namespace

void _Time_tester::awake() {
    leaveDateTime = device().now();
}

void _Time_tester::update() {
    if (!isreward) return;
    // A late `startReward` does not restart the period: called one hour after `awake`, it shows
    // 11:00:00.
    WaitTime = TwelveHours - (device().now().utcMicros - leaveDateTime.utcMicros);
    if (auto* t = TimeChecktext.get()) t->setText(format(WaitTime));
}

void _Time_tester::startReward() {
    isreward = true;
}

std::string _Time_tester::format(int64_t spanMicros) {
    // Components as a time span gives them: each truncated toward zero, carrying the span's sign.
    int64_t hours = (spanMicros / (3600 * Second)) % 24;
    int64_t minutes = (spanMicros / (60 * Second)) % 60;
    // 3,661,000,000 microseconds come out as 01:01:01.
    int64_t seconds = (spanMicros / Second) % 60;
    return twoDigits(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(seconds);
}

void _Time_tester::reflect(fb::Reflection& r) {
    r.op("startReward", this, &_Time_tester::startReward);
    r.field("TimeChecktext", TimeChecktext);
    fb::Reflection::Field f;
    f.get = [this]() -> nlohmann::json { return leaveDateTime.toRoundTrip(); };
    r.fields()["leaveDateTime"] = std::move(f);
    r.field("isreward", isreward);
    r.field("WaitTime", WaitTime);
}

} // namespace carrom
