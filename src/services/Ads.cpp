/*
 * Runs the banner, the rectangular banner and the interstitial from one manager that survives
 * scene changes. awake() decides which manager stays, start() initialises the ads SDK, and its
 * answer leads to HandleInitCompleteAction(), which requests the three ads and schedules the
 * analytics check. A request replaces the old ad, hooks up its callbacks and starts loading; the
 * visibility flags tell the banners' load callbacks whether to show them. Callbacks reach the
 * manager through a fb::Ref, because they can arrive after it is gone. Meanwhile update() watches
 * the profile and takes the ads down once they are bought off.
 */
#include "services/Ads.h"

#include "engine/ads/AdsSdk.h"
#include "engine/ads/HouseAdNetwork.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

#include <exception>
#include <stdexcept>

namespace services {

using fb::ads::AdPosition;
using fb::analytics::DependencyStatus;

fb::EngineLocal<Ads> Ads::Instance;

// Copies the settings and flags but not the ad views, so a copy never shares or destroys the ads
// of its source. A new setting has to be added to this list by hand, or copies will silently start
// with its default.
Ads::Ads(const Ads& o)
    : Component(o), dependencyStatus(o.dependencyStatus), AppID(o.AppID),
      BannerAdPosition(o.BannerAdPosition), BannerAdID(o.BannerAdID), RectBannerAdID(o.RectBannerAdID),
      interstitial(o.interstitial), ApOpenID(o.ApOpenID), SP_Interstitial(o.SP_Interstitial),
      RewardedVideoAdID(o.RewardedVideoAdID), IsShowTestAds(o.IsShowTestAds), ShowDebugLogs(o.ShowDebugLogs),
      isBannerAdLoaded(o.isBannerAdLoaded), isRectBannerAdLoaded(o.isRectBannerAdLoaded),
      isRectBannerAdVisible(o.isRectBannerAdVisible), isBannerVisible(o.isBannerVisible),
      IsRewardCalled(o.IsRewardCalled), removeAds_InAPPKey(o.removeAds_InAPPKey),
      isInterstitialVisible(o.isInterstitialVisible) {}

fb::ads::AdsSdk& Ads::sdk() const {
    return engine().system<fb::ads::AdsSdk>();
}

// Read afresh from the profile on each call, so a purchase counts from the next request or show
// onwards. A missing key means that ads are still on.
bool Ads::adsRemoved() const {
    return profile().getInt(removeAds_InAPPKey, 0) != 0;
}

// Either limit is enough, and both are inclusive: an 800 by 1280 screen gets 250 by 200, a 1080 by
// 1920 one gets 300 by 250.
fb::ads::AdSize Ads::rectBannerSize(int screenWidth, int screenHeight) {
    if (screenHeight <= 480 || screenWidth <= 800) return {250, 200};
    return {300, 250};
}

bool Ads::heldForReplay() const {
    // An instant replay plays the match again: what it asks of the ads was asked already.
    return engine().persistentHeld();
}

void Ads::debugLog(const std::string& line) const {
    if (ShowDebugLogs) fb::Log::info(line);
}

// --- Lifecycle ----------------------------------------------------------------------------------------

void Ads::awake() {
    // A later manager gives way to the one already registered. If both sit on the same object,
    // that object is left alone, since destroying it would take the live manager along.
    if (Ads* current = Instance.get(); current && current != this) {
        if (&current->gameObject() != &gameObject()) engine().destroy(gameObject());
        return;
    }
    Instance = this;
    // The test units replace the configured ones here, before start(), because the requests read
    // these fields when they create their ads.
    if (IsShowTestAds) {
        using Net = fb::ads::HouseAdNetwork;
        AppID = Net::TestAppId;
        BannerAdID = Net::TestBannerUnit;
        RectBannerAdID = Net::TestBannerUnit;
        interstitial = Net::TestInterstitialUnit;
        SP_Interstitial = Net::TestInterstitialUnit;
        RewardedVideoAdID = Net::TestRewardedUnit;
        ApOpenID = Net::TestAppOpenUnit;
    }
    // Loading another scene would otherwise destroy the manager together with its loaded ads.
    engine().dontDestroyOnLoad(gameObject());
}

void Ads::start() {
    // A second manager is on its way out; it must not start a second set of ads.
    if (Instance.get() != this) return;

    fb::Ref<Ads> self(this);
    // The reference is tested twice, once when the SDK answers and again on the main thread, as
    // the manager may be destroyed in between.
    sdk().initialize([self] {
        // The set-up waits for the frame after the SDK's answer, like every hand-over to the main thread.
        if (Ads* a = self.get())
            a->sdk().runOnMainThread([self] {
                if (Ads* b = self.get()) b->HandleInitCompleteAction();
            });
    });

    // This part does not wait for the SDK; it runs as soon as initialisation has been asked for.
    int memoryMB = device().systemMemoryMB();
    if (memoryMB <= 0) {
        // Has to be tested before the low-memory case, because an unknown size of 0 would also
        // pass for 2048 or less.
        fb::Log::warn("Ads: the device memory size is unknown; graphics settings left as they are");
    } else if (memoryMB <= 2048) {
        device().setTextureQuality(2);
        device().setPixelLightCount(0);
    }
}

void Ads::update() {
    // A few profile reads a second are enough for "at once" and keep them off every frame.
    sinceRemoveAdsCheck_ += time().unscaledDeltaTime();
    // Unscaled time keeps the check going while the game's time scale is 0. At 60 frames a second
    // the profile is read about every twelfth frame.
    if (sinceRemoveAdsCheck_ < 0.2f) return;
    sinceRemoveAdsCheck_ = 0;
    if (Instance.get() != this || !adsRemoved()) return;
    // With nothing left to remove this ends quietly, which also keeps the message below from being
    // logged five times a second.
    if (!myBannerView && !myRectBannerView && !myInterstitialAd2) return;
    fb::Log::info("Ads: ads removed; the ads on screen are taken down");
    isBannerVisible = false;
    isRectBannerAdVisible = false;
    isInterstitialVisible = false;
    takeDown();
}

// Each ad is destroyed through the SDK before its pointer is dropped. Empty pointers are skipped,
// so update() and onDestroy() can both call this in any order.
void Ads::takeDown() {
    for (auto* view : {&myBannerView, &myRectBannerView})
        if (*view) {
            (*view)->destroy();
            view->reset();
        }
    if (myInterstitialAd2) {
        myInterstitialAd2->destroy();
        myInterstitialAd2.reset();
    }
}

// A duplicate turned away in awake() never gets past the check in start(), so it goes without
// having requested ads of its own.
void Ads::onDestroy() {
    takeDown();
}

// --- SDK ready ----------------------------------------------------------------------------------------

void Ads::HandleInitCompleteAction() {
    // The three requests share one try block: if one throws, those after it and the analytics
    // check are skipped, and the game carries on without them.
    try {
        RequestBanner(AdPosition::Bottom);
        isBannerVisible = false;
        // RequestRectBanner() raises isRectBannerAdVisible, so the flag has to be cleared after
        // the call; the other way round, this first ad would show itself as soon as it had loaded.
        RequestRectBanner();
        isRectBannerAdVisible = false;
        RequestInterstitial();
        isInterstitialVisible = false;
        // Called by name after a delay of one second, so renaming the method means changing this
        // string and its entry in reflect() as well.
        invoke("InitializeAnalytics", 1);
    } catch (const std::exception& e) {
        fb::Log::info(std::string("Exception Generated") + e.what());
    }
}

void Ads::InitializeAnalytics() {
    fb::Ref<Ads> self(this);
    // The answer comes through a callback, possibly after the manager has gone. Collection is
    // switched on only for the status Available; the status itself is kept in either case.
    engine().system<fb::analytics::Analytics>().checkAndFixDependencies([self](DependencyStatus status) {
        Ads* a = self.get();
        if (!a) return;
        a->dependencyStatus = status;
        if (status == DependencyStatus::Available) {
            a->engine().system<fb::analytics::Analytics>().setAnalyticsCollectionEnabled(true);
        } else {
            fb::Log::warn("Ads: analytics is not available (" +
                          std::string(fb::analytics::dependencyStatusName(status)) +
                          "); collection stays off");
        }
    });
}

// --- Requests -----------------------------------------------------------------------------------------

void Ads::RequestBanner(AdPosition position) {
    if (heldForReplay()) return;
    if (adsRemoved()) return;
    // The old banner is destroyed first, so that two never share the screen and callbacks of a
    // replaced view do not linger.
    if (myBannerView) {
        myBannerView->destroy();
        myBannerView.reset();
    }
    BannerAdPosition = position;
    myBannerView = sdk().createBanner(BannerAdID, fb::ads::AdSize::banner(), position);

    fb::Ref<Ads> self(this);
    // The callbacks are set before loadAd(), so that no result can arrive without a handler.
    myBannerView->onAdLoaded = [self] {
        Ads* a = self.get();
        if (!a) return;
        // Covers a ShowBannerAd() made while the ad was still loading, and a new request made
        // while the banner was on screen: in both cases the flag is already true and the fresh
        // view appears by itself.
        if (a->isBannerVisible && a->myBannerView) a->myBannerView->show();
        a->isBannerAdLoaded = true;
        fb::Log::info("HandleAdLoaded event received");
    };
    // A failure only clears the flag and is logged; another attempt takes a new RequestBanner().
    myBannerView->onAdFailedToLoad = [self](const fb::ads::AdError& error) {
        Ads* a = self.get();
        if (!a) return;
        a->isBannerAdLoaded = false;
        a->debugLog("HandleFailedToReceiveAd event received with message: " + error.message);
    };
    myBannerView->onAdOpening = [self] {
        if (Ads* a = self.get()) a->debugLog("HandleAdOpened event received");
    };
    myBannerView->onAdClosed = [self] {
        if (Ads* a = self.get()) a->debugLog("HandleAdClosed event received");
    };
    myBannerView->loadAd(fb::ads::AdRequest{});
    // Loading must not put the banner on screen by itself; it stays hidden until a show call or
    // the load callback above.
    myBannerView->hide();
}

void Ads::RequestRectBanner() {
    if (heldForReplay()) return;
    fb::Log::info("rect banner ad requested...");
    if (adsRemoved()) return;
    if (myRectBannerView) {
        myRectBannerView->destroy();
        myRectBannerView.reset();
    }
    // Unlike RequestBanner(), this asks for the ad to appear once loaded. A caller that wants it
    // kept back clears the flag afterwards, as HandleInitCompleteAction() does.
    isRectBannerAdVisible = true;
    fb::ads::AdSize size = rectBannerSize(device().screenWidth(), device().screenHeight());
    // The corner is only a starting place; ShowRectBannerAd() moves the view to the position it is
    // given.
    myRectBannerView = sdk().createBanner(RectBannerAdID, size, AdPosition::BottomLeft);

    fb::Ref<Ads> self(this);
    myRectBannerView->onAdLoaded = [self] {
        Ads* a = self.get();
        if (!a) return;
        a->isRectBannerAdLoaded = true;
        if (a->isRectBannerAdVisible && a->myRectBannerView) a->myRectBannerView->show();
    };
    myRectBannerView->onAdFailedToLoad = [self](const fb::ads::AdError& error) {
        Ads* a = self.get();
        if (!a) return;
        a->isRectBannerAdLoaded = false;
        a->debugLog("HandleFailedToReceiveAd event received with message: " + error.message);
    };
    myRectBannerView->onAdOpening = [self] {
        if (Ads* a = self.get()) a->debugLog("HandleAdOpened event received");
    };
    myRectBannerView->onAdClosed = [self] {
        if (Ads* a = self.get()) a->debugLog("HandleAdClosed event received");
    };
    myRectBannerView->loadAd(fb::ads::AdRequest{});
    // Hidden while loading; onAdLoaded shows it if isRectBannerAdVisible is still set by then.
    myRectBannerView->hide();
}

// Prepares the ad without showing it. ShowInterstitialAd() can use it once it has loaded, and
// closing it leads back here for the next one.
void Ads::RequestInterstitial() {
    if (heldForReplay()) return;
    if (adsRemoved()) return;
    if (myInterstitialAd2) {
        myInterstitialAd2->destroy();
        myInterstitialAd2.reset();
    }
    myInterstitialAd2 = sdk().createInterstitial(interstitial);

    fb::Ref<Ads> self(this);
    myInterstitialAd2->onAdLoaded = [self] {
        if (Ads* a = self.get()) a->debugLog("HandleAdLoaded event received");
    };
    myInterstitialAd2->onAdFailedToLoad = [self](const fb::ads::AdError& error) {
        if (Ads* a = self.get())
            a->debugLog("HandleFailedToReceiveAd event received with message: " + error.message);
    };
    myInterstitialAd2->onAdOpening = [self] {
        if (Ads* a = self.get()) a->debugLog("HandleAdOpened event received");
    };
    myInterstitialAd2->onAdClosed = [self] {
        // The reload destroys the ad whose callback is running at this moment, so it is handed to
        // the main thread's queue instead of being done inside the callback.
        if (Ads* a = self.get())
            a->sdk().runOnMainThread([self] {
                if (Ads* b = self.get()) b->handleInterstitialClosed();
            });
    };
    myInterstitialAd2->loadAd(fb::ads::AdRequest{});
}

void Ads::handleInterstitialClosed() {
    isInterstitialVisible = false;
    // The only reload of the interstitial: a failed load waits for the next request.
    RequestInterstitial();
    IsRewardCalled = false;
}

// --- Shows and hides ----------------------------------------------------------------------------------

void Ads::ShowBannerAd(AdPosition bannerAdPosition) {
    if (heldForReplay()) return;
    if (adsRemoved()) return;
    // Set even when there is no view yet, so that a banner that finishes loading later shows
    // itself.
    isBannerVisible = true;
    if (myBannerView) {
        myBannerView->setPosition(bannerAdPosition);
        myBannerView->show();
    }
}

void Ads::HideBannerAd() {
    if (heldForReplay()) return;
    // Clearing the flag matters even without a view on screen: it stops a banner that is still
    // loading from appearing when it is done. Hiding does not depend on whether ads were bought
    // off.
    isBannerVisible = false;
    if (myBannerView) myBannerView->hide();
}

void Ads::ShowRectBannerAd(AdPosition RectPosition) {
    if (heldForReplay()) return;
    if (adsRemoved()) return;
    if (myRectBannerView) {
        myRectBannerView->setPosition(RectPosition);
        myRectBannerView->show();
    }
}

void Ads::HideRectBannerAd() {
    if (heldForReplay()) return;
    isRectBannerAdVisible = false;
    if (myRectBannerView) myRectBannerView->hide();
}

void Ads::ShowInterstitialAd() {
    if (heldForReplay()) return;
    if (adsRemoved()) return;
    // An ad that is not ready is passed over, not queued: the call shows nothing and the game goes
    // on.
    if (myInterstitialAd2 && myInterstitialAd2->isLoaded()) {
        myInterstitialAd2->show();
        isInterstitialVisible = true;
    } else {
        IsRewardCalled = false;
    }
}

// The same as showing at the bottom, but without an argument, so a button can call it without
// supplying a position number.
void Ads::ShowBannerBottom() {
    if (heldForReplay()) return;
    isBannerVisible = true;
    if (myBannerView) {
        myBannerView->setPosition(AdPosition::Bottom);
        myBannerView->show();
    }
}

// A replayed match must not count its events twice, hence the first check. Standard exceptions
// from analytics end as a warning and do not reach the game code that reported the event.
void Ads::LogEvent(std::string message) {
    if (heldForReplay()) return;
    try {
        engine().system<fb::analytics::Analytics>().logEvent(message);
    } catch (const std::exception& e) {
        fb::Log::warn(e.what());
    }
}

// --- Reflection ---------------------------------------------------------------------------------------

void Ads::reflect(fb::Reflection& r) {
    // Positions come from buttons and scripts as numbers (0 Top .. 5 BottomRight).
    auto positionOp = [this](const char* name, void (Ads::*fn)(AdPosition)) {
        // The returned function outlives positionOp, so it copies the name pointer and the method
        // pointer. The names passed below are string literals, which stay valid for the whole run.
        return [this, name, fn](const fb::Reflection::Args& args) {
            // A wrong number of arguments throws, whereas a number outside the range is only
            // logged and ignored: 5 is passed on as BottomRight, 6 leaves the ads as they are.
            if (!args.is_array() || args.size() != 1) throw std::invalid_argument("expects 1 argument(s)");
            int v = fb::Reflection::argAs<int>(args[0]);
            auto p = fb::ads::adPositionFromInt(v);
            if (!p) {
                fb::Log::warn(std::string("Ads: ") + name + " got ad position " + std::to_string(v) +
                              ", which is not 0 to 5; the call is ignored");
                return;
            }
            (this->*fn)(*p);
        };
    };
    r.op("ShowBannerAd", positionOp("ShowBannerAd", &Ads::ShowBannerAd), 1);
    r.op("HideBannerAd", this, &Ads::HideBannerAd);
    r.op("ShowRectBannerAd", positionOp("ShowRectBannerAd", &Ads::ShowRectBannerAd), 1);
    r.op("HideRectBannerAd", this, &Ads::HideRectBannerAd);
    r.op("ShowInterstitialAd", this, &Ads::ShowInterstitialAd);
    r.op("ShowBannerBottom", this, &Ads::ShowBannerBottom);
    r.op("LogEvent", this, &Ads::LogEvent);
    r.op("RequestBanner", positionOp("RequestBanner", &Ads::RequestBanner), 1);
    r.op("RequestRectBanner", this, &Ads::RequestRectBanner);
    r.op("RequestInterstitial", this, &Ads::RequestInterstitial);
    r.op("HandleInitCompleteAction", this, &Ads::HandleInitCompleteAction);
    r.op("InitializeAnalytics", this, &Ads::InitializeAnalytics);

    // As in the copy constructor, settings and flags are listed but the live ad views are not. A
    // new setting needs an entry in both places.
    r.field("dependencyStatus", dependencyStatus);
    r.field("AppID", AppID);
    r.field("BannerAdPosition", BannerAdPosition);
    r.field("BannerAdID", BannerAdID);
    r.field("RectBannerAdID", RectBannerAdID);
    r.field("interstitial", interstitial);
    r.field("ApOpenID", ApOpenID);
    r.field("SP_Interstitial", SP_Interstitial);
    r.field("RewardedVideoAdID", RewardedVideoAdID);
    r.field("IsShowTestAds", IsShowTestAds);
    r.field("ShowDebugLogs", ShowDebugLogs);
    r.field("isBannerAdLoaded", isBannerAdLoaded);
    r.field("isRectBannerAdLoaded", isRectBannerAdLoaded);
    r.field("isRectBannerAdVisible", isRectBannerAdVisible);
    r.field("isBannerVisible", isBannerVisible);
    r.field("IsRewardCalled", IsRewardCalled);
    r.field("removeAds_InAPPKey", removeAds_InAPPKey);
    r.field("isInterstitialVisible", isInterstitialVisible);
}

} // namespace services
