#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vec2.h"

#include <vector>

namespace shell {

/// Keeps a screen's controls clear of the banner ads. While banners sit at the top or bottom edge of the
/// screen, the canvas is drawn smaller (its reference height grows, so texts shrink with everything else)
/// and each `content` object is laid out in the band the banners leave free, as if that band were the
/// whole screen; once the banners go, the canvas and the objects are as designed again. Full-screen ads
/// (interstitials and opened banner pages) are not reserved: they bring their own close button.
///
/// Put it on the canvas object and list its top-level children that hold controls (not the background,
/// which stays under the banners). Hazard: it owns the canvas's reference resolution and, on each
/// `content` object, the vertical local position and the vertical sizeDelta; anything else that changes
/// those fights it, so animate a child instead.
class AdSafeArea : public fb::Component {
    FB_COMPONENT(AdSafeArea)
public:
    /// Top-level UI objects kept clear of the banners.
    std::vector<fb::Ref<fb::GameObject>> content;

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
    };
    bool captured_ = false;
    fb::Vec2 reference_{1080, 1920};
    std::vector<Designed> designed_;
    float top_ = 0, bottom_ = 0;
};

} // namespace shell
