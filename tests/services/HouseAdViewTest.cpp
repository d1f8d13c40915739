/*
 * Drives the view that draws house ads: a test shows or hides ads through the ad manager, lets the
 * engine run, then asks the view which objects it has up, where they lie and which picture each
 * carries. ViewRig does the common set-up, with the SDK answering without delay. The last test
 * points the picture cache at an empty folder and follows the pictures from a shared placeholder,
 * through drawing spread over frames, to being read back by a second engine.
 */
#include "services/HouseAdView.h"
#include "services/Ads.h"

#include "engine/ads/AdsSdk.h"
#include "engine/core/Engine.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>

using fb::ads::AdPosition;
using fb::ads::AdsSdk;
using services::Ads;
using services::HouseAdView;

namespace {

/// The ad manager with its view on one object, ads answering at once.
struct ViewRig {
    std::unique_ptr<fb::Engine> e;
    // What must be in place when the components start is done before openScene: the zero latency,
    // and prepare, through which a test can store a profile key such as the one that removes ads.
    explicit ViewRig(std::function<void(fb::Engine&)> prepare = {}) {
        e = fbtest::makeEngine();
        e->system<AdsSdk>().useSimulatedLatency(0);
        if (prepare) prepare(*e);
        e->addScene("Menu", [](fb::Engine& en) {
            auto& o = en.create("AdManager");
            o.addComponent<Ads>();
            o.addComponent<HouseAdView>();
        });
        e->addScene("Game", [](fb::Engine& en) { en.create("Board"); });
        e->openScene(0);
        e->runFrames(3);
    }
    Ads& ads() const { return *Ads::Instance; }
    HouseAdView& view() const { return *e->findObjectOfType<HouseAdView>(); }
    // The tests count on the order of this list: banners first, an open page or the interstitial
    // last.
    std::vector<std::string> shownNames() const {
        std::vector<std::string> out;
        for (auto* o : view().shownObjects())
            out.push_back(o->name());
        return out;
    }
    // Press and release fall in separate frames, so the engine gets to handle the press before the
    // release arrives.
    void tap(fb::Vec2 p) {
        e->input().pointerDown(p);
        e->runFrames(1);
        e->input().pointerUp(p);
        e->runFrames(1);
    }
};

// Null at any step, from the object to the button, gives null, so one ASSERT_TRUE in the caller
// covers a missing object, child or component.
fb::ui::Button* closeButtonOf(fb::GameObject* o) {
    fb::GameObject* c = o ? o->findChild("Close") : nullptr;
    return c ? c->getComponent<fb::ui::Button>() : nullptr;
}

} // namespace

TEST(HouseAdView, DrawsAShownBannerWhereTheSdkPlacesIt) {
    ViewRig rig;
    EXPECT_TRUE(rig.shownNames().empty()) << "the set-up keeps every ad hidden";
    rig.ads().ShowBannerAd(AdPosition::TopRight);
    rig.e->runFrames(1);
    ASSERT_EQ(rig.shownNames(), (std::vector<std::string>{"Banner"}));
    fb::GameObject* banner = rig.view().objectFor(*rig.ads().myBannerView);
    ASSERT_TRUE(banner);
    fb::Rect r = banner->getComponent<fb::ui::RectTransform>()->screenRect();
    auto f = rig.ads().myBannerView->frame(1080, 1920);
    EXPECT_NEAR(r.x, f.x, 1);
    EXPECT_NEAR(r.y, f.y, 1);
    EXPECT_NEAR(r.w, f.w, 1);
    EXPECT_NEAR(r.h, f.h, 1);
    auto* img = banner->getComponent<fb::ui::Image>();
    ASSERT_TRUE(img && img->sprite && img->sprite->texture);
    EXPECT_EQ(img->sprite->texture->width(), 960);
    EXPECT_EQ(img->sprite->texture->height(), 150);

    // Both kinds of banner are drawn by an object named Banner, hence the same name twice below.
    rig.ads().ShowRectBannerAd(AdPosition::BottomRight);
    rig.e->runFrames(1);
    EXPECT_EQ(rig.shownNames(), (std::vector<std::string>{"Banner", "Banner"}));
    rig.ads().HideBannerAd();
    rig.ads().HideRectBannerAd();
    rig.e->runFrames(1);
    EXPECT_TRUE(rig.shownNames().empty());
}

TEST(HouseAdView, TheInterstitialsCloseButtonClosesItAndANewOneIsRequested) {
    ViewRig rig;
    rig.ads().ShowInterstitialAd();
    rig.e->runFrames(1);
    // Kept so that the closed ad can still be asked for its state and told apart from its
    // replacement.
    auto first = rig.ads().interstitialAd();
    fb::GameObject* shown = rig.view().objectFor(*first);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->name(), "Interstitial");
    fb::Rect r = shown->getComponent<fb::ui::RectTransform>()->screenRect();
    EXPECT_NEAR(r.w, 1080, 1);
    EXPECT_NEAR(r.h, 1920, 1);
    auto* close = closeButtonOf(shown);
    ASSERT_TRUE(close);
    close->click();
    // No frame has run since the click, so the ad must leave the screen within the click itself;
    // removing its object and loading the next ad get three frames.
    EXPECT_FALSE(first->onScreen());
    rig.e->runFrames(3);
    EXPECT_TRUE(rig.shownNames().empty());
    EXPECT_NE(rig.ads().interstitialAd(), first);
    EXPECT_TRUE(rig.ads().interstitialAd()->isLoaded());
}

TEST(HouseAdView, ATapOnTheBannerOpensItsPageAndTheCloseButtonShutsIt) {
    ViewRig rig;
    rig.ads().ShowBannerAd(AdPosition::Bottom);
    rig.e->runFrames(1);
    auto f = rig.ads().myBannerView->frame(1080, 1920);
    rig.tap({f.x + f.w * 0.5f, f.y + f.h * 0.5f});
    EXPECT_TRUE(rig.ads().myBannerView->pageOpen());
    rig.e->runFrames(1);
    ASSERT_EQ(rig.shownNames(), (std::vector<std::string>{"Banner", "Page"}));
    // The second argument picks the object of the ad's open page; without it objectFor gives the
    // banner itself.
    auto* close = closeButtonOf(rig.view().objectFor(*rig.ads().myBannerView, true));
    ASSERT_TRUE(close);
    fb::Rect cr = close->gameObject().getComponent<fb::ui::RectTransform>()->screenRect();
    // A tap at screen coordinates rather than click(), so the close button also has to receive the
    // pointer while the banner is still up.
    rig.tap(cr.center());
    EXPECT_FALSE(rig.ads().myBannerView->pageOpen());
    rig.e->runFrames(1);
    EXPECT_EQ(rig.shownNames(), (std::vector<std::string>{"Banner"}));
}

TEST(HouseAdView, NothingIsDrawnWithAdsRemoved) {
    ViewRig rig([](fb::Engine& e) { e.profile().setInt("Removeads", 1); });
    rig.ads().ShowBannerAd(AdPosition::Top);
    rig.ads().ShowRectBannerAd(AdPosition::BottomRight);
    rig.ads().ShowInterstitialAd();
    rig.e->runFrames(5);
    EXPECT_TRUE(rig.shownNames().empty());
}

TEST(HouseAdView, WithoutAnSdkItDrawsNothingAndStartsNone) {
    // ViewRig would not do here, since it fetches the SDK system itself.
    auto e = fbtest::openScene([](fb::Engine& en) { en.create("View").addComponent<HouseAdView>(); });
    e->runFrames(10);
    EXPECT_FALSE(e->findSystem<AdsSdk>());
    EXPECT_TRUE(e->findObjectOfType<HouseAdView>()->shownObjects().empty());
}

TEST(HouseAdView, ItsBannerStaysUpAcrossSceneLoads) {
    ViewRig rig;
    rig.ads().ShowBannerAd(AdPosition::TopRight);
    rig.e->runFrames(1);
    rig.e->loadScene(1);
    rig.e->runFrames(3);
    // Finding Board proves that the second scene is up, so the banner has outlived the load of a
    // scene that has no ad manager of its own.
    ASSERT_TRUE(rig.e->find("Board"));
    EXPECT_EQ(rig.shownNames(), (std::vector<std::string>{"Banner"}));
}

TEST(HouseAdView, AdsShownTogetherOnAColdCacheAreDrawnInBandsOneAtATimeTopmostFirst) {
    fbtest::TempFolder cache("house-ad-cache");
    const char* old = std::getenv("XDG_CACHE_HOME");
    // Copied because setenv may invalidate the pointer from getenv. Afterwards old is just tested
    // for null, to tell an unset variable from an empty one.
    std::string saved = old ? old : "";
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    auto pictureOf = [](fb::GameObject* o) {
        auto* img = o ? o->getComponent<fb::ui::Image>() : nullptr;
        return img ? img->sprite : nullptr;
    };
    auto showAll = [](ViewRig& rig) {
        rig.ads().ShowBannerAd(AdPosition::Top);
        rig.ads().ShowRectBannerAd(AdPosition::BottomRight);
        rig.ads().ShowInterstitialAd();
    };
    {
        ViewRig rig;
        showAll(rig);
        rig.e->runFrames(1);
        ASSERT_EQ(rig.shownNames(), (std::vector<std::string>{"Banner", "Banner", "Interstitial"}));
        auto shown = rig.view().shownObjects();
        // The waiting ads share one sprite, so comparing pointers with it later tells whether an
        // ad has its own picture yet.
        auto card = pictureOf(shown[0]);
        ASSERT_TRUE(card) << "an ad waiting for its picture shows a card, not a hole";
        for (auto* o : shown)
            EXPECT_EQ(pictureOf(o), card);
        EXPECT_TRUE(closeButtonOf(shown[2])) << "the close button is live before the picture";
        EXPECT_TRUE(rig.view().drawingPicture());

        // Frame by frame: at most one picture a frame, the interstitial first, each over several frames.
        std::vector<int> madeAt;
        // Counting starts at 1 because one frame has already run. The limit of 400 ends the loop
        // if the pictures never get finished.
        int frames = 1;
        for (; rig.view().waitingForPictures() && frames < 400; ++frames) {
            const int made = rig.view().picturesMade();
            rig.e->runFrames(1);
            ASSERT_LE(rig.view().picturesMade() - made, 1) << "frame " << frames;
            if (rig.view().picturesMade() > made) madeAt.push_back(frames);
            // Holds from the frame of the first picture until the second is done, so the banners
            // are checked to keep the card through that whole stretch.
            if (madeAt.size() == 1) {
                EXPECT_NE(pictureOf(shown[2]), card) << "the topmost ad gets the first picture";
                EXPECT_EQ(pictureOf(shown[0]), card);
                EXPECT_EQ(pictureOf(shown[1]), card);
            }
        }
        ASSERT_EQ(madeAt.size(), 3u);
        EXPECT_GT(madeAt[0], 3) << "a full-screen picture is drawn over several frames";
        EXPECT_FALSE(rig.view().drawingPicture());
        for (auto* o : rig.view().shownObjects()) {
            ASSERT_TRUE(pictureOf(o) && pictureOf(o)->texture);
            EXPECT_NE(pictureOf(o), card);
            EXPECT_GT(pictureOf(o)->texture->width(), 100);
        }

        // A hidden ad's picture is let go; shown again, it is read back from the cache at once.
        EXPECT_EQ(rig.view().keptPictures(), 3u);
        rig.ads().HideBannerAd();
        rig.e->runFrames(1);
        EXPECT_EQ(rig.view().keptPictures(), 2u);
        rig.ads().ShowBannerAd(AdPosition::Top);
        // picturesMade also counts a picture read back from the cache, so it rises by one here
        // although nothing is left being drawn.
        const int made = rig.view().picturesMade();
        rig.e->runFrames(1);
        EXPECT_FALSE(rig.view().waitingForPictures());
        EXPECT_EQ(rig.view().picturesMade(), made + 1);
        EXPECT_FALSE(rig.view().drawingPicture());
        // A closed interstitial's full-screen picture goes with it.
        ASSERT_TRUE(closeButtonOf(rig.view().shownObjects().back()));
        closeButtonOf(rig.view().shownObjects().back())->click();
        rig.e->runFrames(2);
        EXPECT_EQ(rig.shownNames(), (std::vector<std::string>{"Banner", "Banner"}));
        EXPECT_EQ(rig.view().keptPictures(), 2u);
    }
    {
        // A later start reads the kept pictures back, one a frame.
        ViewRig rig;
        showAll(rig);
        int frames = 0;
        // The first pass is forced, because the view may not report the new ads as waiting before
        // a frame has run. Three pictures at one a frame then make 3 frames.
        for (; (frames == 0 || rig.view().waitingForPictures()) && frames < 10; ++frames)
            rig.e->runFrames(1);
        EXPECT_EQ(frames, 3);
        EXPECT_EQ(rig.view().picturesMade(), 3);
    }
    if (old)
        setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
}
