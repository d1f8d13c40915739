#pragma once
#include <optional>
#include <string_view>

namespace fb::ads {

/// Where a banner sits on the screen: centred at the top or bottom edge, or in one of the four corners.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

/// "Top", "Bottom", "TopLeft", ... for logs and dumps.
constexpr std::string_view adPositionName(AdPosition p) {
    switch (p) {
    case AdPosition::Top:
        return "Top";
    case AdPosition::Bottom:
        return "Bottom";
    case AdPosition::TopLeft:
        return "TopLeft";
    case AdPosition::TopRight:
        return "TopRight";
    case AdPosition::BottomLeft:
        return "BottomLeft";
    case AdPosition::BottomRight:
        return "BottomRight";
    }
    return "Bottom";
}

/// The position with that number (0 Top .. 5 BottomRight), as UI buttons and scripts pass it; nothing for
/// any other number.
constexpr std::optional<AdPosition> adPositionFromInt(int v) {
    if (v < 0 || v > static_cast<int>(AdPosition::BottomRight)) return std::nullopt;
    return static_cast<AdPosition>(v);
}

} // namespace fb::ads
