/*
 * Checks Png and Image mainly against each other. The sample() picture, or a large gradient, is
 * encoded and decoded, and the pixel bytes must come back unchanged. One test walks the encoded
 * bytes chunk by chunk, and another damages copies and expects a refusal with a reason. The Image
 * tests draw on small pictures and read single pixels back.
 */
#include "engine/image/Image.h"
#include "engine/image/Png.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace fb {
namespace {

// Reads four bytes, highest first, as PNG stores its numbers: 0, 0, 1, 2 gives 258. There is no
// bounds check, so p + 3 must lie inside b.
uint32_t be32(const std::vector<uint8_t>& b, size_t p) {
    return (uint32_t(b[p]) << 24) | (uint32_t(b[p + 1]) << 16) | (uint32_t(b[p + 2]) << 8) | b[p + 3];
}

// Mixes opaque, half transparent and single-pixel colours on an odd-sized picture, so swapped
// channels, lost alpha or mixed-up width and height would show in a round trip.
Image sample() {
    Image img(37, 21, Color::hex(0x14243A));
    img.fillCircle({10, 10}, 8, Color::hex(0xF2B632));
    img.fillRoundedRect(20, 2, 15, 17, 5, Color(1, 0, 0, 0.5f));
    img.setPixel(36, 20, Color(0.2f, 0.4f, 0.6f, 0.8f));
    return img;
}

TEST(PngTest, RoundTripKeepsEveryPixel) {
    Image img = sample();
    Image back;
    std::string err;
    ASSERT_TRUE(Png::decode(Png::encode(img), back, &err)) << err;
    // The sizes are asserted first because memcmp reads img.byteSize() bytes from both buffers.
    ASSERT_EQ(back.width(), img.width());
    ASSERT_EQ(back.height(), img.height());
    EXPECT_EQ(0, std::memcmp(back.data(), img.data(), img.byteSize()));
}

TEST(PngTest, LargeImageSpansSeveralStoredBlocksAndFileRoundTrips) {
    // Even at three bytes a pixel this is 108000 bytes, more than the 65535 that one stored
    // deflate block can hold.
    Image img(300, 120, Color::white());
    img.linearGradient({0, 0}, {300, 120}, Color::black(), Color::white());
    fbtest::TempFolder folder("fb-png");
    const std::string path = folder.file("big.png");
    std::string err;
    ASSERT_TRUE(Png::write(img, path, &err)) << err;
    Image back;
    ASSERT_TRUE(Png::read(path, back, &err)) << err;
    EXPECT_EQ(0, std::memcmp(back.data(), img.data(), img.byteSize()));
}

TEST(PngTest, SignatureAndChunkCrcsAreValid) {
    auto bytes = Png::encode(sample());
    const uint8_t sig[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    ASSERT_EQ(0, std::memcmp(bytes.data(), sig, 8));
    size_t p = 8;
    std::vector<std::string> types;
    while (p < bytes.size()) {
        uint32_t len = be32(bytes, p);
        types.emplace_back(reinterpret_cast<const char*>(&bytes[p + 4]), 4);
        // The CRC covers the type and the data but not the length field, hence len + 4 bytes
        // starting at p + 4.
        EXPECT_EQ(Png::crc32(&bytes[p + 4], len + 4), be32(bytes, p + 8 + len)) << types.back();
        // Length, type and CRC take 4 bytes each. IHDR has 13 data bytes, so the walk goes from 8
        // to 33.
        p += 12 + len;
    }
    EXPECT_EQ(p, bytes.size());
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    EXPECT_EQ(Png::crc32(reinterpret_cast<const uint8_t*>("123456789"), 9),
              0xCBF43926u); // the standard check value
}

TEST(PngTest, DamagedFilesAreRejectedWithAReason) {
    auto good = Png::encode(sample());
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // Byte 60 lies in the IDAT data: 8 signature bytes, 25 of IHDR and 8 of IDAT's length and type
    // put its start at 41.
    std::vector<Case> cases = {
        {"bad signature", [](auto& b) { b[1] = 'X'; }},
        {"flipped pixel byte", [](auto& b) { b[60] ^= 0x40; }},
        {"truncated", [](auto& b) { b.resize(b.size() / 2); }},
        {"empty", [](auto& b) { b.clear(); }},
    };
    for (auto& c : cases) {
        // Each case damages its own copy, so one fault can't hide another.
        auto b = good;
        c.damage(b);
        Image out;
        std::string err;
        EXPECT_FALSE(Png::decode(b, out, &err)) << c.name;
        EXPECT_FALSE(err.empty()) << c.name;
    }
}

TEST(ImageTest, ShapesCoverInsideAndLeaveOutsideAndClipAtEdges) {
    Image img(40, 40);
    img.fillCircle({20, 20}, 10, Color::white());
    EXPECT_FLOAT_EQ(img.pixel(20, 20).a, 1.0f);
    EXPECT_FLOAT_EQ(img.pixel(2, 2).a, 0.0f);
    // The rim is antialiased: partly covered.
    float rim = img.pixel(29, 20).a;
    EXPECT_GT(rim, 0.0f);
    EXPECT_LE(rim, 1.0f);
    // Anything outside the picture is ignored.
    img.fillCircle({-100, 500}, 30, Color::white());
    img.line({-10, -10}, {100, 100}, 3, Color::black());
    img.setPixel(-1, 0, Color::white());
    EXPECT_EQ(img.pixel(-1, 0), Color::clear());
}

TEST(ImageTest, BlendingIsSourceOver) {
    Image img(1, 1, Color(0, 0, 1, 1));
    img.blendPixel(0, 0, Color(1, 0, 0, 0.5f));
    Color c = img.pixel(0, 0);
    // Half of red over opaque blue gives 0.5 each, and alpha 0.5 + 1 * 0.5 = 1. The tolerance
    // leaves room for rounding.
    EXPECT_NEAR(c.r, 0.5f, 0.01f);
    EXPECT_NEAR(c.b, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
}

TEST(ImageTest, FlipAndResize) {
    Image img(2, 2);
    img.setPixel(0, 0, Color::white());
    Image f = img.flippedVertically();
    EXPECT_EQ(f.pixel(0, 1), Color::white());
    EXPECT_EQ(f.pixel(0, 0), Color::clear());
    // Width grows while height shrinks. A picture of one colour must keep exactly that colour, so
    // the resampling may not darken or shift it.
    Image big = Image(4, 4, Color::hex(0x3FA7A0)).resized(9, 3);
    EXPECT_EQ(big.width(), 9);
    EXPECT_EQ(big.pixel(4, 1), Color::hex(0x3FA7A0));
}

} // namespace
} // namespace fb
