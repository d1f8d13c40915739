#pragma once
#include <string>

namespace fb::ads {

/// Switches of the SDK, read on the main thread when a load starts.
struct AdSettings {
    /// Every load fails with NoFill and `failMessage` (tests of the no-ad paths).
    bool failLoads = false;
    std::string failMessage = "No fill";
};

} // namespace fb::ads
