#pragma once
#include "engine/ads/AdNetwork.h"

namespace fb::ads {

/// The default network: it serves house ads for the app's own three games, for any well-formed unit
/// identifier, and needs no connection. Successive loads rotate through the games (a request keyword can
/// ask for one). Its test units serve the same pictures marked as test ads.
///
/// Unit identifiers are not secrets: they name a placement and are written to logs as they are.
/// A unit identifier that is empty or holds spaces or control characters fails to load with
/// InvalidRequest.
class HouseAdNetwork : public AdNetwork {
public:
    /// The network's test application and its public test units (used by the app's test mode).
    static constexpr const char* TestAppId = "house-test-app";
    static constexpr const char* TestBannerUnit = "house-test/banner";
    static constexpr const char* TestInterstitialUnit = "house-test/interstitial";
    static constexpr const char* TestRewardedUnit = "house-test/rewarded";
    static constexpr const char* TestAppOpenUnit = "house-test/app-open";

    static bool isTestUnit(const std::string& unitId);
    static bool wellFormedUnit(const std::string& unitId);

    Result load(const LoadRequest& request) const override;
};

} // namespace fb::ads
