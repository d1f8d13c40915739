#pragma once
#include "engine/ads/AdContext.h"
#include "engine/ads/AdPosition.h"
#include "engine/ads/AdSettings.h"
#include "engine/ads/AdSize.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/LoadExecutor.h"
#include "engine/core/EngineSystem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fb {
class Engine;
}

namespace fb::ads {

class AdNetwork;

/// The ads SDK of one engine (Engine::system<AdsSdk>()): it starts the network, makes banner views and
/// interstitials, runs their loads through a LoadExecutor and hands every answer and event back to the
/// main thread.
///
/// Threads: loads run on the executor (by default a worker thread with 0.3 s of latency); nothing else
/// leaves the main thread. Every completion and event handler the app gives the SDK runs on the main
/// thread inside a frame, from beginFrame, which first pumps the executor and then drains the
/// main-thread queue. runOnMainThread() is the same queue, for the app's own hand-overs.
///
/// Repeatable runs and tests replace the worker before the first load: useSimulatedLatency(frames)
/// (0: each load completes at once and its event arrives at the next frame).
///
/// Default network: HouseAdNetwork. settings().failLoads makes every load fail.
class AdsSdk : public EngineSystem {
public:
    explicit AdsSdk(Engine& engine);
    ~AdsSdk() override;
    AdsSdk(const AdsSdk&) = delete;
    AdsSdk& operator=(const AdsSdk&) = delete;

    /// Ahead of the other systems, so ad events are in before the frame's updates.
    int order() const override { return -50; }
    void beginFrame() override;

    /// Starts the SDK; `onComplete` runs on the main thread once the network is ready (at a later frame;
    /// it is also called when the SDK was already started).
    void initialize(std::function<void()> onComplete);
    bool initialized() const { return context_->initialized; }

    std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position);
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId);

    /// Runs `fn` on the main thread at the next frame's drain. Safe from any thread.
    void runOnMainThread(std::function<void()> fn) { context_->post(std::move(fn)); }

    AdSettings& settings() { return context_->settings; }
    /// Replaces the executor; loads still waiting on the old one are dropped (set it before loading).
    void setExecutor(std::unique_ptr<LoadExecutor> executor);
    /// setExecutor(SimulatedLatencyExecutor(frames)).
    void useSimulatedLatency(int frames);
    LoadExecutor& executor() { return *context_->executor; }
    /// Replaces the network for loads started from now on.
    void setNetwork(std::shared_ptr<const AdNetwork> network);

    /// Ads made and not destroyed (nor dropped by the app), oldest first.
    std::vector<std::shared_ptr<AdSlot>> liveAds() const { return context_->liveSlots(); }
    /// The same into `out` (emptied first; a kept buffer allocates nothing once big enough). The caller
    /// empties it after use, or it keeps the ads alive.
    void liveAds(std::vector<std::shared_ptr<AdSlot>>& out) const { context_->liveSlots(out); }
    /// The live ads on screen, in drawing order (banners first, then interstitials; older first).
    std::vector<std::shared_ptr<AdSlot>> adsOnScreen() const;
    /// The same into `out`, as liveAds(out) does.
    void adsOnScreen(std::vector<std::shared_ptr<AdSlot>>& out) const;
    /// What the ads on screen take of a `screenW` x `screenH` screen: the height in pixels of the banner band
    /// along the top and along the bottom (the tallest banner standing on each edge), and whether a
    /// full-screen ad shows.
    struct ScreenCover {
        float topPx = 0;
        float bottomPx = 0;
        bool fullScreen = false;
    };
    ScreenCover cover(int screenW, int screenH) const;
    /// Ads made since the SDK started, destroyed ones included.
    uint64_t adsCreated() const { return context_->created; }
    /// Loads started since the SDK started.
    uint64_t loadsStarted() const { return context_->loads; }

private:
    template <class T> std::shared_ptr<T> made(std::shared_ptr<T> ad);

    std::shared_ptr<AdContext> context_;
    /// cover()'s buffer, empty between calls.
    mutable std::vector<std::shared_ptr<AdSlot>> coverScratch_;
};

} // namespace fb::ads
