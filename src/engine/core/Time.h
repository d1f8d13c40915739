#pragma once
#include <cstdint>

namespace fb {

/// Game time. Frame lengths come from the frame loop (exactly 1/60 s per frame in headless runs), so runs
/// are repeatable; scaled values follow the time scale.
class Time {
public:
    /// Seconds of one fixed physics step (scaled time).
    static constexpr double FixedDeltaTime = 0.02;
    /// The longest a single frame may count for, in unscaled seconds.
    static constexpr double MaximumDeltaTime = 1.0 / 3.0;

    float deltaTime() const { return static_cast<float>(inFixed_ ? FixedDeltaTime * scale_ : delta_); }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
    float fixedDeltaTime() const { return static_cast<float>(FixedDeltaTime); }
    /// Scaled seconds since start.
    double time() const { return time_; }
    /// Scaled seconds since the active scene opened.
    double timeSinceLevelLoad() const { return time_ - levelStart_; }
    /// Unscaled seconds since start (real time in a window, simulated time headless).
    double realtimeSinceStartup() const { return realtime_; }
    double unscaledTime() const { return realtime_; }
    float timeScale() const { return static_cast<float>(scale_); }
    /// Any value >= 0; 0 freezes scaled time and physics.
    void setTimeScale(float s) { scale_ = s < 0 ? 0 : s; }
    uint64_t frameCount() const { return frames_; }
    /// Fixed steps taken since start.
    uint64_t fixedStepCount() const { return fixedSteps_; }

    /// Everything the clock holds, for a replay that must start from exactly the recorded moment (the
    /// fixed-step remainder and the absolute times included: differences of doubles round differently
    /// from another origin).
    struct State {
        double time = 0, levelStart = 0, realtime = 0, scale = 1, fixedAccumulator = 0, delta = 0,
               unscaledDelta = 0;
        uint64_t frames = 0, fixedSteps = 0;
    };
    State state() const {
        return {time_,  levelStart_,    realtime_, scale_,     fixedAccumulator_,
                delta_, unscaledDelta_, frames_,   fixedSteps_};
    }
    /// Puts a state back; only between frames.
    void restore(const State& s) {
        time_ = s.time;
        levelStart_ = s.levelStart;
        realtime_ = s.realtime;
        scale_ = s.scale;
        fixedAccumulator_ = s.fixedAccumulator;
        delta_ = s.delta;
        unscaledDelta_ = s.unscaledDelta;
        frames_ = s.frames;
        fixedSteps_ = s.fixedSteps;
    }

private:
    friend class Engine;
    double delta_ = 0, unscaledDelta_ = 0, time_ = 0, levelStart_ = 0, realtime_ = 0, scale_ = 1;
    double fixedAccumulator_ = 0;
    uint64_t frames_ = 0, fixedSteps_ = 0;
    bool inFixed_ = false;
};

} // namespace fb
