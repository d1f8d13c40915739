#pragma once
#include "engine/ads/AdRect.h"
#include "engine/ads/AdSlot.h"
#include "engine/core/Component.h"
#include "engine/image/PictureJob.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace services {

/// Draws the house ads that the ads SDK has on screen, through the UI, over every menu: banners where
/// the SDK places them, interstitials and opened banner pages over the whole screen with a close
/// button. It also takes the taps on them: a banner tap opens its page, the close button closes the
/// interstitial or the page (the SDK then raises closed).
///
/// Put it on the ad manager's object (it survives scene loads with it). It builds its own canvas
/// ("HouseAds", sorting order `sortingOrder`) below its object on first need and brings the SDK up
/// never: without an AdsSdk it draws nothing.
///
/// Each ad's UI object is named "Banner", "Interstitial" or "Page" and the close buttons "Close"; the
/// pictures are made once per ad and size (HouseAdArt), one at a time, topmost first, and a picture not
/// in the cache is drawn in bands of rows, `drawingPerFrame` pixels of drawing a frame, so showing ads
/// never stalls a frame. Until its picture is made an ad shows a plain card in the house colours, with
/// its taps and close button already live. The bands are counted in pixels, not time: runs replay alike.
/// Only the pictures of ads on screen stay in memory: a hidden ad shown again has its picture read back
/// from the PictureCache (in the frame it shows, when it is the only one waiting).
class HouseAdView : public fb::Component {
    FB_COMPONENT(HouseAdView)
public:
    /// Above the menus' canvases.
    int sortingOrder = 1000;
    /// Pixels of drawing (fb::PicturePlan's units) a frame spends on a picture not in the cache: 2 to 3 ms
    /// on a desktop core, so a frame stays under 16 ms on machines several times slower. The frame that
    /// writes a picture's plan down (its texts) and the one that keeps it in the cache cost more.
    int64_t drawingPerFrame = 300000;

    HouseAdView() = default;
    /// Copies the settings, not the views (a copy builds its own).
    HouseAdView(const HouseAdView& o)
        : Component(o), sortingOrder(o.sortingOrder), drawingPerFrame(o.drawingPerFrame) {}

    /// After the frame's updates, so shows and hides of this frame are drawn this frame.
    void lateUpdate() override;
    void onDestroy() override;

    /// The UI objects now showing ads, bottom to top.
    std::vector<fb::GameObject*> shownObjects() const;
    /// The object showing `ad` (its page when `page`), or nullptr.
    fb::GameObject* objectFor(const fb::ads::AdSlot& ad, bool page = false) const;
    /// Whether an ad on screen still shows the plain card, its picture not yet made.
    bool waitingForPictures() const;
    /// Ad pictures made (drawn or read from the PictureCache) since this view began, for tests.
    int picturesMade() const { return picturesMade_; }
    /// Pictures kept for the ads on screen; a hidden ad's picture is let go.
    size_t keptPictures() const { return artCache_.size(); }
    /// Whether a picture is being drawn in bands now.
    bool drawingPicture() const { return making_.has_value(); }

protected:
    void reflect(fb::Reflection& r) override;

private:
    struct Wanted {
        std::shared_ptr<fb::ads::AdSlot> ad;
        bool page; ///< an opened banner's full-screen page
        fb::ads::AdRect frame;
    };
    /// What is on screen. The ad is held weakly: the view never keeps an ad the app has dropped.
    struct Shown {
        std::weak_ptr<fb::ads::AdSlot> ad;
        const fb::ads::AdSlot* key; ///< identity only, never dereferenced
        bool page;
        fb::ads::AdRect frame;
        uint32_t artSeed;
        fb::Ref<fb::GameObject> object;
        bool waiting; ///< shows the plain card until its picture is made
        bool shows(const Wanted& w) const;
    };
    using ArtKey = std::tuple<uint64_t, bool, uint32_t, int, int>; ///< ad serial, page, art seed, w, h
    /// The one picture in the making.
    struct Making {
        ArtKey key;
        fb::PictureJob job;
    };

    /// Fills want_ with what the SDK has on screen, in drawing order.
    void collectWanted();
    /// Drops the kept pictures of ads not in want_.
    void forgetHiddenPictures();
    fb::GameObject& canvas();
    void clear();
    void build(const Wanted& w);
    void makeWaitingPictures();
    static ArtKey artKey(const Wanted& w, int pixelW, int pixelH);
    /// Works on the picture of `w` for this frame; its sprite once made (kept in artCache_), else null.
    std::shared_ptr<fb::Sprite> makeArt(const Wanted& w);

    fb::Ref<fb::GameObject> canvas_;
    std::vector<Shown> shown_;
    /// This frame's wanted ads and the SDK's list they come from: kept for their capacity, emptied after
    /// each frame's use.
    std::vector<Wanted> want_;
    std::vector<std::shared_ptr<fb::ads::AdSlot>> ads_;
    std::map<ArtKey, std::shared_ptr<fb::Sprite>> artCache_;
    std::optional<Making> making_;
    int picturesMade_ = 0;
};

} // namespace services
