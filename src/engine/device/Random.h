#pragma once
#include <cstdint>
#include <random>

namespace fb {

/// The device's random numbers, seedable so that one script with one seed gives one result.
/// The draws do not depend on the standard library's distribution implementations (they are computed
/// from the raw 32-bit engine output), so a seed gives the same numbers on every build.
class Random {
public:
    explicit Random(uint32_t seed = 5489u) : engine_(seed), seed_(seed) {}
    void seed(uint32_t s) {
        engine_.seed(s);
        seed_ = s;
        draws_ = 0;
    }

    /// The state as two numbers: the last seed and the raw draws made since. A replay puts the very
    /// same state back with restore(), whatever drew the numbers in between.
    uint32_t lastSeed() const { return seed_; }
    uint64_t drawsSinceSeed() const { return draws_; }
    void restore(uint32_t seed, uint64_t draws) {
        this->seed(seed);
        engine_.discard(draws);
        draws_ = draws;
    }

    /// A float in [min, max], both ends included. min > max swaps them; a NaN end gives the other end.
    float range(float min, float max);
    /// An int in [min, maxExclusive). When maxExclusive <= min, returns min.
    int range(int min, int maxExclusive);
    /// A float in [0, 1], both ends included.
    float value();

    /// How one raw 32-bit draw maps onto [0, 1]: 0 gives exactly 0 and 0xFFFFFFFF exactly 1.
    static double unitFromBits(uint32_t bits);

private:
    uint32_t next() {
        ++draws_;
        return static_cast<uint32_t>(engine_());
    }

    std::mt19937 engine_;
    uint32_t seed_;
    uint64_t draws_ = 0;
};

} // namespace fb
