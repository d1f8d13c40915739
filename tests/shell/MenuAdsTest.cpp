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

// The banners take room, never size: each control is as large with them as without, and what no longer
// fits the band between them scrolls. The settings page is taller than that band: a finger's drag brings
// RESTART GAME out from under the bottom bar, where a tap reaches it; once the banners go, the page stands
// at its top again and the bottom bar at the bottom.
TEST_P(MenuAds, UnderTheBannersTheMenuKeepsItsSizeAndScrolls) {
    openWithAds();
    const auto rectOf = [&](const std::string& path) {
        return e->findPath(path)->getComponent<fb::ui::RectTransform>()->screenRect();
    };
    const fb::Rect tabWithAds = rectOf("Canvas/NavBar/HomeTab");
    const fb::Rect storeWithAds = rectOf("Canvas/Groups/RewardsGroup/StoreButton");
    const float k = static_cast<float>(GetParam().w) / 1080;
    EXPECT_NEAR(tabWithAds.w, 320 * k, 1) << "the tabs keep their size";
    EXPECT_NEAR(storeWithAds.h, 300 * k, 1) << "the hub's tiles keep their size";

    tap("Canvas/NavBar/SettingsTab");
    ASSERT_EQ(bannersOnScreen(), 2) << "the settings group changes no ads";
    const std::string restart = "Canvas/Groups/SettingsGroup/Card/RestartButton";
    EXPECT_NEAR(rectOf(restart).h, 124 * k, 1);
    EXPECT_NE(coverOf(restart), "") << "below the band at first";
    const fb::Rect nav = rectOf("Canvas/NavBar");
    const fb::Vec2 from{static_cast<float>(GetParam().w) / 2, nav.y + nav.h + 40 * k};
    e->input().pointerDown(from);
    for (int i = 1; i <= 30; ++i) {
        e->input().pointerMove({from.x, from.y + static_cast<float>(i) * 30 * k});
        e->runFrames(1);
    }
    e->input().pointerUp({from.x, from.y + 900 * k});
    e->runFrames(60);
    EXPECT_EQ(coverOf(restart), "") << "a drag brings it into the band";
    const auto topOf = [&](const std::string& path) {
        const fb::Rect r = rectOf(path);
        return r.y + r.h;
    };
    ASSERT_GT(topOf("Canvas/Groups/SettingsGroup"), topOf("Canvas/Groups") + 1) << "scrolled";
    tap("Canvas/NavBar/RewardsTab");
    tap("AdsManager/HouseAds/Interstitial/Close");
    tap("Canvas/NavBar/SettingsTab");
    ASSERT_EQ(bannersOnScreen(), 2);
    EXPECT_NEAR(topOf("Canvas/Groups/SettingsGroup"), topOf("Canvas/Groups"), 1) << "shown again at its top";

    // PLAY takes the banners down; the settings come back without them.
    tap("Canvas/NavBar/HomeTab");
    tap("Canvas/NavBar/SettingsTab");
    ASSERT_EQ(bannersOnScreen(), 0);
    EXPECT_NEAR(rectOf("Canvas/NavBar").y, 0, 1) << "the bottom bar is back at the bottom";
    const fb::Rect page = rectOf("Canvas/Groups/SettingsGroup"), view = rectOf("Canvas/Groups");
    EXPECT_NEAR(page.y + page.h, view.y + view.h, 1) << "the page stands at its top";
    EXPECT_NEAR(page.h, view.h, 1) << "and fits its place";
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
    const auto middleOf = [&](const std::string& path) {
        return e->findPath("Canvas/Groups/RewardsGroup/" + path)
            ->getComponent<fb::ui::RectTransform>()
            ->screenRect()
            .center()
            .x;
    };
    for (const char* path : {"Title", "SkinsButton", "Stats"})
        EXPECT_NEAR(middleOf(path), mid, 1) << path;
    EXPECT_NEAR(middleOf("StoreButton") + middleOf("GiftButton"), 2 * mid, 1) << "the row is centred";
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
