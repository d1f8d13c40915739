/*
 * Checks how ads load, show, raise events and end, together with the executors and the queue that
 * carry their answers. A load is handed to an executor, its answer waits on the main-thread queue,
 * and a frame drains that queue and calls the slot's handlers; so the tests start something, run
 * frames and then look at the counters. Other tests use the queue, the executors, the banner
 * layout and the house ads on their own.
 */
#include "engine/ads/AdsSdk.h"
#include "engine/ads/HouseAdNetwork.h"
#include "engine/ads/MainThreadQueue.h"
#include "engine/ads/SimulatedLatencyExecutor.h"
#include "engine/ads/WorkerThreadExecutor.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <thread>

using namespace fb::ads;

namespace {

/// An engine with an empty scene and an SDK whose loads answer in simulated frames.
class AdsSdkTest : public ::testing::Test {
protected:
    void SetUp() override { use(0); }
    // Starts over with a new engine and a new SDK. Ads made earlier belong to the old SDK, so a
    // test creates its ads after this call.
    void use(int latencyFrames) {
        e = fbtest::openScene([](fb::Engine&) {});
        sdk = &e->system<AdsSdk>();
        sdk->useSimulatedLatency(latencyFrames);
    }
    std::unique_ptr<fb::Engine> e;
    AdsSdk* sdk = nullptr;
};

/// Counts a slot's events.
struct Events {
    int loaded = 0, failed = 0, opening = 0, closed = 0;
    AdError lastError;
    // The handlers keep a pointer to this object, so it must stay in place for as long as frames
    // can still raise the ad's events.
    void attach(AdSlot& ad) {
        ad.onAdLoaded = [this] { ++loaded; };
        ad.onAdFailedToLoad = [this](const AdError& err) {
            ++failed;
            lastError = err;
        };
        ad.onAdOpening = [this] { ++opening; };
        ad.onAdClosed = [this] { ++closed; };
    }
};

} // namespace

TEST_F(AdsSdkTest, BannerLoadAnswersAtTheNextFrameAndIsVisibleFromCreation) {
    auto banner = sdk->createBanner("unit/banner", AdSize::banner(), AdPosition::Bottom);
    Events ev;
    ev.attach(*banner);
    banner->loadAd();
    EXPECT_TRUE(banner->isLoading());
    EXPECT_FALSE(banner->isLoaded());
    EXPECT_EQ(ev.loaded, 0) << "no event may arrive inside the call that caused it";
    // Latency 0 still means the next frame: the answer is posted to the main-thread queue, and a
    // frame has to drain it.
    e->runFrames(1);
    EXPECT_EQ(ev.loaded, 1);
    EXPECT_TRUE(banner->isLoaded());
    EXPECT_TRUE(banner->onScreen());
    ASSERT_TRUE(banner->creative());
    EXPECT_EQ(banner->creative()->format, AdFormat::Banner);
    EXPECT_EQ(banner->creative()->unitId, "unit/banner");
    e->runFrames(30);
    EXPECT_EQ(ev.loaded, 1);
}

TEST_F(AdsSdkTest, SimulatedLatencyCountsFrames) {
    for (int latency : {1, 3, 10}) {
        use(latency);
        auto banner = sdk->createBanner("unit/banner", AdSize::banner(), AdPosition::Top);
        Events ev;
        ev.attach(*banner);
        banner->loadAd();
        // With latency 3, two frames bring nothing and the third brings the answer. Latency 1 runs
        // no frame here and answers at the first.
        e->runFrames(latency - 1);
        EXPECT_EQ(ev.loaded, 0) << "latency " << latency;
        e->runFrames(1);
        EXPECT_EQ(ev.loaded, 1) << "latency " << latency;
    }
}

TEST_F(AdsSdkTest, ShowBeforeTheLoadAppearsWhenItLoadsAndHideKeepsItAway) {
    use(4);
    auto shown = sdk->createBanner("unit/a", AdSize::banner(), AdPosition::Top);
    auto hidden = sdk->createBanner("unit/b", AdSize::banner(), AdPosition::Bottom);
    shown->loadAd();
    hidden->loadAd();
    // Before the answer, show and hide only settle what the banner does once it is loaded, and the
    // last call counts. At frame 4 both banners have an ad, but only the first appears.
    shown->hide();
    shown->show();
    hidden->hide();
    e->runFrames(2);
    EXPECT_FALSE(shown->onScreen());
    e->runFrames(2);
    EXPECT_TRUE(shown->onScreen());
    EXPECT_TRUE(hidden->isLoaded());
    EXPECT_FALSE(hidden->onScreen());
    hidden->show();
    EXPECT_TRUE(hidden->onScreen());
}

TEST_F(AdsSdkTest, FailingLoadsRaiseFailedAndAreNeverRetriedByTheSdk) {
    sdk->settings().failLoads = true;
    auto banner = sdk->createBanner("unit/banner", AdSize::banner(), AdPosition::Bottom);
    auto inter = sdk->createInterstitial("unit/inter");
    Events eb, ei;
    eb.attach(*banner);
    ei.attach(*inter);
    banner->loadAd();
    inter->loadAd();
    e->runFrames(1);
    EXPECT_EQ(eb.failed, 1);
    EXPECT_EQ(ei.failed, 1);
    EXPECT_EQ(eb.lastError.code, AdError::Code::NoFill);
    EXPECT_EQ(eb.lastError.message, "No fill");
    EXPECT_FALSE(banner->isLoaded());
    EXPECT_FALSE(banner->onScreen());
    EXPECT_FALSE(inter->show());
    // Taken after the failures, so an equal count 600 frames later proves that no retry was
    // started in between.
    uint64_t loads = sdk->loadsStarted();
    e->runFrames(600);
    EXPECT_EQ(sdk->loadsStarted(), loads);
    EXPECT_EQ(eb.failed, 1);

    sdk->settings().failLoads = false;
    banner->loadAd();
    e->runFrames(1);
    EXPECT_EQ(eb.loaded, 1);
    EXPECT_TRUE(banner->onScreen());
}

TEST_F(AdsSdkTest, MalformedUnitIdentifiersFailAsInvalidRequests) {
    // The length 5 is needed because a plain literal would end at the zero character and give
    // "nul", which has nothing malformed in it.
    for (std::string unit : std::vector<std::string>{"", "has space", "tab\tin", std::string("nul\0x", 5)}) {
        auto banner = sdk->createBanner(unit, AdSize::banner(), AdPosition::Bottom);
        Events ev;
        ev.attach(*banner);
        banner->loadAd();
        e->runFrames(1);
        EXPECT_EQ(ev.failed, 1) << unit;
        EXPECT_EQ(ev.lastError.code, AdError::Code::InvalidRequest) << unit;
    }
}

TEST_F(AdsSdkTest, InterstitialShowsOnceThenCloses) {
    auto inter = sdk->createInterstitial("unit/inter");
    Events ev;
    ev.attach(*inter);
    EXPECT_FALSE(inter->show()) << "not loaded yet";
    inter->loadAd();
    e->runFrames(1);
    ASSERT_TRUE(inter->isLoaded());
    EXPECT_FALSE(inter->onScreen());

    // A successful show uses up the loaded ad within the call, while the opening event waits for
    // the next frame. The second show therefore fails with the ad still on screen.
    EXPECT_TRUE(inter->show());
    EXPECT_TRUE(inter->onScreen());
    EXPECT_FALSE(inter->isLoaded()) << "a shown interstitial is used up";
    EXPECT_FALSE(inter->show());
    EXPECT_EQ(ev.opening, 0);
    e->runFrames(1);
    EXPECT_EQ(ev.opening, 1);
    EXPECT_EQ(inter->frame(720, 480), (AdRect{0, 0, 720, 480}));

    inter->close();
    inter->close();
    EXPECT_FALSE(inter->onScreen());
    e->runFrames(1);
    EXPECT_EQ(ev.closed, 1);
    EXPECT_FALSE(inter->show()) << "the SDK makes no new load by itself";
    e->runFrames(60);
    EXPECT_EQ(sdk->loadsStarted(), 1u);
}

TEST_F(AdsSdkTest, BannerTapOpensItsPageAndClosingItRaisesClosed) {
    auto banner = sdk->createBanner("unit/banner", AdSize::banner(), AdPosition::Bottom);
    Events ev;
    ev.attach(*banner);
    EXPECT_FALSE(banner->click()) << "nothing on screen to tap yet";
    banner->loadAd();
    e->runFrames(1);
    EXPECT_TRUE(banner->click());
    // A tap is refused while the page is open, so two taps raise one opening event.
    EXPECT_FALSE(banner->click());
    EXPECT_TRUE(banner->pageOpen());
    e->runFrames(1);
    EXPECT_EQ(ev.opening, 1);
    banner->closePage();
    e->runFrames(1);
    EXPECT_EQ(ev.closed, 1);
    EXPECT_FALSE(banner->pageOpen());
}

TEST_F(AdsSdkTest, DestroyDropsPendingAnswersAndEvents) {
    use(2);
    auto banner = sdk->createBanner("unit/banner", AdSize::banner(), AdPosition::Bottom);
    Events ev;
    ev.attach(*banner);
    banner->loadAd();
    // The load is still on its way, due at frame 2; its answer must reach no handler once the ad
    // is destroyed.
    banner->destroy();
    e->runFrames(5);
    EXPECT_EQ(ev.loaded, 0);
    EXPECT_FALSE(banner->isLoaded());
    EXPECT_TRUE(sdk->liveAds().empty());

    use(0);
    auto inter = sdk->createInterstitial("unit/inter");
    Events ei;
    ei.attach(*inter);
    inter->loadAd();
    e->runFrames(1);
    inter->show();
    // Here the opening event is already queued when the ad is destroyed, so waiting events must be
    // dropped as well as load answers.
    inter->destroy();
    e->runFrames(2);
    EXPECT_EQ(ei.opening, 0);
    EXPECT_FALSE(inter->onScreen());
}

TEST_F(AdsSdkTest, ALaterLoadReplacesTheAnswerOfAnEarlierOne) {
    use(3);
    auto banner = sdk->createBanner("unit/banner", AdSize::banner(), AdPosition::Bottom);
    Events ev;
    ev.attach(*banner);
    banner->loadAd();
    // The first load is due at frame 3; the second, made at frame 1, is due at frame 4. The answer
    // at frame 3 must be ignored, or loaded would end at 2.
    e->runFrames(1);
    banner->loadAd();
    e->runFrames(2);
    EXPECT_EQ(ev.loaded, 0) << "the first answer belongs to a replaced load";
    e->runFrames(1);
    EXPECT_EQ(ev.loaded, 1);
}

TEST_F(AdsSdkTest, AHandlerMayDropTheAdThatRaisedIt) {
    std::shared_ptr<BannerView> banner =
        sdk->createBanner("unit/banner", AdSize::banner(), AdPosition::Bottom);
    int calls = 0;
    banner->onAdLoaded = [&] {
        ++calls;
        banner->destroy();
        // This drops the test's own pointer to the ad whose handler is running, so the ad and its
        // handler must stay alive until the call returns. The capture is by reference, so banner
        // then names the new ad, which has no handler and no load: calls stays at 1.
        banner = sdk->createBanner("unit/next", AdSize::banner(), AdPosition::Top);
    };
    banner->loadAd();
    e->runFrames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(banner->unitId(), "unit/next");
    EXPECT_EQ(sdk->liveAds().size(), 1u);
}

TEST_F(AdsSdkTest, EventsArriveOnTheMainThreadOnlyDuringAFrame) {
    auto worker = std::make_unique<WorkerThreadExecutor>(0);
    WorkerThreadExecutor* w = worker.get();
    sdk->setExecutor(std::move(worker));
    auto banner = sdk->createBanner("unit/banner", AdSize::banner(), AdPosition::Bottom);
    auto inter = sdk->createInterstitial("unit/inter");
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::pair<std::thread::id, bool>> seen;
    auto note = [&] { seen.emplace_back(std::this_thread::get_id(), e->inFrame()); };
    banner->onAdLoaded = note;
    inter->onAdLoaded = note;
    bool initDone = false;
    sdk->initialize([&] {
        note();
        initDone = true;
    });
    banner->loadAd();
    inter->loadAd();
    // Waits until the worker has finished its jobs, so an empty list shows that the answers are
    // held back and not merely late.
    w->waitIdle();
    EXPECT_TRUE(seen.empty()) << "answers wait on the main-thread queue until a frame drains it";
    EXPECT_FALSE(sdk->initialized());
    e->runFrames(1);
    ASSERT_EQ(seen.size(), 3u);
    for (auto& [thread, inFrame] : seen) {
        EXPECT_EQ(thread, mainThread);
        EXPECT_TRUE(inFrame);
    }
    EXPECT_TRUE(initDone);
    EXPECT_TRUE(sdk->initialized());
}

TEST(WorkerThreadExecutor, StopsPromptlyAndDropsJobsNotYetDue) {
    // Declared outside the block because the job refers to it. The block ends before the delay of
    // 1000 is over, so the destructor must drop the job rather than run it.
    bool ran = false;
    {
        WorkerThreadExecutor w(1000);
        w.submit([&] { ran = true; });
    }
    EXPECT_FALSE(ran);
}

TEST(WorkerThreadExecutor, RunsJobsInOrderOffTheCallingThread) {
    WorkerThreadExecutor w(0);
    // The jobs write these without a lock: one thread runs them in turn, and the test reads them
    // only after waitIdle.
    std::vector<int> order;
    std::set<std::thread::id> threads;
    for (int i = 0; i < 5; ++i)
        w.submit([&, i] {
            order.push_back(i);
            threads.insert(std::this_thread::get_id());
        });
    w.waitIdle();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_NE(*threads.begin(), std::this_thread::get_id());
}

TEST(MainThreadQueue, PostsMadeWhileDrainingWaitForTheNextDrainAndAFailureSkipsOnlyItself) {
    fbtest::makeEngine(); // quiet, cleared log
    MainThreadQueue q;
    std::vector<std::string> ran;
    // The first drain runs a, the throwing handler and b, and leaves the post made inside a for
    // the second. Without that limit, a handler that posts itself again would keep one drain going
    // for ever.
    q.post([&] {
        ran.push_back("a");
        q.post([&] { ran.push_back("later"); });
    });
    q.post([] { throw std::runtime_error("boom"); });
    q.post([&] { ran.push_back("b"); });
    q.drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(q.pending(), 1u);
    q.drain();
    EXPECT_EQ(ran.back(), "later");
    EXPECT_TRUE(fb::Log::contains("ads: an event handler failed and was skipped: boom"));
}

TEST(SimulatedLatencyExecutor, ZeroRunsInsideSubmit) {
    // The job has run by the time submit returns, so the wait for a frame in the ad tests comes
    // from the queue and not from this executor.
    SimulatedLatencyExecutor x(0);
    bool ran = false;
    x.submit([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(x.pending(), 0u);
}

TEST(BannerView, FramesOnAPortraitPhoneForEveryPosition) {
    // 1080 px across is 360 points, 3 px a point: the standard banner is 960 x 150 pixels.
    struct Case {
        AdPosition pos;
        AdRect rect;
    };
    // Rectangles are x, y, width and height, measured from the bottom left. The top gives y = 1920
    // - 150 = 1770, the centre x = (1080 - 960) / 2 = 60 and the right side x = 1080 - 960 = 120.
    for (auto [pos, rect] : std::vector<Case>{{AdPosition::Top, {60, 1770, 960, 150}},
                                              {AdPosition::Bottom, {60, 0, 960, 150}},
                                              {AdPosition::TopLeft, {0, 1770, 960, 150}},
                                              {AdPosition::TopRight, {120, 1770, 960, 150}},
                                              {AdPosition::BottomLeft, {0, 0, 960, 150}},
                                              {AdPosition::BottomRight, {120, 0, 960, 150}}}) {
        BannerView b({}, "unit", AdSize::banner(), pos);
        EXPECT_EQ(b.frame(1080, 1920), rect) << adPositionName(pos);
    }
    // One point is 480 / 360 = 1.333 pixels: 250 points give 333, 200 give 266.7, rounded to 267,
    // and the right side puts x at 720 - 333 = 387.
    BannerView rect({}, "unit", {250, 200}, AdPosition::BottomRight);
    EXPECT_EQ(rect.frame(720, 480), (AdRect{387, 0, 333, 267}))
        << "480 px is 360 points on a landscape screen";
    BannerView tiny({}, "unit", AdSize::mediumRectangle(), AdPosition::TopLeft);
    EXPECT_EQ(tiny.frame(200, 100), (AdRect{0, 0, 200, 100})) << "clamped to the screen";
}

TEST(BannerView, AdOutlivingItsSdkDoesNothing) {
    // This pointer keeps the ad alive but not the SDK, which ends with the engine at the closing
    // brace; the calls after that must cope without it.
    std::shared_ptr<BannerView> kept;
    {
        auto e = fbtest::openScene([](fb::Engine&) {});
        auto& sdk = e->system<AdsSdk>();
        sdk.useSimulatedLatency(0);
        kept = sdk.createBanner("unit", AdSize::banner(), AdPosition::Bottom);
    }
    kept->loadAd();
    kept->show();
    EXPECT_FALSE(kept->isLoaded());
    EXPECT_FALSE(kept->click());
}

TEST_F(AdsSdkTest, AdsOnScreenListsBannersBeforeInterstitials) {
    // The interstitial is created and loaded first, so the order of the list cannot come from
    // creation.
    auto inter = sdk->createInterstitial("unit/inter");
    auto banner = sdk->createBanner("unit/banner", AdSize::banner(), AdPosition::Bottom);
    auto hidden = sdk->createBanner("unit/hidden", AdSize::banner(), AdPosition::Top);
    inter->loadAd();
    banner->loadAd();
    hidden->loadAd();
    hidden->hide();
    e->runFrames(1);
    inter->show();
    auto shown = sdk->adsOnScreen();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].get(), banner.get());
    EXPECT_EQ(shown[1].get(), inter.get());
    EXPECT_EQ(sdk->adsCreated(), 3u);
    // The list holds pointers to the ads too; unless it is cleared, the reset does not drop the
    // last one and three ads stay live.
    shown.clear();
    banner.reset();
    EXPECT_EQ(sdk->liveAds().size(), 2u) << "dropping the last pointer ends the ad";
}

TEST(HouseAdNetwork, RotatesTheThreeGamesAndHonoursKeywordsAndTestUnits) {
    HouseAdNetwork net;
    std::set<HouseAd::Game> games;
    // Without a keyword the serial picks the game, so three serials in a row give three different
    // games.
    for (uint64_t serial = 1; serial <= 3; ++serial) {
        auto r = net.load({AdFormat::Banner, "app/banner", AdSize::banner(), {}, serial});
        ASSERT_TRUE(r.ad);
        games.insert(r.ad->game);
        EXPECT_FALSE(r.ad->test);
        EXPECT_FALSE(r.ad->headline.empty());
        EXPECT_FALSE(r.ad->callToAction.empty());
    }
    EXPECT_EQ(games.size(), 3u);
    for (auto g : {HouseAd::Game::Carrom, HouseAd::Game::DiscSoccer, HouseAd::Game::CourseGame}) {
        AdRequest req{{std::string(HouseAd::keyword(g))}};
        // The serial is 7 in all three requests, so only the keyword can change the game: it wins
        // over the rotation.
        auto r = net.load({AdFormat::Interstitial, HouseAdNetwork::TestInterstitialUnit, {}, req, 7});
        ASSERT_TRUE(r.ad);
        EXPECT_EQ(r.ad->game, g);
        EXPECT_TRUE(r.ad->test);
    }
}

TEST(AdPosition, NumbersMapToPositions) {
    // 0 to 5 are valid; the numbers just outside give an empty result, not the nearest position.
    EXPECT_EQ(adPositionFromInt(0), AdPosition::Top);
    EXPECT_EQ(adPositionFromInt(3), AdPosition::TopRight);
    EXPECT_EQ(adPositionFromInt(5), AdPosition::BottomRight);
    EXPECT_FALSE(adPositionFromInt(-1));
    EXPECT_FALSE(adPositionFromInt(6));
}
