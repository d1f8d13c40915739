#pragma once
#include "engine/device/DateTime.h"
#include "engine/device/Random.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace fb {

/// What the game asks of the device, behind one interface. By default every answer comes from the real
/// machine; tests and the scenario driver override answers (network, clock, screen) and the overrides
/// win until cleared. One instance belongs to the engine.
class DeviceServices {
public:
    DeviceServices();

    // --- Network reachability -------------------------------------------------------------------
    /// Real answer: whether the machine has a usable non-loopback route: a default route that is up
    /// (the kernel drops or marks down the routes of an interface that goes down), on an interface other
    /// than lo, in /proc/net/route or /proc/net/ipv6_route. Overridable.
    ///
    /// The machine is asked at most once per NetworkPollSeconds of frame time (passSimulatedTime), and
    /// the answer is kept in between, so asking every frame costs nothing and a change shows within
    /// that period plus a frame. The first question always asks.
    bool networkReachable() const;
    void overrideNetwork(std::optional<bool> reachable) { networkOverride_ = reachable; }
    static constexpr double NetworkPollSeconds = 0.25;
    /// Replaces how the machine is asked (tests count and steer the asks); an empty function puts the
    /// route tables back. The next question asks the new probe.
    void setNetworkProbe(std::function<bool()> probe);
    /// The parsers behind the real answer, given the text of /proc/net/route and /proc/net/ipv6_route:
    /// whether it holds a default route that is up (RTF_UP), not rejecting, and not on lo.
    static bool hasIpv4DefaultRoute(std::string_view procNetRoute);
    static bool hasIpv6DefaultRoute(std::string_view procNetIpv6Route);

    // --- Memory -------------------------------------------------------------------------------------
    /// System memory in megabytes, from /proc/meminfo (MemTotal); 0 when it cannot be read.
    int systemMemoryMB() const;
    void overrideSystemMemoryMB(std::optional<int> mb) { memoryOverride_ = mb; }
    /// MemTotal in megabytes from the text of /proc/meminfo; 0 when the line is missing or malformed.
    static int parseMemTotalMB(std::string_view procMeminfo);

    // --- Screen and display settings -----------------------------------------------------------------
    /// Screen size in pixels. Default 1080 x 1920 (portrait phone); the window sets the real size.
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    /// Sides from 1 to MaxScreenSide pixels; others are bad device data: logged and ignored.
    void setScreenSize(int w, int h);
    /// The widest and tallest screen the game sizes its pictures for (a side past it would ask for
    /// pictures of gigabytes).
    static constexpr int MaxScreenSide = 16384;
    /// Screen sleep time-out in seconds; -1 means never sleep. Default: the system setting (2 minutes).
    int sleepTimeout() const { return sleepTimeout_; }
    void setSleepTimeout(int seconds) { sleepTimeout_ = seconds; }
    static constexpr int NeverSleep = -1;
    /// Texture quality: 0 full resolution, 1 half, 2 quarter. Default 0.
    int textureQuality() const { return textureQuality_; }
    void setTextureQuality(int q) { textureQuality_ = q; }
    /// Number of per-pixel lights the renderer may use. Default 4.
    int pixelLightCount() const { return pixelLights_; }
    void setPixelLightCount(int n) { pixelLights_ = n; }
    /// Target frame rate; -1 means the platform default (vertical sync). Default -1.
    int targetFrameRate() const { return targetFps_; }
    void setTargetFrameRate(int fps) { targetFps_ = fps; }

    // --- Clock ----------------------------------------------------------------------------------------
    /// Now, on the device clock. Without an override this is the system clock and the local zone of the
    /// machine (TZ). Once set with setClock, the clock starts from that moment and then moves on with the
    /// simulated time the engine reports through passSimulatedTime, plus any advanceClock. The set
    /// moment fixes the instant only; its offset is the local zone's at that instant (see
    /// overrideLocalOffset to fix the wall clock as well).
    DateTime now() const;
    /// Now in UTC (offset 0).
    DateTime utcNow() const;
    void setClock(const DateTime& moment);
    /// Moves the device clock forward (or back, for negative seconds) without running frames. Works with
    /// or without setClock (without, it offsets the system clock).
    void advanceClock(double seconds);
    /// Forces the local zone offset (minutes east of UTC); nothing restores the machine's zone.
    void overrideLocalOffset(std::optional<int> minutes) {
        offsetOverride_ = minutes;
        if (onClockChange) onClockChange();
    }
    /// Called by the engine with each frame's unscaled duration; moves a set clock on and counts towards
    /// the next network poll. Negative or non-finite durations are ignored (time never runs back this way).
    void passSimulatedTime(double seconds);
    /// Back to the real clock.
    void clearClock();
    /// Whether the clock runs from a set moment (setClock) rather than the system clock.
    bool clockIsSet() const { return clockSet_; }
    /// Called after each call that moves or replaces the clock (setClock, advanceClock, clearClock,
    /// overrideLocalOffset), not as time passes: the match recorder notes the new moment. Empty by
    /// default; it must not change the clock itself.
    std::function<void()> onClockChange;

    /// What the overrides and the clock setting hold, to put back after a stretch that changes them (an
    /// instant replay plays the match on its recorded clock and network).
    struct Overrides {
        std::optional<bool> network;
        std::optional<int> localOffset;
        bool clockSet = false;
        int64_t setUtcMicros = 0, advanceMicros = 0;
    };
    Overrides overrides() const {
        return {networkOverride_, offsetOverride_, clockSet_, setUtcMicros_, advanceMicros_};
    }
    /// Puts them back as they were, without calling onClockChange.
    void restoreOverrides(const Overrides& o) {
        networkOverride_ = o.network;
        offsetOverride_ = o.localOffset;
        clockSet_ = o.clockSet;
        setUtcMicros_ = o.setUtcMicros;
        advanceMicros_ = o.advanceMicros;
    }

    // --- Random numbers -------------------------------------------------------------------------------
    /// Seeded from the machine's entropy source at construction, so launches differ; seed it for a
    /// repeatable run.
    Random& random() { return random_; }

    // --- Quit -------------------------------------------------------------------------------------
    /// The game asks to quit; the main loop ends after the current frame.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    int localOffsetMinutesAt(int64_t utcMicros) const;

    static bool readNetwork();

    std::optional<bool> networkOverride_;
    std::function<bool()> networkProbe_;
    mutable bool networkKnown_ = false;
    mutable bool networkCached_ = false;
    mutable double sinceNetworkPoll_ = 0; ///< frame seconds since the machine was last asked
    std::optional<int> memoryOverride_;
    std::optional<int> offsetOverride_;
    int screenW_ = 1080, screenH_ = 1920;
    int sleepTimeout_ = 120;
    int textureQuality_ = 0;
    int pixelLights_ = 4;
    int targetFps_ = -1;
    bool clockSet_ = false;
    int64_t setUtcMicros_ = 0;  ///< the set moment, plus simulated time since, when clockSet_
    int64_t advanceMicros_ = 0; ///< advanceClock offset on top of the system clock, when !clockSet_
    Random random_;
    bool quitRequested_ = false;
};

} // namespace fb
