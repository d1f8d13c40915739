/*
 * Runs the load cycle of an ad: loadAd numbers a request and hands it to the context, and
 * completeLoad accepts only the answer bearing the current number. destroy moves the number on and
 * blocks further work.
 */
#include "engine/ads/AdSlot.h"

#include "engine/ads/AdContext.h"

#include <algorithm>
#include <cmath>

namespace fb::ads {

AdSlot::AdSlot(std::weak_ptr<AdContext> context, AdFormat format, std::string unitId)
    : context_(std::move(context)), format_(format), unitId_(std::move(unitId)) {}

double AdSlot::pixelsPerPoint(int screenW, int screenH) {
    // The shorter side makes the scale independent of rotation: 1080 by 1920 gives 3.0, while 240
    // by 320 is raised to 1.0.
    int shorter = std::max(1, std::min(screenW, screenH));
    return std::max(1.0, shorter / 360.0);
}

AdNetwork::LoadRequest AdSlot::describeLoad(const AdRequest& request) const {
    AdNetwork::LoadRequest r;
    r.format = format_;
    r.unitId = unitId_;
    r.request = request;
    return r;
}

void AdSlot::loadAd(const AdRequest& request) {
    if (destroyed_) return;
    auto ctx = context();
    if (!ctx) return;
    loading_ = true;
    ctx->submitLoad(shared_from_this(), ++generation_, describeLoad(request));
}

void AdSlot::completeLoad(uint64_t generation, const AdNetwork::Result& result) {
    // If load 2 starts before answer 1 arrives, answer 1 is dropped here and `loading_` stays true
    // for load 2.
    if (destroyed_ || generation != generation_) return;
    loading_ = false;
    // Copy the handler first: it may replace itself, or drop this ad, while it runs (the caller holds a
    // strong reference for the duration).
    if (result.ad) {
        loaded_ = true;
        creative_ = result.ad;
        if (auto h = onAdLoaded) h();
    } else {
        loaded_ = false;
        creative_.reset();
        if (auto h = onAdFailedToLoad) h(result.error);
    }
}

void AdSlot::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    loading_ = false;
    loaded_ = false;
    ++generation_;
    onDestroyed();
}

void AdSlot::raise(std::function<void()> AdSlot::*handler) {
    auto ctx = context();
    if (!ctx || destroyed_) return;
    // A weak handle keeps a queued event from prolonging the ad's life.
    std::weak_ptr<AdSlot> self = weak_from_this();
    ctx->post([self, handler] {
        auto s = self.lock();
        if (!s || s->destroyed_) return;
        if (auto h = (*s).*handler) h();
    });
}

} // namespace fb::ads
