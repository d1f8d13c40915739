/*
 * Checks how audio clips store, convert and measure samples. Clips are built from interleaved
 * float or 16-bit data, then read back through sample, peak, rms and toInt16, with bad float input
 * repaired and logged at creation.
 */
#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using fb::AudioClip;

TEST(AudioClip, StereoFramesAndLength) {
    // 88200 interleaved values over 2 channels make 44100 frames, which is one second at the clip
    // rate.
    auto c = AudioClip::fromFloat("s", 2, std::vector<float>(44100 * 2, 0.25f));
    EXPECT_EQ(c->frames(), 44100u);
    EXPECT_DOUBLE_EQ(c->length(), 1.0);
    EXPECT_EQ(c->format(), AudioClip::Format::Float32);
    EXPECT_FLOAT_EQ(c->sample(100, 1), 0.25f);
    EXPECT_FALSE(c->empty());
    EXPECT_TRUE(AudioClip::fromFloat("e", 1, {})->empty());
}

TEST(AudioClip, Int16ReadsAsFloatAndBack) {
    auto c = AudioClip::fromInt16("i", 1, {0, 16384, -32768, 32767});
    EXPECT_EQ(c->format(), AudioClip::Format::Int16);
    // Reading divides by 32768, so 16384 gives 0.5 and -32768 gives exactly -1.
    EXPECT_FLOAT_EQ(c->sample(1), 0.5f);
    EXPECT_FLOAT_EQ(c->sample(2), -1.0f);
    EXPECT_FLOAT_EQ(c->peak(), 1.0f);
    EXPECT_EQ(c->toInt16(), (std::vector<int16_t>{0, 16384, -32768, 32767}));
    auto f = AudioClip::fromFloat("f", 1, {0.0f, 1.0f, -1.0f, 0.5f});
    // Floats scale by 32767 instead, so -1 becomes -32767, and 0.5 gives 16383.5, which rounds to
    // 16384.
    EXPECT_EQ(f->toInt16(), (std::vector<int16_t>{0, 32767, -32767, 16384}));
}

TEST(AudioClip, OutOfRangeAndNonFiniteSamplesAreClippedAndLogged) {
    fb::Log::setConsoleLevel(fb::Log::Level::Off);
    fb::Log::clear();
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    auto c = AudioClip::fromFloat("hot", 1, {0.5f, 3.0f, -7.0f, nan, inf});
    // Finite values go to the nearest limit, but NaN and infinity become silence, so inf gives 0
    // and not 1. Four of the five samples changed, as the log line says.
    EXPECT_EQ(c->floatSamples(), (std::vector<float>{0.5f, 1.0f, -1.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(fb::Log::contains("AudioClip \"hot\": 4 samples outside [-1, 1] or not finite were clipped"));
    fb::Log::clear();
    (void)AudioClip::fromFloat("fine", 1, {0.5f, -1.0f});
    // Exactly -1 is in range and must not be reported.
    EXPECT_TRUE(fb::Log::lines().empty());
}

TEST(AudioClip, RmsOfASquareWave) {
    // Every square is 0.25, so the root of their mean is 0.5.
    auto c = AudioClip::fromFloat("sq", 1, {0.5f, -0.5f, 0.5f, -0.5f});
    EXPECT_FLOAT_EQ(c->rms(), 0.5f);
}

} // namespace
