/*
 * Checks that the random source repeats for a given seed and that its mappings keep their limits.
 * Raw 32-bit engine output becomes a unit value, a float range that includes both ends or an int
 * range that leaves out its maximum. Some expected numbers are fixed from the standard engine, so
 * a change in the mapping shows up here.
 */
#include "engine/device/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace fb {
namespace {

// Mixes the three kinds of draw, so two lists match only if each kind also takes the same number
// of raw words.
std::vector<float> draws(Random& r, int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(r.value());
        out.push_back(r.range(-5.f, 5.f));
        out.push_back(static_cast<float>(r.range(0, 1000)));
    }
    return out;
}

TEST(RandomTest, OneSeedGivesOneSequence) {
    Random a(42), b(42), c(43);
    const auto first = draws(a, 100);
    EXPECT_EQ(first, draws(b, 100));
    EXPECT_NE(first, draws(c, 100));
    // Seeding again starts the sequence over.
    a.seed(42);
    EXPECT_EQ(draws(a, 100), first);
}

TEST(RandomTest, DrawsComeFromTheRawEngineOutput) {
    // The first raw word of the standard engine with its default seed is 3499211612 on every build.
    Random r;
    EXPECT_EQ(r.range(0, 10), 2); // 3499211612 % 10
    // 5489 is the standard engine's default seed, so the same raw word comes out again, now
    // divided by 2^32 - 1 and not reduced modulo 10.
    r.seed(5489u);
    EXPECT_FLOAT_EQ(r.value(), static_cast<float>(3499211612.0 / 4294967295.0));
}

TEST(RandomTest, UnitMappingReachesBothEnds) {
    EXPECT_EQ(Random::unitFromBits(0), 0.0);
    EXPECT_EQ(Random::unitFromBits(0xFFFFFFFFu), 1.0);
    EXPECT_GT(Random::unitFromBits(1), 0.0);
    EXPECT_LT(Random::unitFromBits(0xFFFFFFFEu), 1.0);
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
    Random r(7);
    // Between two neighbouring floats every draw lands on one end or the other, and both must occur.
    const float lo = 1.0f, hi = std::nextafter(1.0f, 2.0f);
    std::set<float> seen;
    for (int i = 0; i < 200; ++i) {
        const float v = r.range(lo, hi);
        ASSERT_TRUE(v == lo || v == hi) << v;
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 2u);

    for (int i = 0; i < 10000; ++i) {
        const float v = r.range(-3.f, 7.f);
        ASSERT_GE(v, -3.f);
        ASSERT_LE(v, 7.f);
        const float u = r.value();
        ASSERT_GE(u, 0.f);
        ASSERT_LE(u, 1.f);
    }
}

TEST(RandomTest, FloatRangeEdgeArguments) {
    Random r(9);
    EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
    for (int i = 0; i < 1000; ++i) {
        const float v = r.range(7.f, -3.f); // swapped
        ASSERT_GE(v, -3.f);
        ASSERT_LE(v, 7.f);
    }
    // When one bound is NaN the other is returned.
    EXPECT_EQ(r.range(NAN, 4.f), 4.f);
    EXPECT_EQ(r.range(4.f, NAN), 4.f);
    for (int i = 0; i < 100; ++i) {
        const float v = r.range(-INFINITY, INFINITY);
        ASSERT_FALSE(std::isnan(v));
    }
}

TEST(RandomTest, IntRangeExcludesItsMax) {
    Random r(11);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        const int v = r.range(-1, 2);
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 2);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1}));
    EXPECT_EQ(r.range(0, 1), 0);
}

TEST(RandomTest, IntRangeEdgeArguments) {
    Random r(13);
    EXPECT_EQ(r.range(5, 5), 5);
    // With max at or below min there is nothing to pick from, so min comes back.
    EXPECT_EQ(r.range(5, 4), 5);
    EXPECT_EQ(r.range(INT_MAX, INT_MIN), INT_MAX);
    bool negative = false, positive = false;
    for (int i = 0; i < 100; ++i) {
        // The span here is 2^32 - 1, which does not fit in an int, so computing it as max - min in
        // int would overflow.
        const int v = r.range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative = negative || v < 0;
        positive = positive || v > 0;
    }
    EXPECT_TRUE(negative && positive);
    EXPECT_EQ(r.range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
}

TEST(RandomTest, IntRangeIsEven) {
    // A span that does not divide 2^32 would favour low values if the tail were folded over.
    Random r(17);
    // 2^32 leaves a remainder of 1 when divided by 3. Each count should be near 10000 and may miss
    // by 1000.
    constexpr int Span = 3, Draws = 30000;
    int counts[Span] = {};
    for (int i = 0; i < Draws; ++i)
        ++counts[r.range(0, Span)];
    for (int c : counts)
        EXPECT_NEAR(c, Draws / Span, Draws / Span / 10);
}

} // namespace
} // namespace fb
