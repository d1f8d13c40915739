/*
 * Maps each game to its request keyword, with "carrom" for values outside the enum.
 */
#include "engine/ads/HouseAd.h"

namespace fb::ads {

std::string_view HouseAd::keyword(Game g) {
    switch (g) {
    case Game::Carrom:
        return "carrom";
    case Game::DiscSoccer:
        return "soccer";
    case Game::CourseGame:
        return "course";
    }
    return "carrom";
}

} // namespace fb::ads
