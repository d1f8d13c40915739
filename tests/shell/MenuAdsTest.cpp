// The banners shown with the rewards group never lie over a control the player needs: at each screen
// size the controls are tapped where a finger would (their centre, through the UI's hit testing) while
// the banners are up.
#include "ShellTestSupport.h"

#include "engine/ads/AdsSdk.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "services/Ads.h"
#include "services/HouseAdView.h"
#include "shell/MainMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace shelltest;
using shell::MainMenu;

namespace {

struct Screen {
    int w, h;
};

class MenuAds : public ::testing::TestWithParam<Screen> {
protected:
    std::unique_ptr<fb::Engine> e = shellEngine();

    /// The splash (which makes the ad manager) and then the menu, with the banners loaded and up.
    void openWithAds() {
        e->device().setScreenSize(GetParam().w, GetParam().h);
        e->system<fb::ads::AdsSdk>().useSimulatedLatency(0);
        returningPlayer(*e, 5000);
        e->openScene(0);
        e->runFrames(10);
        ASSERT_TRUE(services::Ads::Instance.get());
        e->openScene(1);
        e->runFrames(5);
        ASSERT_TRUE(press(*e, "Canvas/NavBar/RewardsTab"));
        e->runFrames(3);
        // The interstitial that comes with the group is closed by its own button first.
        ASSERT_TRUE(e->findPath("AdsManager/HouseAds/Interstitial/Close"));
        tap("AdsManager/HouseAds/Interstitial/Close");
        e->runFrames(3);
        ASSERT_FALSE(e->findPath("AdsManager/HouseAds/Interstitial"));
        ASSERT_EQ(bannersOnScreen(), 2) << "the top banner and the rectangle are up";
    }

    int bannersOnScreen() const {
        int n = 0;
        for (auto& ad : e->system<fb::ads::AdsSdk>().adsOnScreen())
            if (ad->format() == fb::ads::AdFormat::Banner) ++n;
        return n;
    }

    /// What lies on top at the centre of the control at `path`: empty when the control itself (or a part
    /// of it) takes the press there, otherwise the path of what covers it.
    std::string coverOf(const std::string& path) const {
        fb::GameObject* o = e->findPath(path);
        if (!o) return "no object " + path;
        fb::Rect r = o->getComponent<fb::ui::RectTransform>()->screenRect();
        fb::ui::Graphic* g = e->system<fb::ui::UiSystem>().raycast({r.x + r.w / 2, r.y + r.h / 2});
        for (fb::GameObject* p = g ? &g->gameObject() : nullptr; p; p = p->parent())
            if (p == o) return "";
        return g ? g->gameObject().path() : "nothing";
    }

    /// A finger's tap at the centre of the control at `path`.
    void tap(const std::string& path) {
        fb::Rect r = e->findPath(path)->getComponent<fb::ui::RectTransform>()->screenRect();
        fb::Vec2 p{r.x + r.w / 2, r.y + r.h / 2};
        e->input().pointerDown(p);
        e->runFrames(1);
        e->input().pointerUp(p);
        e->runFrames(2);
    }

    bool pageOpen() const {
        for (auto& ad : e->system<fb::ads::AdsSdk>().liveAds())
            if (auto* b = dynamic_cast<fb::ads::BannerView*>(ad.get()); b && b->pageOpen()) return true;
        return false;
    }
};

} // namespace

TEST_P(MenuAds, NoBannerCoversTheTabsTheBalancesOrTheBackButtonsOfTheEconomyScreens) {
    openWithAds();
    for (const char* path :
         {"Canvas/NavBar/HomeTab", "Canvas/NavBar/RewardsTab", "Canvas/NavBar/SettingsTab",
          "Canvas/TopBar/Coins/Add", "Canvas/TopBar/Gems/Add", "Canvas/TopBar/Coins",
          "Canvas/Groups/RewardsGroup/StoreButton", "Canvas/Groups/RewardsGroup/SkinsButton",
          "Canvas/Groups/RewardsGroup/GiftButton"})
        EXPECT_EQ(coverOf(path), "") << path;

    for (const char* screen : {"StorePanel", "SkinsPanel", "GiftPanel"}) {
        const std::string panel = std::string("Canvas/") + screen;
        tap(std::string("Canvas/Groups/RewardsGroup/") + (std::string(screen) == "StorePanel" ? "StoreButton"
                                                          : std::string(screen) == "SkinsPanel"
                                                              ? "SkinsButton"
                                                              : "GiftButton"));
        ASSERT_TRUE(shown(*e, panel)) << screen;
        EXPECT_EQ(coverOf(panel + "/Back"), "") << screen;
        tap(panel + "/Back");
        EXPECT_FALSE(shown(*e, panel)) << "BACK closes " << screen;
        EXPECT_FALSE(pageOpen()) << "BACK on " << screen << " opened no ad page";
    }

    tap("Canvas/NavBar/HomeTab");
    EXPECT_FALSE(pageOpen());
    auto& m = *MainMenu::instance;
    EXPECT_TRUE(m.GroupPanel.at(0)->activeSelf()) << "PLAY goes back to the home group";
    EXPECT_EQ(bannersOnScreen(), 0) << "the home group hides the banners";
}

TEST_P(MenuAds, TheMenuTakesItsWholeScreenBackWhenTheBannersGo) {
    openWithAds();
    auto* home = e->findPath("Canvas/NavBar/HomeTab");
    fb::Rect withAds = home->getComponent<fb::ui::RectTransform>()->screenRect();
    tap("Canvas/NavBar/HomeTab");
    fb::Rect without = home->getComponent<fb::ui::RectTransform>()->screenRect();
    EXPECT_GT(without.w, withAds.w) << "the content is drawn smaller only while banners show";
    EXPECT_NEAR(without.y, 0, GetParam().h * 0.12f) << "the bottom bar is back at the bottom";
}

TEST_P(MenuAds, ClaimingNoAdsTakesDownTheAdsOnScreenAtOnce) {
    openWithAds();
    tap("Canvas/Groups/RewardsGroup/StoreButton");
    ASSERT_TRUE(shown(*e, "Canvas/StorePanel"));
    ASSERT_TRUE(press(*e, "Canvas/StorePanel/Store/RemoveAds/Collect"));
    e->runFrames(20);
    EXPECT_EQ(bannersOnScreen(), 0);
    EXPECT_TRUE(e->findObjectOfType<services::HouseAdView>()->shownObjects().empty());
    auto* back = e->findPath("Canvas/StorePanel/Back");
    fb::Rect r = back->getComponent<fb::ui::RectTransform>()->screenRect();
    EXPECT_NEAR(r.y, 80.0f * static_cast<float>(GetParam().w) / 1080 - r.h / 2, 2)
        << "the store is drawn full size again";
}

// Without ads (taken away in the store), the rewards hub stands in the middle of the screen; and the
// player's name in the header always ends before the coin pill's icon begins.
TEST_P(MenuAds, TheRewardsHubIsCentredWithoutAdsAndTheNameEndsBeforeTheCoins) {
    e->device().setScreenSize(GetParam().w, GetParam().h);
    returningPlayer(*e, 5000);
    e->profile().setInt("removeads", 1);
    e->profile().setString("OnlinePlayer1Name", "Guest_0499");
    e->openScene(0);
    e->runFrames(10);
    e->openScene(1);
    e->runFrames(5);
    ASSERT_TRUE(press(*e, "Canvas/NavBar/RewardsTab"));
    e->runFrames(30);
    ASSERT_EQ(bannersOnScreen(), 0);
    const float mid = static_cast<float>(GetParam().w) / 2;
    for (const char* path : {"Canvas/Groups/RewardsGroup/Title", "Canvas/Groups/RewardsGroup/StoreButton",
                             "Canvas/Groups/RewardsGroup/SkinsButton",
                             "Canvas/Groups/RewardsGroup/GiftButton", "Canvas/Groups/RewardsGroup/Stats"})
        EXPECT_NEAR(e->findPath(path)->getComponent<fb::ui::RectTransform>()->screenRect().center().x, mid, 1)
            << path;
    const fb::Rect name =
        e->findPath("Canvas/TopBar/PlayerName")->getComponent<fb::ui::RectTransform>()->screenRect();
    const fb::Rect icon =
        e->findPath("Canvas/TopBar/Coins/Icon")->getComponent<fb::ui::RectTransform>()->screenRect();
    EXPECT_LE(name.x + name.w, icon.x) << "the name's box runs under the coin icon";
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuAds, ::testing::Values(Screen{1080, 1920}, Screen{540, 960}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });
