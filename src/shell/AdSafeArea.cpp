#include "shell/AdSafeArea.h"

#include "engine/ads/AdsSdk.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace shell {

namespace {

/// Lays `o` out as if its parent were `extra` units shorter and stood `floor` units above the parent's
/// bottom: its height shrinks by its share of `extra` and it moves with the shorter parent.
void fitInto(fb::GameObject& o, fb::ui::RectTransform& rt, float designedSizeY, float extra, float floor) {
    const float span = rt.anchorMax.y - rt.anchorMin.y;
    const float at = rt.anchorMin.y + span * rt.pivot.y;
    const float sizeY = designedSizeY - extra * span;
    if (rt.sizeDelta.y != sizeY) rt.sizeDelta.y = sizeY;
    fb::Vec3 lp = o.transform().localPosition();
    const float y = floor - extra * at;
    if (lp.y != y) o.transform().setLocalPosition({lp.x, y, lp.z});
}

} // namespace

void AdSafeArea::capture() {
    captured_ = true;
    auto designedOf = [](const fb::Ref<fb::GameObject>& ref, std::vector<Designed>& into) {
        if (auto* rt = ref ? ref->getComponent<fb::ui::RectTransform>() : nullptr)
            into.push_back({ref, rt->sizeDelta.y});
    };
    for (auto& ref : content)
        designedOf(ref, designed_);
    for (auto& page : pages)
        if (auto* sv = page.get()) {
            designedOf(fb::Ref<fb::GameObject>(&sv->gameObject()), pages_);
            // Grown from its top, so a taller page starts where the designed one did.
            if (auto* rt = sv->gameObject().getComponent<fb::ui::RectTransform>()) rt->pivot.y = 1;
        }
    for (auto& ref : pinned)
        designedOf(ref, pinned_);
}

void AdSafeArea::lateUpdate() {
    auto* canvas = gameObject().getComponent<fb::ui::Canvas>();
    if (!canvas) return;
    if (!captured_) capture();

    const int sw = device().screenWidth(), sh = device().screenHeight();
    fb::ads::AdsSdk::ScreenCover cover;
    if (auto* sdk = engine().findSystem<fb::ads::AdsSdk>()) cover = sdk->cover(sw, sh);
    const float topPx = cover.topPx, bottomPx = cover.bottomPx;
    const float k = canvas->scaleFactor();
    // Bands beyond the screen leave nothing to lay out in: the free band keeps at least a unit.
    const float height = static_cast<float>(sh) / k;
    top_ = std::min(topPx / k, height);
    bottom_ = std::min(bottomPx / k, height - top_);
    const float extra = std::min(top_ + bottom_, height - 1); // canvas height beyond the free band

    for (const auto& d : designed_)
        if (fb::GameObject* o = d.object.get())
            if (auto* rt = o->getComponent<fb::ui::RectTransform>())
                fitInto(*o, *rt, d.sizeY, extra, bottom_);

    for (auto& d : pages_) {
        fb::GameObject* o = d.object.get();
        auto* rt = o ? o->getComponent<fb::ui::RectTransform>() : nullptr;
        if (!rt) continue;
        const bool opened = o->activeInHierarchy() && !d.shown;
        d.shown = o->activeInHierarchy();
        // Taller than its viewport by what the banners took; scrolled no further than that.
        if (rt->sizeDelta.y != d.sizeY + extra) rt->sizeDelta.y = d.sizeY + extra;
        const float scroll = opened ? 0.0f : std::clamp(rt->anchoredPosition.y, 0.0f, extra);
        if (rt->anchoredPosition.y != scroll) rt->anchoredPosition.y = scroll;
    }

    for (const auto& d : pinned_) {
        fb::GameObject* o = d.object.get();
        auto* rt = o ? o->getComponent<fb::ui::RectTransform>() : nullptr;
        auto* page = o && o->parent() ? o->parent()->getComponent<fb::ui::RectTransform>() : nullptr;
        if (!rt || !page) continue;
        // The viewport stands `extra - scroll` above the page's bottom.
        fitInto(*o, *rt, d.sizeY, extra, extra - page->anchoredPosition.y);
    }
}

void AdSafeArea::reflect(fb::Reflection& r) {
    r.field("content", content);
    r.field("pages", pages);
    r.field("pinned", pinned);
}

} // namespace shell
