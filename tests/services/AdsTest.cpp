/*
 * Steps a simulated engine frame by frame and checks which ads the ad manager creates, loads,
 * shows and takes down. AdsRig builds the engine, sets the SDK's answer delay, lets the test store
 * keys or device values, and only then opens the scene holding the manager. From there a test runs
 * frames, calls the manager through the static Ads::Instance, and compares its flags with the
 * SDK's own counters and on-screen list. Time is simulated at 60 frames a second, so the frame
 * counts belong to what is being checked.
 */
#include "services/Ads.h"

#include "engine/ads/AdsSdk.h"
#include "engine/ads/HouseAdNetwork.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <functional>

using fb::ads::AdPosition;
using fb::ads::AdsSdk;
using fb::analytics::Analytics;
using fb::analytics::DependencyStatus;
using services::Ads;

namespace {

/// One ad manager in a scene, its SDK answering in simulated frames. `prepare` runs on the engine before
/// the scene opens (stored keys, device answers); `configure` sets the manager's scene values.
struct AdsRig {
    std::unique_ptr<fb::Engine> e;
    // Points into the engine held by `e`, so it is valid only as long as the rig is.
    AdsSdk* sdk = nullptr;

    explicit AdsRig(std::function<void(Ads&)> configure = {}, std::function<void(fb::Engine&)> prepare = {},
                    int latencyFrames = 0) {
        e = fbtest::makeEngine();
        sdk = &e->system<AdsSdk>();
        sdk->useSimulatedLatency(latencyFrames);
        // Has to come before openScene: the remove-ads key, the screen size and the memory size
        // are meant to be in place when the manager starts.
        if (prepare) prepare(*e);
        // `configure` is captured by value because the engine keeps this scene builder after the
        // constructor's arguments are gone.
        e->addScene("Menu", [configure](fb::Engine& en) {
            auto& ads = en.create("AdManager").addComponent<Ads>();
            if (configure) configure(ads);
        });
        e->openScene(0);
    }
    // Dereferences the shared instance, so it needs a scene in which a manager has already
    // started.
    Ads& ads() const { return *Ads::Instance; }
    /// SDK answer (frame 1), set-up (frame 2), loads answered (frame 3), with no latency.
    void settle(int extra = 0) { e->runFrames(3 + extra); }
    /// Runs frames until the set-up has made the banner (at most `limit` frames).
    void runUntilBannerRequested(int limit = 60) {
        // The limit keeps a set-up that makes no banner from looping forever. The loop then ends
        // without a banner, which is why callers assert myBannerView afterwards.
        for (int i = 0; i < limit && !ads().myBannerView; ++i)
            e->runFrames(1);
    }
};

bool logged(const std::string& line) {
    return fb::Log::contains(line);
}

} // namespace

// Even with no latency the SDK answers on a later frame, so nothing exists straight after the
// scene opens. The three ads created are the banner, the rectangle banner and the interstitial;
// loading them must not put any on screen.
TEST(Ads, SetUpLoadsOneOfEachFormatAndKeepsThemHidden) {
    AdsRig rig;
    EXPECT_EQ(rig.sdk->adsCreated(), 0u) << "nothing before the SDK is ready";
    rig.settle();
    Ads& a = rig.ads();
    ASSERT_TRUE(a.myBannerView);
    ASSERT_TRUE(a.rectBannerView());
    ASSERT_TRUE(a.interstitialAd());
    EXPECT_EQ(rig.sdk->adsCreated(), 3u);
    EXPECT_EQ(a.BannerAdPosition, AdPosition::Bottom);
    EXPECT_EQ(a.myBannerView->unitId(), a.BannerAdID);
    EXPECT_EQ(a.rectBannerView()->unitId(), a.RectBannerAdID);
    EXPECT_EQ(a.interstitialAd()->unitId(), a.interstitial);
    EXPECT_EQ(a.rectBannerView()->position(), AdPosition::BottomLeft);
    EXPECT_TRUE(a.isBannerAdLoaded);
    EXPECT_TRUE(a.isRectBannerAdLoaded);
    EXPECT_TRUE(a.interstitialAd()->isLoaded());
    EXPECT_FALSE(a.isBannerVisible);
    EXPECT_FALSE(a.isRectBannerAdVisible);
    EXPECT_FALSE(a.interstitialVisible());
    EXPECT_TRUE(rig.sdk->adsOnScreen().empty());
    EXPECT_TRUE(logged("HandleAdLoaded event received"));
    EXPECT_TRUE(logged("rect banner ad requested..."));
}

// The key is stored before the scene opens, then every show and request is tried by hand as well.
// The 63 and 120 frames add up to about three seconds, long enough for the delayed analytics start
// to be seen too.
TEST(Ads, RemoveAdsBeforeLaunchMeansNoAdIsEverCreated) {
    AdsRig rig({}, [](fb::Engine& e) { e.profile().setInt("Removeads", 1); });
    rig.settle(60);
    Ads& a = rig.ads();
    a.ShowBannerAd(AdPosition::TopRight);
    a.ShowRectBannerAd(AdPosition::BottomRight);
    // Set so that a change would be noticed: with ads allowed, showing an interstitial that is not
    // loaded clears this flag.
    a.IsRewardCalled = true;
    a.ShowInterstitialAd();
    a.RequestBanner(AdPosition::Top);
    a.RequestRectBanner();
    a.RequestInterstitial();
    rig.e->runFrames(120);
    EXPECT_EQ(rig.sdk->adsCreated(), 0u);
    EXPECT_EQ(rig.sdk->loadsStarted(), 0u);
    EXPECT_FALSE(a.myBannerView);
    EXPECT_FALSE(a.rectBannerView());
    EXPECT_FALSE(a.interstitialAd());
    EXPECT_FALSE(a.isBannerVisible) << "a show with ads removed marks nothing";
    EXPECT_TRUE(a.IsRewardCalled) << "a show with ads removed does nothing at all";
    EXPECT_TRUE(logged("rect banner ad requested...")) << "logged before the remove-ads test";
    EXPECT_TRUE(rig.e->system<Analytics>().collectionEnabled()) << "analytics starts all the same";
}

// Key names are compared with their case. In the second row the setting is "Removeads" but the 1
// is stored under "removeads", so the manager finds no 1 under its own key and ads are created.
TEST(Ads, RemoveAdsKeyNamesMustAgree) {
    struct Case {
        std::string setting;   ///< removeAds_InAPPKey
        std::string storedKey; ///< the key holding 1
        bool silenced;
    };
    for (const auto& c : std::vector<Case>{{"Removeads", "Removeads", true},
                                           {"Removeads", "removeads", false},
                                           {"removeads", "removeads", true}}) {
        AdsRig rig([&](Ads& a) { a.removeAds_InAPPKey = c.setting; },
                   [&](fb::Engine& e) { e.profile().setInt(c.storedKey, 1); });
        rig.settle();
        // Compares two truth values, so a row that is not silenced fails if no ad was created.
        EXPECT_EQ(rig.sdk->adsCreated() == 0, c.silenced) << c.setting << " / " << c.storedKey;
    }
}

// With a delay of 5 frames the show arrives while the banner is still loading. The show only
// records the wish and the position; the load's completion puts the banner on screen, and it must
// use the position from the show, TopRight, not the Bottom it was created with.
TEST(Ads, ABannerShownBeforeItsLoadCompletesAppearsWhenItLoads) {
    AdsRig rig({}, {}, 5);
    rig.runUntilBannerRequested();
    Ads& a = rig.ads();
    ASSERT_TRUE(a.myBannerView);
    ASSERT_TRUE(a.myBannerView->isLoading());
    a.ShowBannerAd(AdPosition::TopRight);
    EXPECT_TRUE(a.isBannerVisible);
    EXPECT_FALSE(a.myBannerView->onScreen());
    EXPECT_FALSE(a.isBannerAdLoaded);
    // Matches the rig's delay of 5 frames, counted from the frame in which the banner was
    // requested.
    rig.e->runFrames(5);
    EXPECT_TRUE(a.isBannerAdLoaded);
    EXPECT_TRUE(a.myBannerView->onScreen());
    EXPECT_EQ(a.myBannerView->position(), AdPosition::TopRight);
    EXPECT_EQ(a.BannerAdPosition, AdPosition::Bottom) << "the creation position is kept";
}

// The reverse order of the pending show: the hide withdraws the wish before the load completes, so
// the load still counts as loaded but must not bring the banner up.
TEST(Ads, ABannerHiddenBeforeItsLoadCompletesStaysHidden) {
    AdsRig rig({}, {}, 5);
    rig.runUntilBannerRequested();
    Ads& a = rig.ads();
    ASSERT_TRUE(a.myBannerView);
    a.ShowBannerAd(AdPosition::Top);
    a.HideBannerAd();
    rig.e->runFrames(5);
    EXPECT_TRUE(a.isBannerAdLoaded);
    EXPECT_FALSE(a.myBannerView->onScreen());
}

// The small size applies when the width is at most 800 or the height at most 480. So 800x1280 is
// small by its width, 1920x480 by its height, and 801x481 is the first size past both limits. Each
// row checks the static function and then the ad the set-up really made.
TEST(Ads, RectangleBannerTakesTheSmallSizeOnSmallScreens) {
    struct Case {
        int w, h;
        fb::ads::AdSize size;
    };
    for (auto c : std::vector<Case>{{720, 480, {250, 200}},
                                    {1080, 1920, {300, 250}},
                                    {800, 1280, {250, 200}},
                                    {801, 481, {300, 250}},
                                    {1920, 480, {250, 200}}}) {
        EXPECT_EQ(Ads::rectBannerSize(c.w, c.h), c.size) << c.w << "x" << c.h;
        AdsRig rig({}, [&](fb::Engine& e) { e.device().setScreenSize(c.w, c.h); });
        rig.settle();
        ASSERT_TRUE(rig.ads().rectBannerView());
        EXPECT_EQ(rig.ads().rectBannerView()->size(), c.size) << c.w << "x" << c.h;
    }
}

TEST(Ads, MenuGroupOneShowsBothBannersAndTheInterstitialAndGroupZeroHidesThem) {
    AdsRig rig;
    rig.settle();
    Ads& a = rig.ads();
    // Both positions differ from those used at creation, Bottom and BottomLeft, so the position
    // checks prove that a show moves the banner.
    a.ShowBannerAd(AdPosition::TopRight);
    a.ShowRectBannerAd(AdPosition::BottomRight);
    a.ShowInterstitialAd();
    EXPECT_TRUE(a.myBannerView->onScreen());
    EXPECT_EQ(a.myBannerView->position(), AdPosition::TopRight);
    EXPECT_TRUE(a.rectBannerView()->onScreen());
    EXPECT_EQ(a.rectBannerView()->position(), AdPosition::BottomRight);
    EXPECT_TRUE(a.interstitialVisible());
    EXPECT_TRUE(a.interstitialAd()->onScreen());
    EXPECT_EQ(rig.sdk->adsOnScreen().size(), 3u);

    // Only the two banners have a hide here; the interstitial stays out of the checks that follow.
    a.HideBannerAd();
    a.HideRectBannerAd();
    EXPECT_FALSE(a.isBannerVisible);
    EXPECT_FALSE(a.isRectBannerAdVisible);
    EXPECT_FALSE(a.myBannerView->onScreen());
    EXPECT_FALSE(a.rectBannerView()->onScreen());
}

TEST(Ads, AnInterstitialClosedIsRequestedAgainAtOnce) {
    AdsRig rig;
    rig.settle();
    Ads& a = rig.ads();
    a.ShowInterstitialAd();
    // Kept so that the old ad can still be asked about its state after the manager has replaced
    // it.
    auto shown = a.interstitialAd();
    ASSERT_TRUE(shown->onScreen());
    // Raised after the show, so that the close is what has to clear it.
    a.IsRewardCalled = true;
    uint64_t loads = rig.sdk->loadsStarted();

    shown->close();
    rig.e->runFrames(2); // the closed event, then its hand-over to the main thread
    EXPECT_NE(a.interstitialAd(), shown);
    EXPECT_TRUE(shown->destroyed());
    // Exactly one new load: the closed interstitial is replaced, while the banners are left alone.
    EXPECT_EQ(rig.sdk->loadsStarted(), loads + 1);
    EXPECT_FALSE(a.interstitialVisible());
    EXPECT_FALSE(a.IsRewardCalled);
    // One more frame lets the replacement's load be answered, after which it can be shown like the
    // first.
    rig.e->runFrames(1);
    EXPECT_TRUE(a.interstitialAd()->isLoaded());
    a.ShowInterstitialAd();
    EXPECT_TRUE(a.interstitialAd()->onScreen());
}

// No frame runs between the two shows, so no close event can be what clears the flag; the second
// show does it on finding nothing loaded.
TEST(Ads, ShowingAnInterstitialThatIsNotLoadedClearsTheRewardFlag) {
    AdsRig rig;
    rig.settle();
    Ads& a = rig.ads();
    a.ShowInterstitialAd(); // uses the loaded one up
    a.IsRewardCalled = true;
    a.ShowInterstitialAd();
    EXPECT_FALSE(a.IsRewardCalled);
}

// Loads fail from the start, one for each of the three formats. Ten simulated seconds and two
// shows must not add a load; only explicit requests may, which takes the count from 3 to 5 because
// the rectangle banner is not asked for again.
TEST(Ads, AFailedLoadIsNotRetriedUntilTheNextRequest) {
    AdsRig rig([](Ads& a) { a.ShowDebugLogs = true; },
               [](fb::Engine& e) { e.system<AdsSdk>().settings().failLoads = true; });
    rig.settle();
    Ads& a = rig.ads();
    EXPECT_FALSE(a.isBannerAdLoaded);
    EXPECT_FALSE(a.isRectBannerAdLoaded);
    EXPECT_FALSE(a.interstitialAd()->isLoaded());
    EXPECT_TRUE(logged("HandleFailedToReceiveAd event received with message: No fill"));
    EXPECT_EQ(rig.sdk->loadsStarted(), 3u);

    // Leaves the banner marked visible although nothing is loaded. That mark is what brings it up
    // once a later request succeeds.
    a.ShowBannerAd(AdPosition::Top);
    a.ShowInterstitialAd();
    rig.e->runFrames(600);
    EXPECT_EQ(rig.sdk->loadsStarted(), 3u) << "no retry, not even on a show";
    EXPECT_FALSE(a.myBannerView->onScreen());

    rig.sdk->settings().failLoads = false;
    // A new request also replaces the creation position, here Bottom with Top.
    a.RequestBanner(AdPosition::Top);
    a.RequestInterstitial();
    rig.e->runFrames(1);
    EXPECT_EQ(rig.sdk->loadsStarted(), 5u);
    EXPECT_TRUE(a.isBannerAdLoaded);
    EXPECT_EQ(a.BannerAdPosition, AdPosition::Top);
    EXPECT_TRUE(a.myBannerView->onScreen()) << "still marked visible from the show";
    EXPECT_TRUE(a.interstitialAd()->isLoaded());
}

TEST(Ads, DebugTextsOnlyWithDebugLogs) {
    // False goes first, so that texts written by the pass with debug logs cannot be present when
    // their absence is checked.
    for (bool debug : {false, true}) {
        AdsRig rig([&](Ads& a) { a.ShowDebugLogs = debug; });
        rig.settle();
        Ads& a = rig.ads();
        a.ShowInterstitialAd();
        // Events reach the manager on a later frame, so each action is followed by one frame
        // before the next.
        rig.e->runFrames(1);
        a.interstitialAd()->close();
        rig.e->runFrames(1);
        EXPECT_EQ(logged("HandleAdOpened event received"), debug);
        // The set-up leaves the banner hidden, so it is shown before it is clicked. The click
        // opens a page, and closing that page is the banner's own source of the closed event.
        a.ShowBannerAd(AdPosition::Bottom);
        ASSERT_TRUE(a.myBannerView->click());
        rig.e->runFrames(1);
        a.myBannerView->closePage();
        rig.e->runFrames(1);
        EXPECT_EQ(logged("HandleAdClosed event received"), debug);
        EXPECT_TRUE(logged("HandleAdLoaded event received")) << "the banner's loaded text is always written";
    }
}

TEST(Ads, HidesAndTheBottomBannerDoNotReadTheRemoveAdsKey) {
    AdsRig rig;
    rig.settle();
    Ads& a = rig.ads();
    a.ShowBannerAd(AdPosition::Top);
    // No frame runs after the key is stored, so the manager's own take-down has no chance to act
    // and each call's behaviour is seen alone. ShowBannerAd reads the key and does nothing;
    // HideBannerAd and ShowBannerBottom still work.
    rig.e->profile().setInt("Removeads", 1);
    a.HideBannerAd();
    EXPECT_FALSE(a.myBannerView->onScreen());
    a.ShowBannerAd(AdPosition::Top);
    EXPECT_FALSE(a.myBannerView->onScreen());
    a.ShowBannerBottom();
    EXPECT_TRUE(a.isBannerVisible);
    EXPECT_TRUE(a.myBannerView->onScreen());
    EXPECT_EQ(a.myBannerView->position(), AdPosition::Bottom);
}

// The unit ids are checked before any frame runs: they must already be replaced when the scene has
// opened, because the set-up requests ads with them. The creatives exist only after loading, hence
// the settle before they are read.
TEST(Ads, TestModeUsesTheNetworksTestUnits) {
    AdsRig rig([](Ads& a) { a.IsShowTestAds = true; });
    Ads& a = rig.ads();
    using Net = fb::ads::HouseAdNetwork;
    EXPECT_EQ(a.AppID, Net::TestAppId);
    EXPECT_EQ(a.BannerAdID, Net::TestBannerUnit);
    EXPECT_EQ(a.RectBannerAdID, Net::TestBannerUnit);
    EXPECT_EQ(a.interstitial, Net::TestInterstitialUnit);
    EXPECT_EQ(a.SP_Interstitial, Net::TestInterstitialUnit);
    EXPECT_EQ(a.RewardedVideoAdID, Net::TestRewardedUnit);
    EXPECT_EQ(a.ApOpenID, Net::TestAppOpenUnit);
    rig.settle();
    ASSERT_TRUE(a.myBannerView->creative());
    EXPECT_TRUE(a.myBannerView->creative()->test);
    EXPECT_TRUE(a.interstitialAd()->creative()->test);
}

// Built without the rig because it needs two scenes. The first manager's object outlives the scene
// change, while the second manager finds the instance taken and removes its whole object.
TEST(Ads, TheFirstManagerSurvivesSceneLoadsAndALaterOneDestroysItsOwnObject) {
    auto e = fbtest::makeEngine();
    e->system<AdsSdk>().useSimulatedLatency(0);
    e->addScene("Splash", [](fb::Engine& en) { en.create("AdManager").addComponent<Ads>(); });
    e->addScene("Menu", [](fb::Engine& en) {
        en.create("AdManager2").addComponent<Ads>();
        en.create("Other");
    });
    e->openScene(0);
    Ads* first = Ads::Instance.get();
    ASSERT_TRUE(first);
    e->runFrames(3);
    e->loadScene(1);
    e->runFrames(5);
    EXPECT_EQ(Ads::Instance.get(), first);
    EXPECT_TRUE(e->find("AdManager"));
    EXPECT_FALSE(e->find("AdManager2"));
    // Shows that the new scene did open and that only the duplicate's object was removed from it.
    EXPECT_TRUE(e->find("Other"));
    EXPECT_EQ(e->system<AdsSdk>().adsCreated(), 3u) << "the second manager started nothing";
    // Reopening the first scene builds another object named "AdManager", so a search by name would
    // prove nothing; the instance pointer and the count of one do.
    e->loadScene(0);
    e->runFrames(5);
    EXPECT_EQ(Ads::Instance.get(), first);
    EXPECT_EQ(e->findObjectsOfType<Ads>().size(), 1u);
}

TEST(Ads, AnalyticsStartsASecondAfterSetUpAndCollectsWhenAvailable) {
    AdsRig rig;
    rig.e->runFrames(2); // set-up ran
    auto& an = rig.e->system<Analytics>();
    // One frame short of the 60 that make a second, so the delayed start must not have happened
    // yet. The status still holds its starting value, UnavailableOther, and the next 3 frames
    // carry it past the limit.
    rig.e->runFrames(59);
    EXPECT_FALSE(an.collectionEnabled());
    EXPECT_EQ(rig.ads().analyticsStatus(), DependencyStatus::UnavailableOther);
    rig.e->runFrames(3);
    EXPECT_EQ(rig.ads().analyticsStatus(), DependencyStatus::Available);
    EXPECT_TRUE(an.collectionEnabled());
}

TEST(Ads, UnavailableAnalyticsIsRecordedAndLeavesCollectionOff) {
    AdsRig rig({}, [](fb::Engine& e) {
        e.system<Analytics>().overrideDependencyStatus(DependencyStatus::UnavailablePermission);
    });
    // Two seconds go well past the one-second delay, so collection being off is the result of the
    // status and not of checking too early.
    rig.e->runSeconds(2);
    EXPECT_EQ(rig.ads().analyticsStatus(), DependencyStatus::UnavailablePermission);
    EXPECT_FALSE(rig.e->system<Analytics>().collectionEnabled());
}

TEST(Ads, LogEventWritesToAnalyticsAndARefusalGoesToTheLog) {
    fbtest::TempFolder folder("fb-ads");
    AdsRig rig;
    auto& an = rig.e->system<Analytics>();
    // The output goes to a temporary folder, and collection has to be on before the first event,
    // so the test waits for the analytics start.
    an.setOutputPath(folder.file("events.jsonl"));
    rig.e->runSeconds(2);
    ASSERT_TRUE(an.collectionEnabled());
    rig.ads().LogEvent("menu_opened");
    EXPECT_EQ(an.eventsWritten(), 1u);
    // A name that analytics refuses must not escape as an exception: the manager writes a log line
    // quoting it, and the count of written events stays at 1.
    EXPECT_NO_THROW(rig.ads().LogEvent("not a valid name"));
    EXPECT_EQ(an.eventsWritten(), 1u);
    bool refusal = false;
    for (auto& l : fb::Log::lines())
        refusal |= l.find("'not a valid name'") != std::string::npos;
    EXPECT_TRUE(refusal);
}

// The limit is inclusive: 2048 MB still gets texture quality 2 and no pixel lights, 2049 MB gets 0
// and 4. A memory size of 0 is treated like a large one. No frame is run, so the settings must be
// applied while the scene opens.
TEST(Ads, LowMemoryDevicesGetLowerGraphicsSettings) {
    struct Case {
        int memoryMB;
        int quality, lights;
    };
    for (auto c : std::vector<Case>{{1024, 2, 0}, {2048, 2, 0}, {2049, 0, 4}, {8192, 0, 4}, {0, 0, 4}}) {
        AdsRig rig({}, [&](fb::Engine& e) { e.device().overrideSystemMemoryMB(c.memoryMB); });
        EXPECT_EQ(rig.e->device().textureQuality(), c.quality) << c.memoryMB;
        EXPECT_EQ(rig.e->device().pixelLightCount(), c.lights) << c.memoryMB;
    }
}

TEST(Ads, OperationsAreBoundByNameWithPositionsAsNumbers) {
    AdsRig rig;
    rig.settle();
    Ads& a = rig.ads();
    auto& r = a.reflection();
    // These names are looked up as text, so renaming an operation or a field compiles but breaks
    // whatever calls it by name.
    for (const char* op :
         {"ShowBannerAd", "HideBannerAd", "ShowRectBannerAd", "HideRectBannerAd", "ShowInterstitialAd",
          "ShowBannerBottom", "LogEvent", "RequestBanner", "RequestRectBanner", "RequestInterstitial",
          "HandleInitCompleteAction", "InitializeAnalytics"})
        EXPECT_TRUE(r.findOp(op)) << op;
    // Positions arrive as plain numbers from 0 to 5. Here 3 becomes TopRight; 9 is refused with a
    // log line and leaves the banner where it was.
    r.findOp("ShowBannerAd")->call(nlohmann::json::array({3}));
    EXPECT_TRUE(a.myBannerView->onScreen());
    EXPECT_EQ(a.myBannerView->position(), AdPosition::TopRight);
    r.findOp("ShowBannerAd")->call(nlohmann::json::array({9}));
    EXPECT_EQ(a.myBannerView->position(), AdPosition::TopRight);
    EXPECT_TRUE(logged("Ads: ShowBannerAd got ad position 9, which is not 0 to 5; the call is ignored"));
    for (const char* f :
         {"dependencyStatus", "AppID", "BannerAdPosition", "BannerAdID", "RectBannerAdID", "interstitial",
          "ApOpenID", "SP_Interstitial", "RewardedVideoAdID", "IsShowTestAds", "ShowDebugLogs",
          "isBannerAdLoaded", "isRectBannerAdLoaded", "isRectBannerAdVisible", "isBannerVisible",
          "IsRewardCalled", "removeAds_InAPPKey", "isInterstitialVisible"})
        EXPECT_TRUE(r.findField(f)) << f;
    EXPECT_EQ(r.findField("removeAds_InAPPKey")->get(), "Removeads");
}

// Covers the key changing while ads are running, not before launch. The manager has to notice the
// stored value by itself, since no method is called between storing it and the checks.
TEST(Ads, TheRemoveAdsKeySetWhileAdsShowTakesThemDownAtOnce) {
    AdsRig rig;
    rig.settle();
    Ads& a = rig.ads();
    a.ShowBannerAd(AdPosition::TopRight);
    a.ShowRectBannerAd(AdPosition::BottomRight);
    a.ShowInterstitialAd();
    rig.e->runFrames(1);
    ASSERT_EQ(rig.sdk->adsOnScreen().size(), 3u);
    rig.e->profile().setInt(a.removeAds_InAPPKey, 1);
    rig.e->runFrames(15); // a quarter of a second
    EXPECT_TRUE(rig.sdk->adsOnScreen().empty());
    // The ads are let go, not just hidden, so code that uses these handles must expect them to
    // become empty during play.
    EXPECT_FALSE(a.myBannerView);
    EXPECT_FALSE(a.rectBannerView());
    EXPECT_FALSE(a.interstitialAd());
    EXPECT_FALSE(a.isBannerVisible);
    a.ShowBannerAd(AdPosition::Top);
    rig.e->runFrames(1);
    EXPECT_TRUE(rig.sdk->adsOnScreen().empty()) << "and they stay down";
}
