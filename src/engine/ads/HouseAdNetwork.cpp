/*
 * Answers a load request from a fixed table of three games, without any state of its own. The unit
 * identifier is checked first, then the serial or a keyword picks the table row, and the ad is
 * filled from it.
 */
#include "engine/ads/HouseAdNetwork.h"

#include <array>

namespace fb::ads {

namespace {

struct Copy {
    HouseAd::Game game;
    const char* headline;
    const char* tagline;
};

constexpr std::array<Copy, 3> kCopy{{
    {HouseAd::Game::Carrom, "Carrom", "Flick the striker, pocket the queen"},
    {HouseAd::Game::DiscSoccer, "Disc Soccer", "Five discs, one ball, one flick to score"},
    {HouseAd::Game::CourseGame, "Course Game", "Bank it off the walls and sink it in one"},
}};

} // namespace

bool HouseAdNetwork::isTestUnit(const std::string& unitId) {
    return unitId.rfind("house-test/", 0) == 0;
}

bool HouseAdNetwork::wellFormedUnit(const std::string& unitId) {
    if (unitId.empty()) return false;
    // Read as unsigned, bytes from 0x80 up pass; as negative chars they would count as control
    // characters.
    for (unsigned char c : unitId)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

AdNetwork::Result HouseAdNetwork::load(const LoadRequest& r) const {
    Result out;
    if (!wellFormedUnit(r.unitId)) {
        out.error = {AdError::Code::InvalidRequest, "Invalid ad unit identifier '" + r.unitId + "'"};
        return out;
    }
    // Rotate through the games, banners and interstitials out of step so a screen rarely shows one game
    // twice; a keyword pins the game.
    size_t pick = (r.serial + (r.format == AdFormat::Interstitial ? 1 : 0)) % kCopy.size();
    // Matching is exact and case-sensitive, and the last matching keyword wins. Without a match,
    // serial 3 gives row 0 for a banner and row 1 for an interstitial.
    for (const auto& word : r.request.keywords)
        for (size_t i = 0; i < kCopy.size(); ++i)
            if (word == HouseAd::keyword(kCopy[i].game)) pick = i;

    HouseAd ad;
    ad.game = kCopy[pick].game;
    ad.format = r.format;
    ad.headline = kCopy[pick].headline;
    ad.tagline = kCopy[pick].tagline;
    ad.callToAction = "Play now";
    ad.unitId = r.unitId;
    ad.test = isTestUnit(r.unitId);
    // The cast keeps the low 32 bits; as the multiplier is odd, serials that differ in those bits
    // get different seeds.
    ad.artSeed = static_cast<uint32_t>(r.serial * 2654435761u);
    out.ad = std::move(ad);
    return out;
}

} // namespace fb::ads
