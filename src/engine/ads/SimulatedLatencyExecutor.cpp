#include "engine/ads/SimulatedLatencyExecutor.h"

namespace fb::ads {

void SimulatedLatencyExecutor::submit(std::function<void()> job) {
    if (latency_ == 0) {
        job();
        return;
    }
    jobs_.push_back({frame_ + static_cast<uint64_t>(latency_), std::move(job)});
}

void SimulatedLatencyExecutor::pump() {
    ++frame_;
    // Jobs may submit further jobs; take the due ones out first so the list is never changed under us.
    std::vector<Job> due, waiting;
    for (auto& j : jobs_)
        (j.dueFrame <= frame_ ? due : waiting).push_back(std::move(j));
    jobs_ = std::move(waiting);
    for (auto& j : due)
        j.fn();
}

} // namespace fb::ads
