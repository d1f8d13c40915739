#pragma once
#include "engine/ads/AdNetwork.h"
#include "engine/ads/AdSettings.h"
#include "engine/ads/LoadExecutor.h"
#include "engine/ads/MainThreadQueue.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace fb::ads {

class AdSlot;

/// The state one SDK shares with the ads it made. Ads hold it weakly, so an ad that outlives its engine
/// (a test keeping a view) finds it gone and does nothing. Main thread only, except the queue.
class AdContext {
public:
    AdContext();
    ~AdContext();
    AdContext(const AdContext&) = delete;
    AdContext& operator=(const AdContext&) = delete;

    /// Starts a load of `slot` on the executor; the answer comes back through the queue and is handed to
    /// the slot only if it still exists and `generation` is still its current load.
    void submitLoad(const std::shared_ptr<AdSlot>& slot, uint64_t generation, AdNetwork::LoadRequest request);
    void post(std::function<void()> fn) { queue->post(std::move(fn)); }
    void registerSlot(const std::shared_ptr<AdSlot>& slot);
    /// Registered slots still alive and not destroyed, in creation order (prunes the others).
    std::vector<std::shared_ptr<AdSlot>> liveSlots();
    /// The same into `out` (emptied first; it keeps its capacity, so a kept buffer allocates nothing).
    void liveSlots(std::vector<std::shared_ptr<AdSlot>>& out);

    std::shared_ptr<MainThreadQueue> queue = std::make_shared<MainThreadQueue>();
    std::shared_ptr<const AdNetwork> network;
    AdSettings settings;
    uint64_t loads = 0;   ///< loads started
    uint64_t created = 0; ///< ads created
    bool initialized = false;
    /// Declared after the queue so it is destroyed first: a worker still running posts into a live queue.
    std::unique_ptr<LoadExecutor> executor;

private:
    std::vector<std::weak_ptr<AdSlot>> slots_;
};

} // namespace fb::ads
