/*
 * Drives the ads of one engine through a shared context that holds the queue, executor, network
 * and list of ads. New ads are numbered and registered there, and each frame runs due jobs before
 * delivering their answers as main-thread calls. The on-screen queries start from the registered
 * ads, keep the visible ones and sort them for drawing.
 */
#include "engine/ads/AdsSdk.h"

#include "engine/ads/BannerView.h"
#include "engine/ads/SimulatedLatencyExecutor.h"
#include "engine/base/Assert.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace fb::ads {

AdsSdk::AdsSdk(Engine&) : context_(std::make_shared<AdContext>()) {}

AdsSdk::~AdsSdk() = default;

void AdsSdk::beginFrame() {
    // Pump first: a job that runs inside pump() posts its answer in time for this drain, not the
    // next frame's.
    context_->executor->pump();
    context_->queue->drain();
}

void AdsSdk::initialize(std::function<void()> onComplete) {
    // Held weakly because the context owns the executor that holds this job; a strong pointer
    // would form a cycle.
    std::weak_ptr<AdContext> ctx = context_;
    auto q = context_->queue;
    // Starting the network is a round trip like a load, so its answer comes the same way.
    context_->executor->submit([ctx, q, done = std::move(onComplete)] {
        q->post([ctx, done] {
            auto c = ctx.lock();
            if (!c) return;
            if (!c->initialized) Log::debug("ads: house network ready");
            c->initialized = true;
            if (done) done();
        });
    });
}

template <class T> std::shared_ptr<T> AdsSdk::made(std::shared_ptr<T> ad) {
    // Must precede registerSlot, which increments `created`: the first ad gets 0 + 1 = 1.
    ad->serial_ = context_->created + 1;
    context_->registerSlot(ad);
    return ad;
}

std::shared_ptr<BannerView> AdsSdk::createBanner(const std::string& unitId, AdSize size,
                                                 AdPosition position) {
    return made(std::make_shared<BannerView>(context_, unitId, size, position));
}

std::shared_ptr<InterstitialAd> AdsSdk::createInterstitial(const std::string& unitId) {
    return made(std::make_shared<InterstitialAd>(context_, unitId));
}

void AdsSdk::setExecutor(std::unique_ptr<LoadExecutor> executor) {
    FB_ASSERT(executor,
              "setExecutor needs an executor; pass a WorkerThreadExecutor or SimulatedLatencyExecutor");
    context_->executor = std::move(executor);
}

void AdsSdk::useSimulatedLatency(int frames) {
    setExecutor(std::make_unique<SimulatedLatencyExecutor>(frames));
}

void AdsSdk::setNetwork(std::shared_ptr<const AdNetwork> network) {
    FB_ASSERT(network, "setNetwork needs a network; the default is a HouseAdNetwork");
    // Loads already submitted hold their own pointer to the old network and finish with it.
    context_->network = std::move(network);
}

std::vector<std::shared_ptr<AdSlot>> AdsSdk::adsOnScreen() const {
    std::vector<std::shared_ptr<AdSlot>> all;
    adsOnScreen(all);
    return all;
}

void AdsSdk::adsOnScreen(std::vector<std::shared_ptr<AdSlot>>& out) const {
    context_->liveSlots(out);
    std::erase_if(out, [](const auto& a) { return !a->onScreen(); });
    // Banners before interstitials, each in creation order; in place (a stable sort takes a heap buffer).
    size_t banners = 0;
    // Each banner rotates down to the end of the banner group: I1 B2 I3 B4 becomes B2 I1 I3 B4,
    // then B2 B4 I1 I3.
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i]->format() == AdFormat::Banner) {
            std::rotate(out.begin() + static_cast<std::ptrdiff_t>(banners),
                        out.begin() + static_cast<std::ptrdiff_t>(i),
                        out.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            ++banners;
        }
}

AdsSdk::ScreenCover AdsSdk::cover(int screenW, int screenH) const {
    ScreenCover c;
    adsOnScreen(coverScratch_);
    for (auto& ad : coverScratch_) {
        auto* banner = dynamic_cast<BannerView*>(ad.get());
        if (!banner) {
            c.fullScreen = true;
            continue;
        }
        // Frames stand on the screen's bottom edge (y up).
        AdRect f = banner->frame(screenW, screenH);
        // Banners sharing an edge overlap in height, so the tallest counts: 100 and 150 give 150,
        // not 250.
        if (f.y + f.h >= screenH) c.topPx = std::max(c.topPx, static_cast<float>(f.h));
        if (f.y <= 0) c.bottomPx = std::max(c.bottomPx, static_cast<float>(f.h));
    }
    // Drops the strong pointers, which would otherwise keep ads alive after the app lets go; the
    // capacity stays for the next call.
    coverScratch_.clear();
    return c;
}

} // namespace fb::ads
