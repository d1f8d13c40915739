/*
 * Converts between a microsecond count with a UTC offset, calendar fields and ISO 8601 text.
 * Reading a field adds the offset first, then splits the local count into a day number and a time
 * within that day, and the day number becomes year, month and day. Parsing goes the other way: it
 * checks the text from left to right, builds the local count and subtracts the offset.
 */
#include "engine/device/DateTime.h"

#include <cstdio>
#include <limits>

namespace fb {
namespace {

constexpr int64_t MicrosPerSecond = 1000000;
constexpr int64_t MicrosPerDay = 86400 * MicrosPerSecond;
// Offsets beyond +-14:00 exist in no time zone; a text that carries one is rejected.
constexpr int MaxOffsetMinutes = 14 * 60;

// Rounds towards minus infinity where plain division rounds towards zero. One microsecond before
// 1970 must fall on day -1: -1 / MicrosPerDay is 0, and the correction for differing signs makes
// it -1.
int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Proleptic Gregorian calendar to and from a day count since 1970-01-01 (days_from_civil and
// civil_from_days, exact for every year an int64 day count can hold).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Counts years from March, so January and February belong to the year before and a leap day
    // comes last, where it shifts no other month.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the shifted year is 1969, era 4, yoe 369 and doy 306. That makes doe 135080,
    // and 4 * 146097 + 135080 - 719468 is 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int64_t year;
    unsigned month;
    unsigned day;
};

// Inverse of daysFromCivil. Day 0 gives era 4, doe 135080, yoe 369 and doy 306, then mp 10 and d
// 1. Month 10 counted from March is January, so the year goes up by one to 1970.
Civil civilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

bool isLeap(int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must already be 1 to 12, since it indexes the table directly.
unsigned daysInMonth(int64_t y, unsigned m) {
    static constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Saturates instead of overflowing, so absurd values give absurd dates rather than undefined behaviour.
int64_t addSat(int64_t a, int64_t b) {
    int64_t r;
    // A sum overflows only when both terms have the same sign, so the sign of b tells which limit
    // was passed.
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return r;
}

int64_t localMicros(const DateTime& t) {
    return addSat(t.utcMicros, static_cast<int64_t>(t.offsetMinutes) * 60 * MicrosPerSecond);
}

// Time since local midnight. Flooring keeps it positive before 1970: -1 at offset 0 gives
// 86399999999, which reads as 23:59:59.
int64_t microsOfDay(const DateTime& t) {
    const int64_t local = localMicros(t);
    return local - floorDiv(local, MicrosPerDay) * MicrosPerDay;
}

// Reads exactly `count` decimal digits at `pos`, moving `pos` past them.
bool digits(std::string_view s, size_t& pos, int count, int& out) {
    // On failure neither pos nor out changes, because both are written only after the last digit
    // has passed.
    if (pos + static_cast<size_t>(count) > s.size()) return false;
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const char c = s[pos + static_cast<size_t>(i)];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    pos += static_cast<size_t>(count);
    out = v;
    return true;
}

bool expect(std::string_view s, size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

} // namespace

int64_t DateTime::localDayNumber() const {
    // The offset can move the date: 23:30 UTC on day 0 with offset 60 is 00:30 on day 1.
    return floorDiv(localMicros(*this), MicrosPerDay);
}

int DateTime::year() const {
    return static_cast<int>(civilFromDays(localDayNumber()).year);
}
int DateTime::month() const {
    return static_cast<int>(civilFromDays(localDayNumber()).month);
}
int DateTime::day() const {
    return static_cast<int>(civilFromDays(localDayNumber()).day);
}
int DateTime::hour() const {
    return static_cast<int>(microsOfDay(*this) / (3600 * MicrosPerSecond));
}
int DateTime::minute() const {
    return static_cast<int>(microsOfDay(*this) / (60 * MicrosPerSecond) % 60);
}
int DateTime::second() const {
    return static_cast<int>(microsOfDay(*this) / MicrosPerSecond % 60);
}

std::string DateTime::toRoundTrip() const {
    const int64_t local = localMicros(*this);
    const Civil c = civilFromDays(floorDiv(local, MicrosPerDay));
    const int64_t inDay = local - floorDiv(local, MicrosPerDay) * MicrosPerDay;
    const int64_t secs = inDay / MicrosPerSecond;
    // Seven fraction digits are 100-nanosecond ticks; the clock keeps microseconds, so the last is 0.
    const int64_t ticks = (inDay % MicrosPerSecond) * 10;
    // The sign is printed separately, so the hours and minutes come from the magnitude. Offset -30
    // prints "-00:30"; its hour part alone is 0 and would lose the minus.
    const long long off = offsetMinutes < 0 ? -static_cast<long long>(offsetMinutes) : offsetMinutes;
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%07lld%c%02lld:%02lld",
                  static_cast<long long>(c.year), c.month, c.day, static_cast<long long>(secs / 3600),
                  static_cast<long long>(secs / 60 % 60), static_cast<long long>(secs % 60),
                  static_cast<long long>(ticks), offsetMinutes < 0 ? '-' : '+', off / 60, off % 60);
    return buf;
}

std::optional<DateTime> DateTime::parse(std::string_view s) {
    size_t p = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    if (!digits(s, p, 4, y) || !expect(s, p, '-') || !digits(s, p, 2, mo) || !expect(s, p, '-') ||
        !digits(s, p, 2, d) || !expect(s, p, 'T') || !digits(s, p, 2, h) || !expect(s, p, ':') ||
        !digits(s, p, 2, mi) || !expect(s, p, ':') || !digits(s, p, 2, sec))
        return std::nullopt;
    // The month is checked before daysInMonth uses it as an index. Second 60 is rejected, so a
    // leap second does not parse.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 ||
        static_cast<unsigned>(d) > daysInMonth(y, static_cast<unsigned>(mo)) || h > 23 || mi > 59 || sec > 59)
        return std::nullopt;

    int64_t fracMicros = 0;
    if (p < s.size() && s[p] == '.') {
        ++p;
        int count = 0;
        int64_t ticks = 0;
        while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
            if (++count > 7) return std::nullopt;
            ticks = ticks * 10 + (s[p] - '0');
            ++p;
        }
        if (count == 0) return std::nullopt;
        // Pads the fraction to seven digits so its place value is fixed: ".5" becomes 5000000
        // ticks, then 500000 microseconds. A seventh digit is read but dropped by the division.
        for (int i = count; i < 7; ++i)
            ticks *= 10;
        fracMicros = ticks / 10;
    }

    // Text that ends here, or ends in Z, keeps offset 0 and is taken as UTC.
    int offset = 0;
    if (p < s.size()) {
        if (s[p] == 'Z') {
            ++p;
        } else if (s[p] == '+' || s[p] == '-') {
            const bool negative = s[p] == '-';
            ++p;
            int oh = 0, om = 0;
            if (!digits(s, p, 2, oh) || !expect(s, p, ':') || !digits(s, p, 2, om)) return std::nullopt;
            // The limit applies to the total, so 14:00 passes as 840 minutes and 14:01 fails.
            if (om > 59 || oh * 60 + om > MaxOffsetMinutes) return std::nullopt;
            offset = (negative ? -1 : 1) * (oh * 60 + om);
        } else {
            return std::nullopt;
        }
    }
    // Anything left after the zone makes the whole text invalid.
    if (p != s.size()) return std::nullopt;

    const int64_t days = daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    // Four-digit years keep this near 2.5e17 at most, well inside an int64, so plain arithmetic is
    // enough here.
    const int64_t local =
        days * MicrosPerDay + (static_cast<int64_t>(h) * 3600 + mi * 60 + sec) * MicrosPerSecond + fracMicros;
    DateTime t;
    t.offsetMinutes = offset;
    // East of UTC the local clock is ahead, so the offset is subtracted: 10:00 at +01:00 is stored
    // as 09:00 UTC.
    t.utcMicros = local - static_cast<int64_t>(offset) * 60 * MicrosPerSecond;
    return t;
}

} // namespace fb
