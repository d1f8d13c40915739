/*
 * Places a banner on the screen and tracks the page a tap opens. The size goes into each load
 * request and, scaled to pixels, into the frame. Clicking and closing act as a pair around
 * pageOpen_, so opening and closed are raised alternately.
 */
#include "engine/ads/BannerView.h"

#include <algorithm>
#include <cmath>

namespace fb::ads {

BannerView::BannerView(std::weak_ptr<AdContext> context, std::string unitId, AdSize size, AdPosition position)
    : AdSlot(std::move(context), AdFormat::Banner, std::move(unitId)), size_(size), position_(position) {}

AdNetwork::LoadRequest BannerView::describeLoad(const AdRequest& request) const {
    auto r = AdSlot::describeLoad(request);
    r.size = size_;
    return r;
}

AdRect BannerView::frame(int screenW, int screenH) const {
    double k = pixelsPerPoint(screenW, screenH);
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. With 3
    // pixels per point, a 320 x 50 banner on a 1080 x 1920 screen is 960 x 150, with centre 60,
    // right 120 and top 1770; y counts up from the bottom edge.
    int w = std::clamp(static_cast<int>(std::lround(size_.width * k)), 0, std::max(0, screenW));
    int h = std::clamp(static_cast<int>(std::lround(size_.height * k)), 0, std::max(0, screenH));
    int left = 0, centre = (screenW - w) / 2, right = screenW - w;
    int bottom = 0, top = screenH - h;
    switch (position_) {
    case AdPosition::Top:
        return {centre, top, w, h};
    case AdPosition::Bottom:
        return {centre, bottom, w, h};
    case AdPosition::TopLeft:
        return {left, top, w, h};
    case AdPosition::TopRight:
        return {right, top, w, h};
    case AdPosition::BottomLeft:
        return {left, bottom, w, h};
    case AdPosition::BottomRight:
        return {right, bottom, w, h};
    }
    return {centre, bottom, w, h};
}

bool BannerView::click() {
    if (!onScreen() || pageOpen_) return false;
    pageOpen_ = true;
    raise(&AdSlot::onAdOpening);
    return true;
}

void BannerView::closePage() {
    if (!pageOpen_) return;
    pageOpen_ = false;
    raise(&AdSlot::onAdClosed);
}

// Clears the open page without raising closed, and a later closePage() then does nothing.
void BannerView::onDestroyed() {
    shown_ = false;
    pageOpen_ = false;
}

} // namespace fb::ads
