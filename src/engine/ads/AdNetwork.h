#pragma once
#include "engine/ads/AdError.h"
#include "engine/ads/AdFormat.h"
#include "engine/ads/AdRequest.h"
#include "engine/ads/AdSize.h"
#include "engine/ads/HouseAd.h"

#include <cstdint>
#include <optional>
#include <string>

namespace fb::ads {

/// A source of ads. load() runs on the SDK's load worker, never on the main thread, and must be safe to
/// call from any thread at once: it reads only its arguments and the network's own immutable state.
class AdNetwork {
public:
    struct LoadRequest {
        AdFormat format = AdFormat::Banner;
        std::string unitId;
        AdSize size; ///< banners only
        AdRequest request;
        uint64_t serial = 0; ///< counts the SDK's loads (1, 2, ...); a network may vary its answer by it
    };
    /// Either an ad or the error of a failed load.
    struct Result {
        std::optional<HouseAd> ad;
        AdError error;
    };

    virtual ~AdNetwork() = default;
    virtual Result load(const LoadRequest& request) const = 0;
};

} // namespace fb::ads
