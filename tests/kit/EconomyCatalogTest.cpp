/*
 * Checks the shop's tables and the pictures made from them. The table tests cover prices, tints,
 * colour parsing and what an index outside a table gives. The picture tests reduce images to
 * fingerprints, so that sets and comparisons can tell them apart. The last test redirects the
 * picture cache through the environment and follows one image from drawn to read to damaged, so
 * its steps must stay in order.
 */
#include "kit/EconomyCatalog.h"

#include "engine/image/PictureCache.h"
#include "engine/log/Log.h"
#include "engine/render/Texture.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>

namespace kit {
namespace {

// Mixes in each byte by xor and then multiplies, so the order of bytes counts as well as their
// values; the unsigned product simply wraps. Width and height are not mixed in.
uint64_t fingerprint(const fb::Image& img) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < img.byteSize(); ++i)
        h = (h ^ img.data()[i]) * 1099511628211ull;
    return h;
}

TEST(EconomyCatalogTest, StrikerSkinsHaveNamesAndPricesInTheRightCurrency) {
    const auto& skins = EconomyCatalog::strikerSkins();
    // At least six entries also makes the index 3 below valid.
    ASSERT_GE(skins.size(), 6u);
    std::set<std::string> names;
    for (const auto& s : skins) {
        EXPECT_FALSE(s.name.empty());
        EXPECT_GE(s.price, 0);
        names.insert(s.name);
    }
    // A set keeps a repeated name once, so a duplicate would leave it smaller than the table.
    EXPECT_EQ(names.size(), skins.size());
    // Indices 3 and 4 stand on either side of the change of currency.
    EXPECT_TRUE(EconomyCatalog::pricedInCoins(3));
    EXPECT_FALSE(EconomyCatalog::pricedInCoins(4));
    EXPECT_EQ(EconomyCatalog::strikerNames().size(), skins.size());
    EXPECT_EQ(EconomyCatalog::strikerPrices()[3], skins[3].price);
}

TEST(EconomyCatalogTest, BoardsTintsAndPacks) {
    EXPECT_GE(EconomyCatalog::boardCount(), 4);
    const auto& tints = EconomyCatalog::backgroundTints();
    // Stops the test before the loop could index past a shorter table.
    ASSERT_EQ(tints.size(), 4u);
    const char* hex[] = {"#FFFFFF", "#6AFF5D", "#995DFF", "#FF8134"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tints[static_cast<size_t>(i)].hex, hex[i]);
        EXPECT_EQ(EconomyCatalog::backgroundTint(i), tints[static_cast<size_t>(i)].color);
    }
    // Spells out the bytes of #6AFF5D, so the colour is checked against its hex text and not just
    // against the table it came from.
    EXPECT_EQ(EconomyCatalog::backgroundTint(1), fb::Color::rgb8(0x6A, 0xFF, 0x5D));
    for (int bad : {4, 7, -1})
        EXPECT_FALSE(EconomyCatalog::backgroundTint(bad).has_value());
    EXPECT_EQ(EconomyCatalog::coinPackAmounts().size(), 4u);
    EXPECT_EQ(EconomyCatalog::gemPackAmounts().size(), 4u);
}

// The # is optional, letter case does not matter, and six or eight digits are accepted, the last
// pair of eight being alpha. The bad inputs have none, five or ten digits, or letters that are not
// hexadecimal.
TEST(EconomyCatalogTest, ParseHexColor) {
    EXPECT_EQ(EconomyCatalog::parseHexColor("#FF8134"), fb::Color::hex(0xFF8134));
    EXPECT_EQ(EconomyCatalog::parseHexColor("ff8134"), fb::Color::hex(0xFF8134));
    EXPECT_EQ(EconomyCatalog::parseHexColor("#FF813480"), fb::Color::rgb8(0xFF, 0x81, 0x34, 0x80));
    for (const char* bad : {"", "#", "#FF813", "#GG8134", "#FF8134FF00", "red"})
        EXPECT_FALSE(EconomyCatalog::parseHexColor(bad).has_value()) << bad;
}

TEST(EconomyCatalogTest, StoredIndicesOutsideTheTablesFallBackToZero) {
    // Silences the console only: the message is still found by Log::contains below.
    fb::Log::setConsoleLevel(fb::Log::Level::Off);
    EXPECT_EQ(EconomyCatalog::skinIndexOrDefault(3), 3);
    EXPECT_EQ(EconomyCatalog::skinIndexOrDefault(99), 0);
    EXPECT_EQ(EconomyCatalog::skinIndexOrDefault(-1), 0);
    EXPECT_EQ(EconomyCatalog::boardIndexOrDefault(2), 2);
    // Index 4 is the first one past the end, as the boards run from 0 to 3.
    EXPECT_EQ(EconomyCatalog::boardIndexOrDefault(4), 0);
    EXPECT_TRUE(fb::Log::contains("EconomyCatalog: \"BoardSkinIndex\" 4 names no board; board 0 is used"));
}

TEST(EconomyCatalogTest, EverySkinAndBoardHasItsOwnPicture) {
    std::set<uint64_t> skins, boards;
    for (int i = 0; i < EconomyCatalog::skinCount(); ++i) {
        fb::Image img = EconomyCatalog::strikerImage(i, 64);
        EXPECT_EQ(img.width(), 64);
        EXPECT_EQ(img.pixel(0, 0).a, 0); // the corners stay transparent around the disc
        // Close to the middle of the 64-pixel picture, where the disc must be opaque.
        EXPECT_GT(img.pixel(32, 30).a, 0.99f);
        // Two skins with the same pixels would collapse into one entry, and the count checked
        // after the loops would fall short.
        skins.insert(fingerprint(img));
    }
    for (int i = 0; i < EconomyCatalog::boardCount(); ++i)
        boards.insert(fingerprint(EconomyCatalog::boardImage(i, 64)));
    EXPECT_EQ(skins.size(), static_cast<size_t>(EconomyCatalog::skinCount()));
    EXPECT_EQ(boards.size(), static_cast<size_t>(EconomyCatalog::boardCount()));
    // An index outside the table draws the first entry rather than failing.
    EXPECT_EQ(fingerprint(EconomyCatalog::strikerImage(99, 64)),
              fingerprint(EconomyCatalog::strikerImage(7, 64)));
}

TEST(EconomyCatalogTest, SpritesAreDrawnOncePerSize) {
    auto a = EconomyCatalog::strikerSprite(2, 64), b = EconomyCatalog::strikerSprite(2, 64);
    // Compares the sprite handles, not pixels: the second call must return the very same sprite.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, EconomyCatalog::strikerSprite(3, 64));
    EXPECT_EQ(a->texture->width(), 64);
    auto boards = EconomyCatalog::boardSprites(64);
    ASSERT_EQ(boards.size(), static_cast<size_t>(EconomyCatalog::boardCount()));
    // The list and the single lookup must share one sprite for a given board and size.
    EXPECT_EQ(boards[1], EconomyCatalog::boardSprite(1, 64));
    EXPECT_EQ(EconomyCatalog::backgroundSprite(32)->texture->width(), 32);
}

TEST(EconomyCatalogTest, StrikersAreKeptInThePictureCacheAndReadBackAsDrawn) {
    using fb::PictureCache;
    fbtest::TempFolder dir("striker-art");
    const char* old = std::getenv("XDG_CACHE_HOME");
    std::string saved = old ? old : "";
    setenv("XDG_CACHE_HOME", dir.path().c_str(), 1);
    struct Case {
        int index, px;
    };
    const Case cases[] = {{0, 48}, {1, 48}, {1, 64}, {EconomyCatalog::skinCount() - 1, 48}};
    for (const Case& c : cases) {
        // Names the failing case in one number: skin 1 at 48 pixels shows as 1048.
        SCOPED_TRACE(c.index * 1000 + c.px);
        // The reference is drawn directly. It must leave nothing in the cache, because the next
        // call still has to report Drawn.
        const uint64_t fresh = fingerprint(EconomyCatalog::drawStriker(c.index, c.px));
        EXPECT_EQ(fingerprint(EconomyCatalog::strikerImage(c.index, c.px)), fresh);
        EXPECT_EQ(PictureCache::lastOutcome(), PictureCache::Outcome::Drawn);
        EXPECT_EQ(fingerprint(EconomyCatalog::strikerImage(c.index, c.px)), fresh);
        EXPECT_EQ(PictureCache::lastOutcome(), PictureCache::Outcome::Read);
    }
    // A damaged file is drawn anew, to the same pixels.
    const std::string file = PictureCache::fileFor("Striker1-48");
    // The unnamed stream closes at the end of this statement, so the bytes are on disk before the
    // picture is asked for again.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a picture";
    EXPECT_EQ(fingerprint(EconomyCatalog::strikerImage(1, 48)),
              fingerprint(EconomyCatalog::drawStriker(1, 48)));
    EXPECT_EQ(PictureCache::lastOutcome(), PictureCache::Outcome::Damaged);
    // An unset variable and an empty one are different states, so the one that was unset is
    // removed again.
    if (old)
        setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
}

} // namespace
} // namespace kit
