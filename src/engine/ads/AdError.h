#pragma once
#include <string>

namespace fb::ads {

/// Why a load failed: a code and the network's text (what the app writes to its log).
struct AdError {
    enum class Code { Internal, InvalidRequest, Network, NoFill };
    Code code = Code::Internal;
    std::string message;
};

} // namespace fb::ads
