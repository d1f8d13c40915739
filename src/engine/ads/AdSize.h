#pragma once

namespace fb::ads {

/// The size of a banner in ad points (a phone screen is about 360 points across; the SDK scales points
/// to pixels when it places a banner, see AdSlot::frame).
struct AdSize {
    int width = 320;
    int height = 50;

    constexpr bool operator==(const AdSize&) const = default;

    /// The standard banner.
    static constexpr AdSize banner() { return {320, 50}; }
    /// The medium rectangle.
    static constexpr AdSize mediumRectangle() { return {300, 250}; }
};

} // namespace fb::ads
