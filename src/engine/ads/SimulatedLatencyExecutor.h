#pragma once
#include "engine/ads/LoadExecutor.h"

#include <cstdint>
#include <vector>

namespace fb::ads {

/// Loads in simulated time, for tests and repeatable headless runs: each job runs on the main thread
/// during the SDK's beginFrame `latencyFrames` frames after the frame it was submitted in; with 0 it
/// runs at once, inside submit(). Either way its answer reaches the app as an event no earlier than the
/// next frame's drain (0) or the drain of the frame it ran in (> 0).
class SimulatedLatencyExecutor : public LoadExecutor {
public:
    explicit SimulatedLatencyExecutor(int latencyFrames = 0)
        : latency_(latencyFrames > 0 ? latencyFrames : 0) {}

    void submit(std::function<void()> job) override;
    void pump() override;
    /// Jobs that have not run yet.
    size_t pending() const { return jobs_.size(); }
    int latencyFrames() const { return latency_; }

private:
    struct Job {
        uint64_t dueFrame;
        std::function<void()> fn;
    };
    int latency_;
    uint64_t frame_ = 0; ///< pumps so far
    std::vector<Job> jobs_;
};

} // namespace fb::ads
