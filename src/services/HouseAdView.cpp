#include "services/HouseAdView.h"

#include "engine/ads/AdsSdk.h"
#include "engine/core/Engine.h"
#include "engine/render/Palette.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/HouseAdArt.h"

#include <algorithm>

namespace services {

using fb::ads::AdFormat;
using fb::ads::AdSlot;
using fb::ads::BannerView;
using fb::ads::InterstitialAd;

namespace {

/// Pictures are drawn at screen resolution, but no larger than this on their longer side.
constexpr int kMaxArtSide = 1280;
/// Pictures kept for re-showing; a few ads are live at a time.
constexpr size_t kArtCacheSize = 12;

/// What an ad shows until its picture is made: a plain card in the house colours.
std::shared_ptr<fb::Sprite> placeholderSprite() {
    static std::shared_ptr<fb::Sprite> sprite =
        fb::Sprite::fromImage(fb::Image(4, 4, fb::palette::Teal), 100, {0.5f, 0.5f}, "house-ad-card");
    return sprite;
}

} // namespace

void HouseAdView::collectWanted() {
    want_.clear();
    auto* sdk = engine().findSystem<fb::ads::AdsSdk>();
    if (!sdk) return;
    int w = device().screenWidth(), h = device().screenHeight();
    sdk->adsOnScreen(ads_);
    for (auto& ad : ads_)
        if (ad->creative()) want_.push_back({ad, false, ad->frame(w, h)});
    // Opened banner pages cover everything, interstitials included.
    sdk->liveAds(ads_);
    for (auto& ad : ads_)
        if (auto* b = dynamic_cast<BannerView*>(ad.get()); b && b->pageOpen() && ad->creative())
            want_.push_back({ad, true, {0, 0, w, h}});
    ads_.clear();
}

bool HouseAdView::Shown::shows(const Wanted& w) const {
    return !ad.expired() && key == w.ad.get() && page == w.page && frame == w.frame &&
           artSeed == w.ad->creative()->artSeed && object;
}

void HouseAdView::lateUpdate() {
    collectWanted();
    bool same = want_.size() == shown_.size();
    for (size_t i = 0; same && i < want_.size(); ++i)
        same = shown_[i].shows(want_[i]);
    if (!same) {
        // Rebuild in drawing order; changes are rare (a show, a hide, a load).
        clear();
        forgetHiddenPictures();
        for (const auto& w : want_)
            build(w);
    }
    // The view holds the ads it shows weakly only.
    want_.clear();
    makeWaitingPictures();
}

void HouseAdView::forgetHiddenPictures() {
    // A hidden ad's picture is a screen's worth of pixels; shown again it is read back from the
    // PictureCache (an interstitial is never shown again).
    std::erase_if(artCache_, [&](const auto& kept) {
        return std::none_of(want_.begin(), want_.end(),
                            [&](const Wanted& w) { return artKey(w, w.frame.w, w.frame.h) == kept.first; });
    });
}

void HouseAdView::makeWaitingPictures() {
    // Topmost first: a full-screen ad hides what lies under it. One picture a frame at most.
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
        if (!it->waiting) continue;
        auto ad = it->ad.lock();
        fb::GameObject* o = it->object.get();
        auto* img = o ? o->getComponent<fb::ui::Image>() : nullptr;
        if (!ad || !ad->creative() || !img) continue;
        if (auto sprite = makeArt({ad, it->page, it->frame})) {
            img->sprite = std::move(sprite);
            it->waiting = false;
            ++picturesMade_;
        }
        return;
    }
    // Nothing waits: a picture left half-drawn (its ad went) is dropped.
    making_.reset();
}

bool HouseAdView::waitingForPictures() const {
    return std::any_of(shown_.begin(), shown_.end(), [](const Shown& s) { return s.waiting; });
}

void HouseAdView::onDestroy() {
    clear();
    artCache_.clear();
    making_.reset();
}

fb::GameObject& HouseAdView::canvas() {
    if (fb::GameObject* c = canvas_.get()) return *c;
    fb::GameObject& c = engine().create("HouseAds", &gameObject());
    auto& cv = c.addComponent<fb::ui::Canvas>();
    cv.sortingOrder = sortingOrder;
    c.getComponent<fb::ui::RectTransform>()->stretch();
    canvas_ = &c;
    return c;
}

void HouseAdView::clear() {
    for (auto& s : shown_)
        if (fb::GameObject* o = s.object.get()) {
            // Off at once so the old picture is not drawn beside the new one this frame.
            o->setActive(false);
            engine().destroy(*o);
        }
    shown_.clear();
}

HouseAdView::ArtKey HouseAdView::artKey(const Wanted& w, int pixelW, int pixelH) {
    return {w.ad->serial(), w.page, w.ad->creative()->artSeed, pixelW, pixelH};
}

std::shared_ptr<fb::Sprite> HouseAdView::makeArt(const Wanted& w) {
    const int pixelW = w.frame.w, pixelH = w.frame.h;
    ArtKey key = artKey(w, pixelW, pixelH);
    if (auto it = artCache_.find(key); it != artCache_.end()) return it->second;

    if (!making_ || making_->key != key) {
        float k = std::min(1.0f, static_cast<float>(kMaxArtSide) /
                                     static_cast<float>(std::max({pixelW, pixelH, 1})));
        int aw = std::max(1, static_cast<int>(pixelW * k)), ah = std::max(1, static_cast<int>(pixelH * k));
        making_.emplace(Making{key, HouseAdArt::making(*w.ad->creative(), aw, ah, w.page)});
    }
    if (!making_->job.make(drawingPerFrame)) return nullptr;
    auto sprite = fb::Sprite::fromImage(making_->job.take(), 100, {0.5f, 0.5f}, "house-ad");
    making_.reset();
    if (artCache_.size() >= kArtCacheSize) artCache_.clear();
    artCache_[key] = sprite;
    return sprite;
}

void HouseAdView::build(const Wanted& w) {
    fb::GameObject& root = canvas();
    auto* cv = root.getComponent<fb::ui::Canvas>();
    float scale = cv ? cv->scaleFactor() : 1.0f;
    bool fullScreen = w.page || w.ad->format() == AdFormat::Interstitial;
    const char* name = w.page ? "Page" : (fullScreen ? "Interstitial" : "Banner");

    fb::GameObject& o = engine().create(name, &root);
    auto& rt = o.addComponent<fb::ui::RectTransform>();
    if (fullScreen) {
        rt.stretch();
    } else {
        rt.setAnchor({0, 0}, {w.frame.x / scale, w.frame.y / scale}, {w.frame.w / scale, w.frame.h / scale});
        rt.pivot = {0, 0};
    }
    auto& img = o.addComponent<fb::ui::Image>();
    // A picture already made shows at once; a new one is made later this frame or in a coming one.
    auto made = artCache_.find(artKey(w, w.frame.w, w.frame.h));
    bool waiting = made == artCache_.end();
    img.sprite = waiting ? placeholderSprite() : made->second;

    std::weak_ptr<AdSlot> target = w.ad;
    if (!fullScreen) {
        // A tap on a banner opens its page.
        auto& tap = o.addComponent<fb::ui::Button>();
        tap.pressedScale = 1;
        tap.onClick.addListener([target] {
            if (auto ad = target.lock())
                if (auto* b = dynamic_cast<BannerView*>(ad.get())) b->click();
        });
    } else {
        // The full-screen picture swallows taps; only its close button acts.
        static std::shared_ptr<fb::Sprite> closeSprite =
            fb::Sprite::fromImage(HouseAdArt::closeButton(128), 100, {0.5f, 0.5f}, "house-ad-close");
        fb::GameObject& close = engine().create("Close", &o);
        close.addComponent<fb::ui::RectTransform>().setAnchor({1, 1}, {-90, -90}, {120, 120});
        close.addComponent<fb::ui::Image>().sprite = closeSprite;
        auto& button = close.addComponent<fb::ui::Button>();
        bool page = w.page;
        button.onClick.addListener([target, page] {
            auto ad = target.lock();
            if (!ad) return;
            if (page) {
                if (auto* b = dynamic_cast<BannerView*>(ad.get())) b->closePage();
            } else if (auto* i = dynamic_cast<InterstitialAd*>(ad.get())) {
                i->close();
            }
        });
    }
    shown_.push_back({w.ad, w.ad.get(), w.page, w.frame, w.ad->creative()->artSeed, &o, waiting});
}

std::vector<fb::GameObject*> HouseAdView::shownObjects() const {
    std::vector<fb::GameObject*> out;
    for (auto& s : shown_)
        if (fb::GameObject* o = s.object.get()) out.push_back(o);
    return out;
}

fb::GameObject* HouseAdView::objectFor(const AdSlot& ad, bool page) const {
    for (auto& s : shown_)
        if (s.key == &ad && s.page == page && !s.ad.expired()) return s.object.get();
    return nullptr;
}

void HouseAdView::reflect(fb::Reflection& r) {
    r.field("sortingOrder", sortingOrder);
}

} // namespace services
