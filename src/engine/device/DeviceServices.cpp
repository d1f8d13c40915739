/*
 * Answers questions about the machine from Linux /proc text and the system clock, with overrides
 * tested first. Reachability goes from the override to a kept answer, and only then to the probe
 * or the route tables. The clock runs in one of two modes picked by clockSet_: a stored moment, or
 * the system clock plus an offset. passSimulatedTime drives both the age of the kept network
 * answer and a set clock, so without its call each frame neither moves on by itself.
 */
#include "engine/device/DeviceServices.h"

#include "engine/log/Log.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>

namespace fb {
namespace {

constexpr unsigned long RtfUp = 0x0001;
constexpr unsigned long RtfReject = 0x0200;

// /proc files report a size of 0, so they are read as a stream, not by size.
std::optional<std::string> readText(const char* path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool parseHex(const std::string& s, unsigned long& out) {
    if (s.empty() || s.size() > 16) return false;
    try {
        size_t used = 0;
        // stoul throws when it finds no digit and stops at the first foreign character, so "12g"
        // fails by the used count. The 16-digit cap is what a 64-bit value holds.
        out = std::stoul(s, &used, 16);
        return used == s.size();
    } catch (const std::exception&) {
        return false;
    }
}

// An empty column is not a zero one.
bool allZero(const std::string& s) {
    return !s.empty() && s.find_first_not_of('0') == std::string::npos;
}

bool usableRoute(const std::string& iface, unsigned long flags) {
    return iface != "lo" && (flags & RtfUp) != 0 && (flags & RtfReject) == 0;
}

int64_t systemMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t addSat(int64_t a, int64_t b) {
    int64_t r;
    // Two int64 values overflow only when their signs agree, so the sign of b alone names the
    // limit.
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return r;
}

// Seconds to microseconds, clamped to what an int64 holds (the caller has rejected NaN and infinity).
int64_t toMicros(double seconds) {
    const double us = std::round(seconds * 1e6);
    // The bounds lie just inside 2^63 (about 9.223e18), because casting a double outside the int64
    // range is undefined.
    if (us >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (us <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(us);
}

} // namespace

DeviceServices::DeviceServices() : random_(std::random_device{}()) {}

bool DeviceServices::hasIpv4DefaultRoute(std::string_view procNetRoute) {
    std::istringstream in{std::string(procNetRoute)};
    std::string line;
    std::getline(in, line); // column titles
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string iface, dest, gateway, flagsText, refCnt, use, metric, mask;
        if (!(row >> iface >> dest >> gateway >> flagsText >> refCnt >> use >> metric >> mask)) continue;
        unsigned long flags = 0;
        if (!parseHex(flagsText, flags)) continue;
        // A default route matches every destination, hence both destination and mask are zero.
        // Flags 0003 pass, with the up bit set and the reject bit clear.
        if (allZero(dest) && allZero(mask) && usableRoute(iface, flags)) return true;
    }
    return false;
}

bool DeviceServices::hasIpv6DefaultRoute(std::string_view procNetIpv6Route) {
    std::istringstream in{std::string(procNetIpv6Route)};
    std::string line;
    // Unlike the IPv4 table this one has no title line, so the first line is already a route.
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string dest, destLen, src, srcLen, nextHop, metric, refCnt, use, flagsText, iface;
        if (!(row >> dest >> destLen >> src >> srcLen >> nextHop >> metric >> refCnt >> use >> flagsText >>
              iface))
            continue;
        unsigned long flags = 0;
        if (!parseHex(flagsText, flags)) continue;
        if (dest.size() == 32 && allZero(dest) && allZero(destLen) && usableRoute(iface, flags)) return true;
    }
    return false;
}

bool DeviceServices::readNetwork() {
    if (auto v4 = readText("/proc/net/route"); v4 && hasIpv4DefaultRoute(*v4)) return true;
    if (auto v6 = readText("/proc/net/ipv6_route"); v6 && hasIpv6DefaultRoute(*v6)) return true;
    return false;
}

bool DeviceServices::networkReachable() const {
    if (networkOverride_) return *networkOverride_;
    // At 1/60 s a frame the kept answer lasts about 15 frames. While an override is set this point
    // is not reached, but the age of the answer still grows.
    if (!networkKnown_ || sinceNetworkPoll_ >= NetworkPollSeconds) {
        networkCached_ = networkProbe_ ? networkProbe_() : readNetwork();
        networkKnown_ = true;
        sinceNetworkPoll_ = 0;
    }
    return networkCached_;
}

void DeviceServices::setNetworkProbe(std::function<bool()> probe) {
    networkProbe_ = std::move(probe);
    networkKnown_ = false;
}

int DeviceServices::parseMemTotalMB(std::string_view procMeminfo) {
    std::istringstream in{std::string(procMeminfo)};
    std::string line;
    while (std::getline(in, line)) {
        // The name must open the line, so only a match at position 0 counts. "MemTotal: 2048000
        // kB" gives 2048000 / 1024 = 2000.
        if (line.rfind("MemTotal:", 0) != 0) continue;
        std::istringstream row(line.substr(9));
        long long kb = -1;
        std::string unit;
        if (!(row >> kb) || kb < 0) return 0;
        row >> unit;
        if (!unit.empty() && unit != "kB") return 0;
        const long long mb = kb / 1024;
        return mb > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(mb);
    }
    return 0;
}

int DeviceServices::systemMemoryMB() const {
    if (memoryOverride_) return *memoryOverride_;
    const auto text = readText("/proc/meminfo");
    const int mb = text ? parseMemTotalMB(*text) : 0;
    if (mb == 0) Log::warn("DeviceServices: cannot read MemTotal from /proc/meminfo; reporting 0 MB");
    return mb;
}

void DeviceServices::setScreenSize(int w, int h) {
    if (w < 1 || h < 1 || w > MaxScreenSide || h > MaxScreenSide) {
        Log::warn("DeviceServices: ignored screen size " + std::to_string(w) + " x " + std::to_string(h) +
                  "; keeping " + std::to_string(screenW_) + " x " + std::to_string(screenH_));
        return;
    }
    screenW_ = w;
    screenH_ = h;
}

int DeviceServices::localOffsetMinutesAt(int64_t utcMicros) const {
    if (offsetOverride_) return *offsetOverride_;
    const std::time_t t = static_cast<std::time_t>(DateTime{utcMicros, 0}.unixSeconds());
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return 0;
    // tm_gmtoff is in seconds: 19800 becomes 330 minutes.
    return static_cast<int>(tm.tm_gmtoff / 60);
}

DateTime DeviceServices::utcNow() const {
    DateTime t;
    t.utcMicros = clockSet_ ? setUtcMicros_ : addSat(systemMicros(), advanceMicros_);
    t.offsetMinutes = 0;
    return t;
}

DateTime DeviceServices::now() const {
    DateTime t = utcNow();
    // The offset is looked up for the instant shown, so a clock set to a summer date gets the
    // summer offset whatever the season now.
    t.offsetMinutes = localOffsetMinutesAt(t.utcMicros);
    return t;
}

void DeviceServices::setClock(const DateTime& moment) {
    clockSet_ = true;
    setUtcMicros_ = moment.utcMicros;
    // State first, then the callback: a listener that reads now() gets the new moment.
    if (onClockChange) onClockChange();
}

void DeviceServices::advanceClock(double seconds) {
    if (!std::isfinite(seconds)) {
        Log::warn("DeviceServices: ignored a clock advance that is not a finite number of seconds");
        return;
    }
    // The advance goes to the counter utcNow reads in the current mode; the other one keeps its
    // value.
    if (clockSet_)
        setUtcMicros_ = addSat(setUtcMicros_, toMicros(seconds));
    else
        advanceMicros_ = addSat(advanceMicros_, toMicros(seconds));
    if (onClockChange) onClockChange();
}

void DeviceServices::passSimulatedTime(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return;
    sinceNetworkPoll_ += seconds;
    // The system clock advances by itself, so only a set clock is moved; a 1/60 s frame adds 16667
    // microseconds.
    if (clockSet_) setUtcMicros_ = addSat(setUtcMicros_, toMicros(seconds));
}

void DeviceServices::clearClock() {
    // Both counters are zeroed, so an advance made before setClock does not come back with the
    // system clock.
    clockSet_ = false;
    setUtcMicros_ = 0;
    advanceMicros_ = 0;
    if (onClockChange) onClockChange();
}

} // namespace fb
