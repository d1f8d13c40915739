/*
 * Checks that DateTime turns text into a moment and back without loss. A moment is held as
 * microseconds since 1970 in UTC plus an offset in minutes, and the offset changes how the local
 * fields and the text read, not the moment itself. The tests get their values from parse or from
 * the at helper, then compare the two numbers, the calendar fields or the text from toRoundTrip.
 */
#include "engine/device/DateTime.h"

#include <gtest/gtest.h>

#include <string>

namespace fb {
namespace {

constexpr int64_t Second = 1000000;

// 2026-12-22T09:00:00Z
constexpr int64_t Dec22At9Utc = 1797930000 * Second;

// Builds a moment straight from its two numbers, so printing and local fields can be checked
// without going through parse.
DateTime at(int64_t utcMicros, int offsetMinutes) {
    DateTime t;
    t.utcMicros = utcMicros;
    t.offsetMinutes = offsetMinutes;
    return t;
}

TEST(DateTimeTest, RoundTripFormPrintsLocalTimeWithSevenDigitsAndTheOffset) {
    struct Case {
        int64_t utcMicros;
        int offset;
        const char* text;
    };
    // Each text is the UTC moment shifted by the offset: 09:00 less 330 minutes prints 03:30, and
    // less 600 minutes falls on the day before. The seventh digit is 0 because the value stops at
    // microseconds.
    const Case cases[] = {
        {Dec22At9Utc, 60, "2026-12-22T10:00:00.0000000+01:00"},
        {Dec22At9Utc, 0, "2026-12-22T09:00:00.0000000+00:00"},
        {Dec22At9Utc, -330, "2026-12-22T03:30:00.0000000-05:30"},
        {Dec22At9Utc + 123456, 0, "2026-12-22T09:00:00.1234560+00:00"},
        {Dec22At9Utc, 14 * 60, "2026-12-22T23:00:00.0000000+14:00"},
        {Dec22At9Utc, -600, "2026-12-21T23:00:00.0000000-10:00"},
        {0, 0, "1970-01-01T00:00:00.0000000+00:00"},
        {-1, 0, "1969-12-31T23:59:59.9999990+00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const DateTime t = at(c.utcMicros, c.offset);
        EXPECT_EQ(t.toRoundTrip(), c.text);
        const auto back = DateTime::parse(c.text);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->utcMicros, c.utcMicros);
        EXPECT_EQ(back->offsetMinutes, c.offset);
        EXPECT_EQ(back->toRoundTrip(), c.text);
    }
}

TEST(DateTimeTest, ShortFormsParse) {
    struct Case {
        const char* text;
        int64_t utcMicros;
        int offset;
    };
    // A missing zone counts as UTC, a fraction may have one to seven digits, and -00:00 is taken
    // as plain 0. The last row is 00:30, which is 8 h 30 min before the 09:00 base.
    const Case cases[] = {
        {"2026-12-22T09:00:00Z", Dec22At9Utc, 0},
        {"2026-12-22T10:00:00+01:00", Dec22At9Utc, 60},
        {"2026-12-22T04:00:00-05:00", Dec22At9Utc, -300},
        {"2026-12-22T09:00:00.5Z", Dec22At9Utc + Second / 2, 0},
        {"2026-12-22T09:00:00.123456Z", Dec22At9Utc + 123456, 0},
        // The seventh digit is below the clock's microsecond and is dropped.
        {"2026-12-22T09:00:00.1234567Z", Dec22At9Utc + 123456, 0},
        {"2026-12-22T09:00:00", Dec22At9Utc, 0},
        {"2026-12-22T10:00:00.25+01:00", Dec22At9Utc + Second / 4, 60},
        {"2024-02-29T12:00:00Z", 1709208000 * Second, 0},
        {"2026-12-22T00:30:00-00:00", Dec22At9Utc - 8 * 3600 * Second - 30 * 60 * Second, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto t = DateTime::parse(c.text);
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(t->utcMicros, c.utcMicros);
        EXPECT_EQ(t->offsetMinutes, c.offset);
    }
}

TEST(DateTimeTest, BadTextGivesNothing) {
    // Fields have fixed widths and upper-case T and Z, with nothing before or after them. Days the
    // month lacks are refused too: 1900 divides by 100 but not by 400, so it has no 29 February.
    const char* cases[] = {
        "",
        "garbage",
        "2026-12-22",
        "2026-12-22 10:00:00Z",
        "2026-12-22t10:00:00Z",
        "2026-12-22T10:00Z",
        "2026-12-22T10:00:00z",
        "2026-12-22T10:00:00Zjunk",
        "2026-12-22T10:00:00.Z",
        "2026-12-22T10:00:00.12345678Z",
        "2026-12-22T10:00:00+01",
        "2026-12-22T10:00:00+0100",
        "2026-12-22T10:00:00+01:60",
        "2026-12-22T10:00:00+15:00",
        "2026-12-22T10:00:00.0000000+01:00 ",
        " 2026-12-22T10:00:00Z",
        "2026-13-01T00:00:00Z",
        "2026-00-01T00:00:00Z",
        "2026-12-00T00:00:00Z",
        "2026-12-32T00:00:00Z",
        "2026-02-29T00:00:00Z",
        "1900-02-29T00:00:00Z",
        "2026-04-31T00:00:00Z",
        "2026-12-22T24:00:00Z",
        "2026-12-22T10:60:00Z",
        "2026-12-22T10:00:60Z",
        "0000-01-01T00:00:00Z",
        "2026-1-01T00:00:00Z",
        "+2026-12-22T10:00:00Z",
        "-026-12-22T10:00:00Z",
        "2026-12-22T1a:00:00Z",
    };
    for (const char* text : cases)
        EXPECT_FALSE(DateTime::parse(text).has_value()) << '"' << text << '"';
    // Text that continues past the end of the view is not read.
    const std::string longer = "2026-12-22T10:00:00Z";
    // The view ends after one digit of the seconds, while the string behind it goes on with "0Z";
    // a parser that read on would wrongly succeed.
    EXPECT_FALSE(DateTime::parse(std::string_view(longer).substr(0, 18)).has_value());
}

TEST(DateTimeTest, LocalFieldsApplyTheOffset) {
    // 2026-12-31T23:30:00Z seen an hour east of UTC is already the next year.
    const DateTime t = *DateTime::parse("2026-12-31T23:30:00Z");
    const DateTime east = at(t.utcMicros, 60);
    EXPECT_EQ(east.year(), 2027);
    EXPECT_EQ(east.month(), 1);
    EXPECT_EQ(east.day(), 1);
    EXPECT_EQ(east.hour(), 0);
    EXPECT_EQ(east.minute(), 30);
    EXPECT_EQ(east.second(), 0);
    EXPECT_EQ(east.localDayNumber(), t.localDayNumber() + 1);
    EXPECT_EQ(t.year(), 2026);
    EXPECT_EQ(t.hour(), 23);
}

TEST(DateTimeTest, BeforeTheEpochRoundsDown) {
    // One microsecond before the epoch belongs to second -1 and day -1. Plain C++ division
    // truncates towards zero and would give 0 for both.
    const DateTime t = at(-1, 0);
    EXPECT_EQ(t.unixSeconds(), -1);
    EXPECT_EQ(t.localDayNumber(), -1);
    EXPECT_EQ(t.year(), 1969);
    EXPECT_EQ(t.month(), 12);
    EXPECT_EQ(t.day(), 31);
    EXPECT_EQ(t.hour(), 23);
    EXPECT_EQ(t.minute(), 59);
    EXPECT_EQ(t.second(), 59);
    EXPECT_EQ(at(-Second, 0).unixSeconds(), -1);
    EXPECT_EQ(at(-Second - 1, 0).unixSeconds(), -2);
    EXPECT_EQ(at(Second - 1, 0).unixSeconds(), 0);
    EXPECT_EQ(at(0, 0).localDayNumber(), 0);
    // Local time decides the day: midnight UTC seen one minute west is 23:59 the day before.
    EXPECT_EQ(at(0, -1).localDayNumber(), -1);
}

TEST(DateTimeTest, CalendarHoldsOverCenturiesAndLeapDays) {
    // The 2000 row already lies in March by UTC, as its offset adds 12 hours. The 2100 row lies on
    // 28 February by UTC, as 2100 has no leap day.
    const char* texts[] = {"0001-01-01T00:00:00.0000000+00:00", "1600-02-29T12:34:56.0000010+00:00",
                           "2000-02-29T23:59:59.9999990-12:00", "2100-03-01T00:00:00.0000000+05:45",
                           "9999-12-31T23:59:59.9999990+00:00"};
    for (const char* text : texts) {
        const auto t = DateTime::parse(text);
        ASSERT_TRUE(t.has_value()) << text;
        EXPECT_EQ(t->toRoundTrip(), text);
    }
    EXPECT_EQ(DateTime::parse("1970-01-02T00:00:00Z")->localDayNumber(), 1);
    EXPECT_EQ(DateTime::parse("2000-03-01T00:00:00Z")->localDayNumber() -
                  DateTime::parse("2000-02-28T00:00:00Z")->localDayNumber(),
              2);
}

} // namespace
} // namespace fb
