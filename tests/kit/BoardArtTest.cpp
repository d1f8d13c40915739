/*
 * Checks that board pictures go through the picture cache without mixing up boards or sizes, with
 * the cache pointed at an empty temporary folder. A first pass draws and stores, a second reads
 * back and compares.
 */
#include "kit/BoardArt.h"
#include "engine/image/PictureCache.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using fb::PictureCache;

bool same(const fb::Image& a, const fb::Image& b) {
    // The dimensions come first because std::equal takes its length from a alone.
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.data(), a.data() + a.byteSize(), b.data());
}

TEST(BoardArt, EachBoardAndSizeIsKeptApartInTheCacheAndReadsBackAsDrawn) {
    fbtest::TempFolder dir("board-art");
    const char* old = std::getenv("XDG_CACHE_HOME");
    // Copied, since setenv may invalidate the text that getenv returned.
    std::string saved = old ? old : "";
    setenv("XDG_CACHE_HOME", dir.path().c_str(), 1);
    struct Case {
        int variant, pixels;
    };
    // Neighbouring cases differ in just the board or just the size, so a cache key lacking either
    // would give Read in the first pass.
    const Case cases[] = {{0, 64}, {1, 64}, {1, 96}, {3, 64}};
    std::vector<fb::Image> drawn;
    for (const Case& c : cases) {
        drawn.push_back(kit::BoardArt::drawBoard(c.variant, c.pixels));
        EXPECT_EQ(PictureCache::lastOutcome(), PictureCache::Outcome::Drawn);
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        fb::Image again = kit::BoardArt::drawBoard(cases[i].variant, cases[i].pixels);
        EXPECT_EQ(PictureCache::lastOutcome(), PictureCache::Outcome::Read);
        EXPECT_TRUE(same(again, drawn[i]));
        EXPECT_EQ(again.width(), cases[i].pixels);
    }
    EXPECT_FALSE(same(drawn[0], drawn[1])) << "the variants differ";
    EXPECT_TRUE(same(kit::BoardArt::drawBoard(9, 64), drawn[0])) << "a variant out of range is board 0";
    if (old)
        setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
}

} // namespace
