#pragma once

namespace fb::ads {

/// Where an ad sits on the screen, in screen pixels with the origin at the bottom-left (the space of
/// Input and the UI).
struct AdRect {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const AdRect&) const = default;
    constexpr bool contains(float px, float py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
};

} // namespace fb::ads
