/*
 * Checks what the device layer tells a game about its surroundings: network, memory, display,
 * clock, time zone and random numbers. The route and memory parsers are static and get literal
 * text, so their results do not depend on the machine. Other tests build a DeviceServices of their
 * own and steer it through overrides, a network probe or simulated time, then clear the override
 * and look for the machine's own answer. The console log level and the TZ variable belong to the
 * whole process, so tests that change them put them back.
 */
#include "engine/device/DeviceServices.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace fb {
namespace {

constexpr int64_t Second = 1000000;

// Put in front of each case's rows, as the kernel's IPv4 table starts with this line. Addresses
// are hex, and a destination and mask of zeros make a default route.
const char* RouteHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

TEST(DeviceServicesTest, Ipv4DefaultRoute) {
    struct Case {
        const char* rows;
        bool reachable;
    };
    // Flags are hex bits: 0001 up, 0002 gateway, 0200 reject. So 0003 is a usable gateway route,
    // 0002 is not up, and 0201 is up but rejects. "zz" is no hex number, and the last row ends
    // before its flags.
    const Case cases[] = {
        {"eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
         "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n",
         true},
        // Only the local subnet: nothing beyond it is reachable.
        {"eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", false},
        // A default route that is not up.
        {"eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", false},
        // A rejecting default route.
        {"eth0\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0\n", false},
        // Loopback is no way out.
        {"lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", false},
        {"wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n", true},
        {"", false},
        {"garbage line\n\n\t\t\n", false},
        {"eth0\t00000000\t010200C0\tzz\t0\t0\t0\t00000000\t0\t0\t0\n", false},
        {"eth0\t00000000\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        EXPECT_EQ(DeviceServices::hasIpv4DefaultRoute(std::string(RouteHeader) + c.rows), c.reachable);
    }
    EXPECT_FALSE(DeviceServices::hasIpv4DefaultRoute(""));
}

TEST(DeviceServicesTest, Ipv6DefaultRoute) {
    // An IPv6 address is written as 32 hex digits without colons; all zeros with prefix length 00
    // is the default route.
    const std::string zero(32, '0');
    const std::string subnet = "fd000000000000000000000000000000 40 " + zero + " 00 " + zero +
                               " 00000100 00000001 00000000 00000001     eth0\n";
    const std::string viaEth0 = zero + " 00 " + zero +
                                " 00 fd000000000000000000000000000001 00000400 00000002 "
                                "00000000 00000003     eth0\n";
    // The flags, next to last in the row, are 00200200: the reject bit 0200 is set and the up bit
    // 0001 is not.
    const std::string rejectOnLo =
        zero + " 00 " + zero + " 00 " + zero + " ffffffff 00000001 00000000 00200200       lo\n";
    const std::string downOnEth0 =
        zero + " 00 " + zero + " 00 " + zero + " 00000400 00000001 00000000 00000002 eth0\n";
    // One usable default route is enough, even between rows that do not count.
    EXPECT_TRUE(DeviceServices::hasIpv6DefaultRoute(subnet + viaEth0 + rejectOnLo));
    EXPECT_FALSE(DeviceServices::hasIpv6DefaultRoute(subnet + rejectOnLo));
    EXPECT_FALSE(DeviceServices::hasIpv6DefaultRoute(downOnEth0));
    EXPECT_FALSE(DeviceServices::hasIpv6DefaultRoute(""));
    EXPECT_FALSE(DeviceServices::hasIpv6DefaultRoute("not a route table\n"));
}

TEST(DeviceServicesTest, NetworkOverrideWinsUntilCleared) {
    DeviceServices d;
    d.overrideNetwork(false);
    EXPECT_FALSE(d.networkReachable());
    d.overrideNetwork(true);
    EXPECT_TRUE(d.networkReachable());
    d.overrideNetwork(std::nullopt);
    (void)d.networkReachable(); // the machine's own answer, whatever it is
}

TEST(DeviceServicesTest, NetworkIsAskedAFewTimesASecondAndAChangeShowsWithinHalfASecond) {
    DeviceServices d;
    bool up = true;
    int asks = 0;
    // The probe captures by reference, so flipping `up` later changes what the next poll finds.
    d.setNetworkProbe([&] {
        ++asks;
        return up;
    });
    const double frame = 1.0 / 60;
    // Asked every frame for ten seconds of frames: the machine is asked at most four times a second.
    for (int i = 0; i < 600; ++i) {
        d.passSimulatedTime(frame);
        EXPECT_TRUE(d.networkReachable());
    }
    // Ten seconds at four polls a second make 40, plus one for the first question. The lower bound
    // shows that polling goes on instead of keeping the first answer.
    EXPECT_LE(asks, 41);
    EXPECT_GE(asks, 30);
    // A change at any moment between polls shows within half a second of frames.
    for (int offset = 0; offset < 20; ++offset) {
        // The previous round ended on the poll that saw its change, so `offset` moves the next
        // change to a different point between two polls.
        for (int i = 0; i < offset; ++i) {
            d.passSimulatedTime(frame);
            (void)d.networkReachable();
        }
        up = !up;
        int frames = 0;
        // The cap of 120 frames, two seconds, ends the loop if the change never shows; the check
        // below then fails instead of the test hanging.
        while (d.networkReachable() != up && frames < 120) {
            d.passSimulatedTime(frame);
            ++frames;
        }
        // 30 frames are exactly half a second and pass, 31 do not; the small term absorbs
        // floating-point rounding.
        EXPECT_LE(frames * frame, 0.5 + 1e-9) << "change " << offset;
    }
    // An override still wins at once, and clearing it gives the probe's answer back.
    d.overrideNetwork(!up);
    EXPECT_EQ(d.networkReachable(), !up);
    d.overrideNetwork(std::nullopt);
    EXPECT_EQ(d.networkReachable(), up);
}

TEST(DeviceServicesTest, MemoryFromMeminfo) {
    // 24680648 / 1024 is 24102 with 200 kB left over, which are dropped.
    EXPECT_EQ(DeviceServices::parseMemTotalMB("MemTotal:       24680648 kB\nMemFree:        24318348 kB\n"),
              24102);
    EXPECT_EQ(DeviceServices::parseMemTotalMB("MemFree: 100 kB\nMemTotal: 2048 kB\n"), 2);
    // 0 stands for an unknown size: no MemTotal line, no number, a negative one, or a unit other
    // than kB.
    EXPECT_EQ(DeviceServices::parseMemTotalMB("MemFree: 100 kB\n"), 0);
    EXPECT_EQ(DeviceServices::parseMemTotalMB("MemTotal: lots kB\n"), 0);
    EXPECT_EQ(DeviceServices::parseMemTotalMB("MemTotal: -5 kB\n"), 0);
    EXPECT_EQ(DeviceServices::parseMemTotalMB("MemTotal: 5 pages\n"), 0);
    EXPECT_EQ(DeviceServices::parseMemTotalMB(""), 0);

    DeviceServices d;
    EXPECT_GT(d.systemMemoryMB(), 0); // every Linux machine has /proc/meminfo
    d.overrideSystemMemoryMB(512);
    EXPECT_EQ(d.systemMemoryMB(), 512);
    d.overrideSystemMemoryMB(std::nullopt);
    EXPECT_GT(d.systemMemoryMB(), 0);
}

TEST(DeviceServicesTest, DisplaySettingsKeepTheirDefaultsAndValues) {
    Log::setConsoleLevel(Log::Level::Off);
    DeviceServices d;
    EXPECT_EQ(d.screenWidth(), 1080);
    EXPECT_EQ(d.screenHeight(), 1920);
    EXPECT_EQ(d.sleepTimeout(), 120);
    EXPECT_EQ(d.textureQuality(), 0);
    EXPECT_EQ(d.pixelLightCount(), 4);
    EXPECT_EQ(d.targetFrameRate(), -1);
    d.setScreenSize(720, 1280);
    EXPECT_EQ(d.screenWidth(), 720);
    EXPECT_EQ(d.screenHeight(), 1280);
    // Sizes out of range are refused, not clamped: 720 x 1280 still stands after all four calls.
    d.setScreenSize(0, 1280);
    d.setScreenSize(720, -1);
    d.setScreenSize(2147483647, 1280); // the pictures sized for it would take gigabytes
    d.setScreenSize(720, DeviceServices::MaxScreenSide + 1);
    EXPECT_EQ(d.screenWidth(), 720);
    EXPECT_EQ(d.screenHeight(), 1280);
    d.setSleepTimeout(DeviceServices::NeverSleep);
    EXPECT_EQ(d.sleepTimeout(), -1);
    EXPECT_FALSE(d.quitRequested());
    d.quit();
    EXPECT_TRUE(d.quitRequested());
    // EXPECT failures do not leave the test, so this line is reached and later tests log again.
    Log::setConsoleLevel(Log::Level::Warn);
}

TEST(DeviceServicesTest, SetClockMovesOnWithSimulatedTimeOnly) {
    DeviceServices d;
    // A forced offset of 60 minutes keeps the local time below independent of the machine's zone.
    d.overrideLocalOffset(60);
    const DateTime start = *DateTime::parse("2026-12-22T09:00:00Z");
    d.setClock(start);
    EXPECT_EQ(d.utcNow().utcMicros, start.utcMicros);
    EXPECT_EQ(d.utcNow().offsetMinutes, 0);
    EXPECT_EQ(d.now().utcMicros, start.utcMicros);
    // The offset changes only how the moment is written: 09:00 UTC reads as 10:00+01:00.
    EXPECT_EQ(d.now().toRoundTrip(), "2026-12-22T10:00:00.0000000+01:00");

    for (int frame = 0; frame < 50; ++frame)
        d.passSimulatedTime(0.02);
    // 50 frames of 0.02 s are exactly 1,000,000 microseconds; the equality leaves no room for
    // rounding that adds up over frames.
    EXPECT_EQ(d.utcNow().utcMicros, start.utcMicros + Second);

    d.advanceClock(3600);
    EXPECT_EQ(d.now().hour(), 11);
    d.advanceClock(-7200);
    // One hour forward and two back leave the clock an hour behind, with the simulated second
    // kept.
    EXPECT_EQ(d.utcNow().utcMicros, start.utcMicros + Second - 3600 * Second);

    // Bad durations do not move the clock.
    const int64_t before = d.utcNow().utcMicros;
    // Simulated time cannot run backwards, while advanceClock takes negative values, as above, and
    // ignores only those that are not finite.
    d.passSimulatedTime(-1.0);
    d.passSimulatedTime(NAN);
    d.passSimulatedTime(INFINITY);
    Log::setConsoleLevel(Log::Level::Off);
    d.advanceClock(NAN);
    d.advanceClock(-INFINITY);
    Log::setConsoleLevel(Log::Level::Warn);
    EXPECT_EQ(d.utcNow().utcMicros, before);
}

int64_t systemMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

TEST(DeviceServicesTest, WithoutSetClockTheSystemClockIsOffset) {
    DeviceServices d;
    d.passSimulatedTime(1000); // moves only a set clock
    // The 1000 seconds passed above would break the 60-second tolerance if they counted; the
    // tolerance itself covers the time between the two clock readings.
    EXPECT_NEAR(static_cast<double>(d.utcNow().utcMicros - systemMicros()), 0.0, 60.0 * Second);
    d.advanceClock(86400);
    EXPECT_NEAR(static_cast<double>(d.utcNow().utcMicros - systemMicros()), 86400.0 * Second, 60.0 * Second);

    d.setClock(*DateTime::parse("2000-01-01T00:00:00Z"));
    EXPECT_EQ(d.utcNow().year(), 2000);
    d.clearClock();
    // The day added earlier is gone too, not just the set date.
    EXPECT_NEAR(static_cast<double>(d.utcNow().utcMicros - systemMicros()), 0.0, 60.0 * Second);
}

// Switches the process's zone for one test and puts the old one back.
class ZoneScope {
public:
    explicit ZoneScope(const char* tz) {
        // Copied into a string because setenv may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", tz, 1);
        // The C library takes up a changed TZ for certain only after tzset.
        tzset();
    }
    ~ZoneScope() {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set, which differs from set to "": the destructor then removes the
    // variable.
    std::optional<std::string> old_;
};

TEST(DeviceServicesTest, LocalOffsetIsTheZonesAtThatMoment) {
    // A POSIX rule needs no zone database. Its sign is reversed, so CET-1 is UTC+1; summer time
    // runs from the last Sunday of March to the last Sunday of October.
    ZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
    DeviceServices d;
    d.setClock(*DateTime::parse("2026-01-15T12:00:00Z"));
    EXPECT_EQ(d.now().offsetMinutes, 60);
    EXPECT_EQ(d.now().hour(), 13);
    d.setClock(*DateTime::parse("2026-07-15T12:00:00Z"));
    EXPECT_EQ(d.now().offsetMinutes, 120);
    EXPECT_EQ(d.now().hour(), 14);
    // The moment's own offset fixes nothing: the zone decides.
    d.setClock(*DateTime::parse("2026-07-15T12:00:00-05:00"));
    EXPECT_EQ(d.now().offsetMinutes, 120);
    // 12:00-05:00 is 17:00 UTC, and the zone's two summer hours make it 19.
    EXPECT_EQ(d.now().hour(), 19);

    d.overrideLocalOffset(-300);
    EXPECT_EQ(d.now().offsetMinutes, -300);
    EXPECT_EQ(d.now().hour(), 12);
    d.clearClock();
    EXPECT_EQ(d.now().offsetMinutes, -300); // clearing the clock leaves the forced zone
    d.overrideLocalOffset(std::nullopt);
    const int offset = d.now().offsetMinutes;
    // The clock is the system's again, so the season in which the test runs decides between the
    // two offsets.
    EXPECT_TRUE(offset == 60 || offset == 120) << offset;
}

TEST(DeviceServicesTest, RandomIsSeedable) {
    DeviceServices a, b;
    a.random().seed(99);
    b.random().seed(99);
    // Draws alternate between the two objects, so the values match only if each has a generator of
    // its own.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(a.random().range(0, 1000000), b.random().range(0, 1000000));
}

} // namespace
} // namespace fb
