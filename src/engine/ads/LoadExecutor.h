#pragma once
#include <functional>

namespace fb::ads {

/// Runs the SDK's load jobs: a job asks the network for an ad and posts the answer to the main thread.
/// Jobs touch nothing of the engine, so they may run on any thread. The SDK calls pump() once a frame
/// on the main thread, before it delivers events.
class LoadExecutor {
public:
    virtual ~LoadExecutor() = default;
    /// Called on the main thread.
    virtual void submit(std::function<void()> job) = 0;
    /// Once a frame, main thread.
    virtual void pump() {}
};

} // namespace fb::ads
