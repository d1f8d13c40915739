/*
 * Measures the bands covered by banners in pixels, rescales the canvas to match, then moves and
 * resizes the content objects in canvas units. Each frame is computed from the captured design
 * values, not from the last result, so the adjustments never add up.
 */
#include "shell/AdSafeArea.h"

#include "engine/ads/AdsSdk.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace shell {

void AdSafeArea::lateUpdate() {
    auto* canvas = gameObject().getComponent<fb::ui::Canvas>();
    if (!canvas) return;
    // Captured once, before the first write below, because later values already include the bands.
    // Objects added to content afterwards are not laid out.
    if (!captured_) {
        captured_ = true;
        reference_ = canvas->referenceResolution;
        for (auto& ref : content)
            if (auto* rt = ref ? ref->getComponent<fb::ui::RectTransform>() : nullptr)
                designed_.push_back({ref, rt->sizeDelta.y});
    }

    const int sw = device().screenWidth(), sh = device().screenHeight();
    float topPx = 0, bottomPx = 0;
    if (auto* sdk = engine().findSystem<fb::ads::AdsSdk>())
        for (auto& ad : sdk->adsOnScreen()) {
            auto* banner = dynamic_cast<fb::ads::BannerView*>(ad.get());
            if (!banner) continue;
            fb::ads::AdRect f = banner->frame(sw, sh);
            // y counts up from the bottom edge: on a 1920 px screen, a 120 px banner at y 1800
            // reserves the top.
            if (f.y + f.h >= sh) topPx = std::max(topPx, static_cast<float>(f.h));
            if (f.y <= 0) bottomPx = std::max(bottomPx, static_cast<float>(f.h));
        }
    // The design height must fit the free band: a taller reference draws every unit smaller.
    const float freePx = std::max(1.0f, static_cast<float>(sh) - topPx - bottomPx);
    fb::Vec2 reference = reference_;
    // With 120 px reserved of 1920, a reference height of 1920 becomes 1920 * 1920 / 1800 = 2048.
    if (topPx + bottomPx > 0) reference.y = reference_.y * static_cast<float>(sh) / freePx;
    if (canvas->referenceResolution != reference) canvas->referenceResolution = reference;

    const float k = canvas->scaleFactor();
    top_ = topPx / k;
    bottom_ = bottomPx / k;
    const float extra = top_ + bottom_; // canvas height beyond the free band

    for (const auto& d : designed_) {
        fb::GameObject* o = d.object.get();
        auto* rt = o ? o->getComponent<fb::ui::RectTransform>() : nullptr;
        if (!rt) continue;
        // Laid out against a parent of the free band's height, standing on the bottom band.
        const float span = rt->anchorMax.y - rt->anchorMin.y;
        const float at = rt->anchorMin.y + span * rt->pivot.y;
        const float sizeY = d.sizeY - extra * span;
        if (rt->sizeDelta.y != sizeY) rt->sizeDelta.y = sizeY;
        fb::Vec3 lp = o->transform().localPosition();
        // With bands of 128 above and 64 below, a fully stretched object with a centred pivot
        // loses 192 of height and sits at 64 - 192 * 0.5 = -32.
        const float y = bottom_ - extra * at;
        if (lp.y != y) o->transform().setLocalPosition({lp.x, y, lp.z});
    }
}

void AdSafeArea::reflect(fb::Reflection& r) {
    r.field("content", content);
}

} // namespace shell
