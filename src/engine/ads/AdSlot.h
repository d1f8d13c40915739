#pragma once
#include "engine/ads/AdError.h"
#include "engine/ads/AdFormat.h"
#include "engine/ads/AdNetwork.h"
#include "engine/ads/AdPosition.h"
#include "engine/ads/AdRect.h"
#include "engine/ads/AdRequest.h"
#include "engine/ads/AdSize.h"
#include "engine/ads/HouseAd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace fb::ads {

class AdContext;

/// What every ad has: a unit, a load with its four events, and destruction. Made by AdsSdk (as a
/// BannerView or an InterstitialAd) and owned by the app through a shared_ptr; the SDK keeps only a
/// weak handle, so dropping the last pointer ends the ad as destroy() does.
///
/// Events: every handler runs on the main thread, from the SDK's beginFrame, never inside the call that
/// caused it (a show raises opening on the next frame's drain). A handler may replace or destroy the ad
/// that raised it. Events of a destroyed ad, and answers of a load that a later load replaced, are
/// dropped. Assigning a handler replaces the previous one.
///
/// Not thread-safe: main thread only.
class AdSlot : public std::enable_shared_from_this<AdSlot> {
public:
    AdSlot(std::weak_ptr<AdContext> context, AdFormat format, std::string unitId);
    virtual ~AdSlot() = default;
    AdSlot(const AdSlot&) = delete;
    AdSlot& operator=(const AdSlot&) = delete;

    std::function<void()> onAdLoaded;
    std::function<void(const AdError&)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdClosed;

    /// Asks the network for an ad, asynchronously. A second load replaces the first (its answer is
    /// dropped). Ignored once destroyed.
    void loadAd(const AdRequest& request = {});
    /// Ends the ad: it leaves the screen, pending answers and events are dropped, and further calls are
    /// ignored.
    void destroy();

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    /// The last load succeeded and the ad has not been used up (an interstitial is used up when shown).
    bool isLoaded() const { return loaded_; }
    bool isLoading() const { return loading_; }
    bool destroyed() const { return destroyed_; }
    /// The creative of the last successful load (kept while a shown interstitial is on screen).
    const std::optional<HouseAd>& creative() const { return creative_; }
    /// Whether the ad is on the screen now (what the app draws).
    virtual bool onScreen() const = 0;
    /// Its place on a screen of that size in pixels.
    virtual AdRect frame(int screenW, int screenH) const = 0;
    /// Order of creation within its SDK (1, 2, ...): later ads draw on top.
    uint64_t serial() const { return serial_; }

    /// Pixels per ad point on a screen of that size: the shorter side is 360 points (at least 1).
    static double pixelsPerPoint(int screenW, int screenH);

    /// The SDK hands a load's answer back here on the main thread.
    void completeLoad(uint64_t generation, const AdNetwork::Result& result);

protected:
    /// Posts one of this ad's handlers to run at the next drain (dropped if the ad is destroyed by then).
    void raise(std::function<void()> AdSlot::*handler);
    virtual AdNetwork::LoadRequest describeLoad(const AdRequest& request) const;
    virtual void onDestroyed() {}
    /// Showing an interstitial uses it up: it no longer reports itself loaded.
    void markUsed() { loaded_ = false; }
    std::shared_ptr<AdContext> context() const { return context_.lock(); }

private:
    friend class AdsSdk;
    std::weak_ptr<AdContext> context_;
    AdFormat format_;
    std::string unitId_;
    uint64_t serial_ = 0;
    uint64_t generation_ = 0;
    bool loading_ = false;
    bool loaded_ = false;
    bool destroyed_ = false;
    std::optional<HouseAd> creative_;
};

} // namespace fb::ads
