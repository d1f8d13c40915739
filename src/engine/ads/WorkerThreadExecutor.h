#pragma once
#include "engine/ads/LoadExecutor.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace fb::ads {

/// The real load path: one worker thread runs each job `latencySeconds` of wall-clock time after it was
/// submitted (a network round trip), in submission order. Destruction stops the worker promptly; jobs
/// not yet started are dropped.
class WorkerThreadExecutor : public LoadExecutor {
public:
    explicit WorkerThreadExecutor(double latencySeconds = 0.3);
    ~WorkerThreadExecutor() override;
    WorkerThreadExecutor(const WorkerThreadExecutor&) = delete;
    WorkerThreadExecutor& operator=(const WorkerThreadExecutor&) = delete;

    void submit(std::function<void()> job) override;
    /// Blocks until every submitted job has run (a join point for tests with zero latency; it waits for
    /// work, not for a span of time).
    void waitIdle();
    double latencySeconds() const { return latency_; }

private:
    using Clock = std::chrono::steady_clock;
    struct Job {
        Clock::time_point due;
        std::function<void()> fn;
    };
    void run();

    double latency_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool running_ = false; ///< a job is executing right now
    bool stop_ = false;
    std::thread thread_; ///< last: starts after everything above exists
};

} // namespace fb::ads
