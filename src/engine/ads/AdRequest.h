#pragma once
#include <string>
#include <vector>

namespace fb::ads {

/// What a load asks of the network beyond the unit. An empty request lets the network choose freely.
/// The house network reads `keywords` as a preference for the game to promote ("carrom", "soccer",
/// "course"); other words are ignored.
struct AdRequest {
    std::vector<std::string> keywords;
};

} // namespace fb::ads
