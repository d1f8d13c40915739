#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ScrollRect.h"

#include <vector>

namespace shell {

/// Keeps a screen's controls clear of the banner ads without drawing anything smaller. While banners sit
/// at the top or bottom edge of the screen, each `content` object is laid out in the band they leave
/// free, as if that band were the whole screen, at its own size; each of the `pages` (a vertical scroll
/// view whose own object is its content, stretched over its parent, the viewport) keeps the height its
/// parent has without banners, so what no longer fits the band is scrolled to; each of the `pinned`
/// objects (an overlay that is a child of a page, such as a dialog) stays over the page's viewport however
/// the page is scrolled. A page opens at its top each time it shows. Once the banners go, everything is as
/// designed again. Full-screen ads (interstitials and opened banner pages) are not reserved: they bring their
/// own close button.
///
/// Put it on the canvas object and list its top-level children that hold controls (not the background,
/// which stays under the banners). Hazard: it owns, on each `content` and `pinned` object, the vertical
/// local position and the vertical sizeDelta, and on each page the vertical pivot (the top), sizeDelta
/// and how far it is scrolled (kept within reach); anything else that changes those fights it, so
/// animate a child instead. A page's parent must span the whole height of its `content` object.
class AdSafeArea : public fb::Component {
    FB_COMPONENT(AdSafeArea)
public:
    /// Top-level UI objects kept clear of the banners.
    std::vector<fb::Ref<fb::GameObject>> content;
    /// Scroll views inside `content` objects that keep their designed height and scroll.
    std::vector<fb::Ref<fb::ui::ScrollRect>> pages;
    /// Overlays inside pages that stay over their page's viewport.
    std::vector<fb::Ref<fb::GameObject>> pinned;

    /// After the ad manager's shows and hides of the frame, so the next press sees the new layout.
    void lateUpdate() override;

    /// The heights, in canvas units, kept free at the top and at the bottom of the canvas (0 without
    /// banners there).
    float topBand() const { return top_; }
    float bottomBand() const { return bottom_; }

protected:
    void reflect(fb::Reflection& r) override;

private:
    struct Designed {
        fb::Ref<fb::GameObject> object;
        float sizeY;
        bool shown = false; ///< a page: it showed last frame
    };
    void capture();
    bool captured_ = false;
    std::vector<Designed> designed_, pages_, pinned_;
    float top_ = 0, bottom_ = 0;
};

} // namespace shell
