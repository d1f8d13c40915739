#pragma once
#include "engine/ads/AdSlot.h"

namespace fb::ads {

/// A full-screen ad with a close button. Once loaded it can be shown once: show() puts it on screen,
/// raises opening and uses it up (isLoaded() turns false); the close button (close()) takes it off and
/// raises closed. A new interstitial needs a new load, and the SDK makes no load by itself.
class InterstitialAd : public AdSlot {
public:
    InterstitialAd(std::weak_ptr<AdContext> context, std::string unitId);

    /// Shows it when it is loaded and not on screen already; returns whether it did.
    bool show();
    /// The close button: takes it off the screen and raises closed.
    void close();
    bool showing() const { return showing_; }
    bool onScreen() const override { return showing_ && !destroyed(); }
    /// The whole screen.
    AdRect frame(int screenW, int screenH) const override { return {0, 0, screenW, screenH}; }

protected:
    void onDestroyed() override { showing_ = false; }

private:
    bool showing_ = false;
};

} // namespace fb::ads
