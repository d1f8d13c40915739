#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace fb::ads {

/// Work handed to the main thread: any thread posts, the main thread drains once a frame (the SDK's
/// beginFrame). Draining runs what was posted before it began, in posting order; what those calls post
/// runs at the next drain, so "post to the main thread" always means "at a later frame" for main-thread
/// callers. A call that throws is logged and the rest still run.
class MainThreadQueue {
public:
    /// Safe from any thread.
    void post(std::function<void()> fn);
    /// Main thread only.
    void drain();
    /// Calls waiting for the next drain (any thread; a snapshot).
    size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> calls_;
};

} // namespace fb::ads
