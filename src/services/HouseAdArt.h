#pragma once
#include "engine/ads/HouseAd.h"
#include "engine/image/Image.h"
#include "engine/image/PictureJob.h"
#include "engine/image/PicturePlan.h"

#include <cstdint>

namespace services {

/// The pictures of the house ads, drawn procedurally: a scene of the promoted game (a carrom board,
/// a disc-soccer pitch, a course hole), its name, a tag line, a "Play now" button and an "Ad" mark
/// ("Test ad" for test units). Text is rasterised with the UI fonts; where they are missing the
/// pictures are drawn without it. The ad pictures are kept in the PictureCache between runs (a full-screen
/// picture takes tens of milliseconds to draw, a few to read back); making() draws one a band of rows at
/// a time, byte for byte the picture the calls below give. Main thread only (the font cache).
class HouseAdArt {
public:
    /// The picture for an ad shown w x h pixels: the full-screen layout for interstitials, the banner
    /// layout for wide strips (at least 2.5 times as wide as high), the rectangle layout otherwise.
    static fb::Image picture(const fb::ads::HouseAd& ad, int w, int h);
    static fb::Image banner(const fb::ads::HouseAd& ad, int w, int h);
    static fb::Image rectangle(const fb::ads::HouseAd& ad, int w, int h);
    /// Interstitials and opened banner pages. The top-right corner is left for the close button.
    static fb::Image fullScreen(const fb::ads::HouseAd& ad, int w, int h);
    /// The game's scene alone.
    static fb::Image scene(fb::ads::HouseAd::Game game, int w, int h, uint32_t seed);
    /// The round close button of full-screen ads.
    static fb::Image closeButton(int size);

    /// What picture() gives (fullScreen() with `fullScreenLayout`), as a job made over several calls
    /// through the cache: read back at once, or drawn in bands (its first call writes down the drawing,
    /// the texts rendered then). The job keeps its own copy of the ad.
    static fb::PictureJob making(const fb::ads::HouseAd& ad, int w, int h, bool fullScreenLayout);

private:
    /// The layouts and the scene as drawing plans (sizes at least 1).
    static fb::PicturePlan planBanner(const fb::ads::HouseAd& ad, int w, int h);
    static fb::PicturePlan planRectangle(const fb::ads::HouseAd& ad, int w, int h);
    static fb::PicturePlan planFullScreen(const fb::ads::HouseAd& ad, int w, int h);
    static fb::PicturePlan planScene(fb::ads::HouseAd::Game game, int w, int h, uint32_t seed);
};

} // namespace services
