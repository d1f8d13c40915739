#include "engine/ads/MainThreadQueue.h"

#include "engine/log/Log.h"

#include <exception>
#include <string>

namespace fb::ads {

void MainThreadQueue::post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(fn));
}

void MainThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(calls_);
    }
    for (auto& fn : batch) {
        // An event handler is app code; one that fails must not take the frame loop down with it.
        try {
            fn();
        } catch (const std::exception& e) {
            Log::error(std::string("ads: an event handler failed and was skipped: ") + e.what());
        }
    }
}

size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return calls_.size();
}

} // namespace fb::ads
