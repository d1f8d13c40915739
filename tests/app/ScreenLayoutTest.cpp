#include "app/BuildList.h"
#include "engine/ads/AdsSdk.h"
#include "engine/ads/BannerView.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/device/DeviceServices.h"
#include "engine/render/Fonts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "services/Ads.h"
#include "shell/MainMenu.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

/// The path of an object from its scene root.
std::string pathOf(const fb::GameObject& o) {
    std::string p = o.name();
    for (const fb::GameObject* up = o.parent(); up; up = up->parent())
        p = up->name() + "/" + p;
    return p;
}

/// Whether the centre of `o` lies inside every scroll view it is in (a control scrolled out of sight is
/// neither seen nor tapped).
bool inSight(const fb::GameObject& o) {
    const fb::Vec2 c = o.getComponent<fb::ui::RectTransform>()->screenRect().center();
    for (const fb::GameObject* up = o.parent(); up; up = up->parent())
        if (auto* sv = up->getComponent<fb::ui::ScrollRect>(); sv && sv->enabled()) {
            auto* v = sv->viewport ? sv->viewport.get() : up->getComponent<fb::ui::RectTransform>();
            if (v && !v->screenRect().contains(c)) return false;
        }
    return true;
}

/// Checks each text and button that shows now; `what` names the screen in failures.
void checkShown(fb::Engine& e, const std::string& what, int w, int h) {
    e.forEachObject([&](fb::GameObject& o) {
        if (auto* button = o.getComponent<fb::ui::Button>(); button && o.activeInHierarchy() && inSight(o)) {
            if (auto* brt = o.getComponent<fb::ui::RectTransform>()) {
                const fb::Rect b = brt->screenRect();
                if (b.w > 0 && b.h > 0) {
                    EXPECT_TRUE(b.x >= -1 && b.y >= -1 && b.x + b.w <= w + 1 && b.y + b.h <= h + 1)
                        << what << ": the button " << pathOf(o) << " at " << b.x << ", " << b.y << " (" << b.w
                        << " x " << b.h << ") leaves the screen";
                }
            }
        }
        auto* text = o.getComponent<fb::ui::Text>();
        auto* rt = o.getComponent<fb::ui::RectTransform>();
        if (!text || !rt || !o.activeInHierarchy() || text->text.empty()) return;
        fb::ui::Canvas* canvas = nullptr;
        for (const fb::GameObject* up = &o; up && !canvas; up = up->parent())
            canvas = up->getComponent<fb::ui::Canvas>();
        if (!canvas) return;
        const fb::Rect r = rt->screenRect();
        if (!(r.w > 0 && r.h > 0)) return; // scaled to nothing: not showing
        // Growing or shrinking (a pop-in under way): judged once it stands at its own size.
        const fb::Vec2 k = rt->canvasScale();
        if (std::fabs(k.x - 1) > 0.01f || std::fabs(k.y - 1) > 0.01f) return;
        const fb::Vec2 m =
            fb::Fonts::measure(text->text, text->drawnStyle(r, canvas->scaleFactor()), text->wrapWidth(r));
        EXPECT_TRUE(m.x <= r.w + 2 && m.y <= r.h + 2)
            << what << ": \"" << text->text << "\" at " << pathOf(o) << " is " << m.x << " x " << m.y
            << " in a box of " << r.w << " x " << r.h;
    });
}

/// At 540 x 960 (half the design size): every text the game draws (not the ads) is at least 11 px and
/// every button at least 40 x 40 px, and no banner on screen lies over the centre of a button in sight.
void checkPhoneSizes(fb::Engine& e, const std::string& what) {
    std::vector<fb::Rect> banners;
    for (auto& ad : e.system<fb::ads::AdsSdk>().adsOnScreen())
        if (auto* b = dynamic_cast<fb::ads::BannerView*>(ad.get())) {
            const fb::ads::AdRect f = b->frame(e.device().screenWidth(), e.device().screenHeight());
            banners.emplace_back(static_cast<float>(f.x), static_cast<float>(f.y), static_cast<float>(f.w),
                                 static_cast<float>(f.h));
        }
    e.forEachObject([&](fb::GameObject& o) {
        if (!o.activeInHierarchy() || o.path().rfind("AdsManager", 0) == 0) return;
        auto* rt = o.getComponent<fb::ui::RectTransform>();
        if (!rt) return;
        const fb::Rect r = rt->screenRect();
        const fb::Vec2 k = rt->canvasScale();
        if (!(r.w > 0 && r.h > 0) || std::fabs(k.x - 1) > 0.01f || std::fabs(k.y - 1) > 0.01f) return;
        if (auto* text = o.getComponent<fb::ui::Text>(); text && !text->text.empty()) {
            fb::ui::Canvas* canvas = nullptr;
            for (const fb::GameObject* up = &o; up && !canvas; up = up->parent())
                canvas = up->getComponent<fb::ui::Canvas>();
            if (canvas) {
                EXPECT_GE(text->drawnStyle(r, canvas->scaleFactor()).size, 11)
                    << what << ": \"" << text->text << "\" at " << pathOf(o);
            }
        }
        if (o.getComponent<fb::ui::Button>()) {
            EXPECT_TRUE(r.w >= 40 - 0.5f && r.h >= 40 - 0.5f)
                << what << ": the button " << pathOf(o) << " is " << r.w << " x " << r.h << " px";
            if (inSight(o)) {
                for (const fb::Rect& b : banners)
                    EXPECT_FALSE(b.contains(r.center()))
                        << what << ": a banner lies over the button " << pathOf(o);
            }
        }
    });
}

/// Opens every scene of the build list on a `w` x `h` screen and checks each text and button it shows, at
/// rest; then again with each panel the scene keeps hidden on its canvases shown in turn (the menus' pages
/// and dialogs, the result panels). On the 540 x 960 phone the sizes are checked too.
void checkEveryScreenAt(int w, int h) {
    const auto check = [w, h](fb::Engine& e, const std::string& what) {
        checkShown(e, what, w, h);
        if (w == 540 && h == 960) checkPhoneSizes(e, what);
    };
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    auto e = fbtest::makeEngine();
    registerScenes(*e);
    e->device().overrideNetwork(true);
    e->device().setScreenSize(w, h);
    for (const char* key : {"FirstTime", "FisrtPlay", "SoccerTutorialSeen"})
        e->profile().setInt(key, 1);
    for (int i = 0; i < e->sceneCount(); ++i) {
        e->openScene(i);
        e->runFrames(120);
        check(*e, e->sceneName(i));
        std::vector<fb::Ref<fb::GameObject>> hidden;
        e->forEachObject([&](fb::GameObject& o) {
            if (!o.activeSelf() && o.parent() && o.parent()->getComponent<fb::ui::Canvas>())
                hidden.emplace_back(&o);
        });
        for (const auto& panel : hidden) {
            if (!panel || e->activeScene()->buildIndex() != i) continue;
            panel->setActive(true);
            e->runFrames(60);
            if (panel) check(*e, e->sceneName(i) + " with " + panel->name() + " shown");
            if (panel) panel->setActive(false);
        }
    }
}

// Every text a screen shows fits its box at its size, as the text is drawn (a label wider or taller than
// its box runs over its card or button), and every button it shows lies on the screen. On phones of the
// design's shape (large and small), a tall one and a tablet; on the small phone (540 x 960) no text is
// under 11 px and no button under 40 x 40 px.
TEST(ScreenLayout, EveryTextFitsItsBoxAndEveryButtonIsOnTheScreen) {
    for (const fb::Vec2 screen : {fb::Vec2{1080, 1920}, fb::Vec2{1080, 2400}, fb::Vec2{720, 1280},
                                  fb::Vec2{540, 960}, fb::Vec2{1536, 2048}})
        checkEveryScreenAt(static_cast<int>(screen.x), static_cast<int>(screen.y));
}

// The menus at phone size (540 x 960), with the banners up and without: on each panel group, and with each
// panel the menu keeps hidden shown in turn over it, texts stay readable (11 px or more), buttons stay
// finger-sized (40 x 40 px or more) and clear of the banners; nothing is drawn smaller to make room.
TEST(ScreenLayout, AtPhoneSizeTheMenuKeepsReadableTextsAndFingerSizedButtonsWithAdsUpOrNot) {
    auto e = fbtest::makeEngine();
    registerScenes(*e);
    e->device().overrideNetwork(true);
    e->device().setScreenSize(540, 960);
    e->system<fb::ads::AdsSdk>().useSimulatedLatency(0);
    for (const char* key : {"FirstTime", "FisrtPlay"})
        e->profile().setInt(key, 1);
    e->profile().setString("OnlinePlayer1Name", "Guest_0499");
    e->openScene(0);
    e->runFrames(10);
    ASSERT_TRUE(services::Ads::Instance.get());
    for (const bool ads : {false, true}) {
        e->openScene(1);
        e->runFrames(30);
        for (int group = 0; group < 3; ++group) {
            shell::MainMenu::instance->SelectMainPanel(group);
            auto& manager = *services::Ads::Instance;
            if (ads) {
                manager.ShowBannerAd(fb::ads::AdPosition::TopRight);
                manager.ShowRectBannerAd(fb::ads::AdPosition::BottomRight);
            } else {
                manager.HideBannerAd();
                manager.HideRectBannerAd();
            }
            e->runFrames(2);
            if (auto* close = e->findPath("AdsManager/HouseAds/Interstitial/Close"))
                close->getComponent<fb::ui::Button>()->click();
            e->runFrames(60);
            int up = 0;
            for (auto& ad : e->system<fb::ads::AdsSdk>().adsOnScreen())
                up += ad->format() == fb::ads::AdFormat::Banner;
            ASSERT_EQ(up, ads ? 2 : 0);
            const std::string what =
                std::string(ads ? "with ads" : "without ads") + ", group " + std::to_string(group);
            checkPhoneSizes(*e, what);
            std::vector<fb::Ref<fb::GameObject>> hidden;
            e->forEachObject([&](fb::GameObject& o) {
                if (!o.activeSelf() && o.parent() && o.parent()->getComponent<fb::ui::Canvas>() &&
                    o.path().rfind("AdsManager", 0) != 0)
                    hidden.emplace_back(&o);
            });
            for (const auto& panel : hidden) {
                // The table carousel and the search open from the PLAY group only, which takes the
                // banners down.
                if (ads && (panel->name() == "GlobalPanel" || panel->name() == "GlobalMatchPanel")) continue;
                panel->setActive(true);
                e->runFrames(60);
                // A tapped striker shows its BUY button.
                if (auto* skin = e->findPath("Canvas/SkinsPanel/Skins/Skin1");
                    skin && skin->activeInHierarchy()) {
                    skin->getComponent<fb::ui::Button>()->click();
                    e->runFrames(2);
                }
                if (panel) checkPhoneSizes(*e, what + " with " + panel->name() + " shown");
                if (panel) panel->setActive(false);
            }
        }
    }
}

} // namespace
