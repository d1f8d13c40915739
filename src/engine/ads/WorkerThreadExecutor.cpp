/*
 * Runs delayed jobs one at a time on a single worker thread. Submitting stamps a job with its due
 * time and queues it; the worker takes the front job once that time is reached. The mutex guards
 * the queue and both flags, while wake_ signals the worker and idle_ signals waitIdle().
 */
#include "engine/ads/WorkerThreadExecutor.h"

#include "engine/log/Log.h"

#include <exception>
#include <string>

namespace fb::ads {

WorkerThreadExecutor::WorkerThreadExecutor(double latencySeconds)
    : latency_(latencySeconds > 0 ? latencySeconds : 0), thread_([this] { run(); }) {}

WorkerThreadExecutor::~WorkerThreadExecutor() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    idle_.notify_all();
    thread_.join();
}

void WorkerThreadExecutor::submit(std::function<void()> job) {
    auto due =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(latency_));
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({due, std::move(job)});
    }
    wake_.notify_one();
}

void WorkerThreadExecutor::waitIdle() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, because the last job leaves it before it runs; running_ covers
    // that gap. Stopping also ends the wait.
    idle_.wait(lock, [this] { return stop_ || (jobs_.empty() && !running_); });
}

void WorkerThreadExecutor::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        // Jobs share one latency, so the front is always the first one due.
        if (wake_.wait_until(lock, jobs_.front().due, [this] { return stop_; })) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        running_ = true;
        // The job runs unlocked, so submit() is not held up by it and a job may itself submit.
        lock.unlock();
        try {
            job.fn();
        } catch (const std::exception& e) {
            Log::error(std::string("ads: a load job failed on the worker: ") + e.what());
        }
        lock.lock();
        running_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

} // namespace fb::ads
