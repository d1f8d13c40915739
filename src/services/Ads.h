#pragma once
#include "engine/ads/AdPosition.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/analytics/DependencyStatus.h"
#include "engine/core/Component.h"
#include "engine/core/EngineLocal.h"
#include "services/StoredKeys.h"

#include <memory>
#include <string>

namespace fb::ads {
class AdsSdk;
}

namespace services {

/// The app's one ad manager. It survives every scene load, starts the ads SDK, keeps one banner, one
/// rectangle banner and one interstitial loaded, and shows or hides them when the menus and the soccer
/// screens ask. A nonzero stored key named by `removeAds_InAPPKey` silences every request and every
/// show. Once the SDK is ready it also starts analytics and turns collection on. On a device with
/// 2048 MB of memory or less it lowers the texture quality and the per-pixel lights when it starts.
///
/// Callers reach it through `Instance` and must test that it exists first: `Instance` keeps pointing
/// at a destroyed manager as an empty handle.
///
/// Threads: every SDK answer arrives on the main thread in a frame; the SDK-ready set-up and the
/// interstitial's closed handling are posted on to the frame after that.
///
/// Hazard: its object must be a root object (surviving scene loads works on roots only).
///
/// Setting the remove-ads key while ads are up takes them down within a fraction of a second: the manager
/// watches the key and destroys every view it holds (the store's NO ADS award needs no call of its own).
///
/// The ads are drawn by a HouseAdView on the same object. Unit identifiers and the application
/// identifier are placement names, not secrets.
///
/// Copying (instantiate) copies the settings and flags, never the ads.
class Ads : public fb::Component {
    FB_COMPONENT(Ads)
public:
    Ads() = default;
    Ads(const Ads& o);

private:
    fb::analytics::DependencyStatus dependencyStatus = fb::analytics::DependencyStatus::UnavailableOther;

public:
    /// The surviving ad manager.
    static fb::EngineLocal<Ads> Instance;

    /// The app's identifier with the ad network (not a secret).
    std::string AppID = "flickboard-house";
    /// Where the banner was created.
    fb::ads::AdPosition BannerAdPosition = fb::ads::AdPosition::Bottom;
    std::string BannerAdID = "flickboard/banner";
    std::string RectBannerAdID = "flickboard/rect-banner";
    std::string interstitial = "flickboard/interstitial";
    /// Never requested: they only take part in test mode's replacement.
    std::string ApOpenID = "flickboard/app-open";
    std::string SP_Interstitial = "flickboard/interstitial-2";
    std::string RewardedVideoAdID = "flickboard/rewarded";
    /// Test mode: on creation the unit identifiers become the network's test units.
    bool IsShowTestAds = false;
    /// Write the SDK's event texts to the debug log.
    bool ShowDebugLogs = false;
    bool isBannerAdLoaded = false;
    bool isRectBannerAdLoaded = false;
    bool isRectBannerAdVisible = false;
    bool isBannerVisible = true;
    std::shared_ptr<fb::ads::BannerView> myBannerView;

private:
    std::shared_ptr<fb::ads::InterstitialAd> myInterstitialAd2;
    std::shared_ptr<fb::ads::BannerView> myRectBannerView;

public:
    /// Cleared whenever an interstitial closes or cannot be shown.
    bool IsRewardCalled = false;
    std::string removeAds_InAPPKey{keys::AdsDefaultRemoveAds};

private:
    bool isInterstitialVisible = false;

public:
    void awake() override;
    void start() override;
    /// The remove-ads watch.
    void update() override;
    void onDestroy() override;

    // --- Operations of the menus and the soccer screens ---
    /// Unless ads are removed: marks the banner visible, moves it to `bannerAdPosition` and shows it.
    void ShowBannerAd(fb::ads::AdPosition bannerAdPosition);
    void HideBannerAd();
    /// Unless ads are removed: moves the rectangle banner to `RectPosition` and shows it.
    void ShowRectBannerAd(fb::ads::AdPosition RectPosition);
    void HideRectBannerAd();
    /// Unless ads are removed: shows the interstitial if it is loaded, otherwise clears IsRewardCalled.
    void ShowInterstitialAd();
    /// Marks the banner visible and shows it at the bottom (ads removed or not).
    void ShowBannerBottom();
    /// Logs an analytics event with no parameters; a refusal of the analytics layer goes to the log.
    void LogEvent(std::string message);

    // --- Requests (each replaces the format's ad with a new one and loads it) ---
    void RequestBanner(fb::ads::AdPosition position);
    void RequestRectBanner();
    void RequestInterstitial();
    /// The SDK-ready set-up: banner, rectangle banner, interstitial, then analytics a second later.
    void HandleInitCompleteAction();
    /// The analytics start: dependency check, then collection on when available.
    void InitializeAnalytics();

    // --- Read access for the screens that draw ads and for tests ---
    fb::analytics::DependencyStatus analyticsStatus() const { return dependencyStatus; }
    const std::shared_ptr<fb::ads::BannerView>& rectBannerView() const { return myRectBannerView; }
    const std::shared_ptr<fb::ads::InterstitialAd>& interstitialAd() const { return myInterstitialAd2; }
    bool interstitialVisible() const { return isInterstitialVisible; }
    /// Whether the stored remove-ads key is set.
    bool adsRemoved() const;
    /// The rectangle banner's size on a screen of that many pixels: 250 x 200 when the height is at
    /// most 480 or the width at most 800, otherwise 300 x 250.
    static fb::ads::AdSize rectBannerSize(int screenWidth, int screenHeight);

protected:
    void reflect(fb::Reflection& r) override;

private:
    fb::ads::AdsSdk& sdk() const;
    void handleInterstitialClosed();
    void debugLog(const std::string& line) const;
    /// Destroys every ad this manager holds.
    void takeDown();
    /// While an instant replay plays the match again, requests are ignored (they were made already).
    bool heldForReplay() const;

    float sinceRemoveAdsCheck_ = 0;
};

} // namespace services
