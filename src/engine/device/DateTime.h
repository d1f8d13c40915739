#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fb {

/// A moment on the device clock: microseconds since 1970-01-01 00:00 UTC, plus the UTC offset of the
/// local time zone in force at that moment (minutes east of UTC). Plain value type.
struct DateTime {
    int64_t utcMicros = 0;
    int offsetMinutes = 0;

    /// Local wall-clock fields (offset applied).
    int year() const;
    int month() const; ///< 1..12
    int day() const;   ///< 1..31
    int hour() const;
    int minute() const;
    int second() const;
    /// Days since 1970-01-01 of the local calendar date (the daily-reward calendar counts these).
    int64_t localDayNumber() const;

    /// Whole seconds since 1970-01-01 00:00 UTC (rounded down, also before 1970).
    int64_t unixSeconds() const { return utcMicros / 1000000 - (utcMicros % 1000000 < 0 ? 1 : 0); }

    /// ISO 8601 round-trip form with seven fraction digits and the UTC offset:
    /// "2026-12-22T10:00:00.0000000+01:00" (offset 0 prints "+00:00").
    std::string toRoundTrip() const;

    /// Parses the round-trip form, and also the shorter ISO forms "2026-12-22T10:00:00Z",
    /// "2026-12-22T10:00:00+01:00", "2026-12-22T10:00:00.5Z" (1 to 7 fraction digits), and
    /// "2026-12-22T10:00:00" (taken as UTC). Returns nothing for anything else, including
    /// out-of-range fields; never throws.
    static std::optional<DateTime> parse(std::string_view text);
};

} // namespace fb
