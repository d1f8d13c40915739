#pragma once
#include "engine/ads/AdSlot.h"

namespace fb::ads {

/// A banner of a fixed size at one of the six screen positions. It is visible from creation: it shows
/// up as soon as a load succeeds unless hide() was called, and a show() before the load completes makes
/// it appear when it does. A tap on it opens the ad's full-screen page (opening), and closing that page
/// raises closed.
class BannerView : public AdSlot {
public:
    BannerView(std::weak_ptr<AdContext> context, std::string unitId, AdSize size, AdPosition position);

    void show() { shown_ = true; }
    void hide() { shown_ = false; }
    void setPosition(AdPosition p) { position_ = p; }
    AdPosition position() const { return position_; }
    AdSize size() const { return size_; }
    /// Whether the app wants it visible (it is on screen only once loaded).
    bool shown() const { return shown_; }
    bool onScreen() const override { return shown_ && isLoaded() && !destroyed(); }
    AdRect frame(int screenW, int screenH) const override;

    /// The player taps the banner: when it is on screen, its page opens and opening is raised.
    /// Returns whether it opened.
    bool click();
    /// The player closes the opened page: closed is raised.
    void closePage();
    bool pageOpen() const { return pageOpen_; }

protected:
    AdNetwork::LoadRequest describeLoad(const AdRequest& request) const override;
    void onDestroyed() override;

private:
    AdSize size_;
    AdPosition position_;
    bool shown_ = true;
    bool pageOpen_ = false;
};

} // namespace fb::ads
