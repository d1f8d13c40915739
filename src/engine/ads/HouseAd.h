#pragma once
#include "engine/ads/AdFormat.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace fb::ads {

/// The creative a house-ad load delivers: one of the app's own three games, promoted in a banner,
/// rectangle or full-screen picture that the app draws. Plain value type; made on the load worker and
/// handed to the main thread by copy.
struct HouseAd {
    enum class Game { Carrom, DiscSoccer, CourseGame };

    Game game = Game::Carrom;
    AdFormat format = AdFormat::Banner;
    std::string headline;     ///< the game's name as the ad shows it
    std::string tagline;      ///< one short line under the headline
    std::string callToAction; ///< the button text
    std::string unitId;       ///< the unit that served it
    bool test = false;        ///< served for a test unit: the picture carries a "Test ad" mark
    uint32_t artSeed = 0;     ///< varies the picture between loads of the same game

    /// "carrom", "soccer", "course": the keyword that asks for this game in an AdRequest.
    static std::string_view keyword(Game g);
};

} // namespace fb::ads
