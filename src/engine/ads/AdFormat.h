#pragma once
#include <string_view>

namespace fb::ads {

/// The kinds of ad the SDK serves. A banner view may have any AdSize; an interstitial covers the screen.
enum class AdFormat { Banner, Interstitial };

constexpr std::string_view adFormatName(AdFormat f) {
    return f == AdFormat::Banner ? "banner" : "interstitial";
}

} // namespace fb::ads
