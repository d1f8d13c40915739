#include "engine/device/Random.h"

#include <cmath>

namespace fb {

double Random::unitFromBits(uint32_t bits) {
    return static_cast<double>(bits) / 4294967295.0;
}

float Random::value() {
    return static_cast<float>(unitFromBits(next()));
}

float Random::range(float min, float max) {
    if (std::isnan(min) || std::isnan(max)) return std::isnan(min) ? max : min;
    if (min > max) std::swap(min, max);
    const double t = unitFromBits(next());
    if (t >= 1.0) return max;
    // Computed in double and clamped, so rounding to float never lands outside [min, max].
    const double lo = min, hi = max;
    const float v = static_cast<float>(lo + (hi - lo) * t);
    if (!(v >= min)) return min; // also an infinite span, whose product can be NaN
    return v > max ? max : v;
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Rejection keeps every value equally likely: draws from the uneven tail of the 2^32 range are
    // thrown away rather than folded onto the low values.
    const uint64_t limit = (uint64_t{1} << 32) - (uint64_t{1} << 32) % span;
    uint64_t r;
    do {
        r = next();
    } while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

} // namespace fb
