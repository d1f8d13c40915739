/*
 * Moves a loaded interstitial on and off the screen: show() uses up the load and raises opening,
 * and close() raises closed only after a successful show().
 */
#include "engine/ads/InterstitialAd.h"

namespace fb::ads {

InterstitialAd::InterstitialAd(std::weak_ptr<AdContext> context, std::string unitId)
    : AdSlot(std::move(context), AdFormat::Interstitial, std::move(unitId)) {}

bool InterstitialAd::show() {
    if (!isLoaded() || showing_ || destroyed()) return false;
    showing_ = true;
    markUsed();
    raise(&AdSlot::onAdOpening);
    return true;
}

void InterstitialAd::close() {
    if (!showing_) return;
    showing_ = false;
    raise(&AdSlot::onAdClosed);
}

} // namespace fb::ads
