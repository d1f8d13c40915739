#pragma once
#include <string>

namespace fb {

/// The reward of one calendar day: what it is counted in ("Stars") and how many.
struct DailyReward {
    std::string unit;
    int amount = 0;
};

} // namespace fb
