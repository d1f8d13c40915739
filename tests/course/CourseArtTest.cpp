/*
 * Judges the course's drawn pictures by sampling their pixels, so no reference images are kept.
 * Shared sprites come from tile, ball, cup and pinFlag, while drawTile and drawBall give fresh
 * images to compare with them. The helpers turn an image into one number for equality checks, or
 * measure how far colours lie apart, which is how seams and distinct ball colours are tested. The
 * engine log is shared state: the fixture empties it before a test starts, so checks on logged
 * messages see only what that test caused.
 */
#include "course/CourseArt.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>

namespace course {
namespace {

using fb::Color;
using fb::Image;
using Tile = CourseArt::Tile;

// Folds the image's bytes, in order, into 64 bits by xor and multiply; unsigned overflow wraps,
// which the mixing relies on. Equal bytes give equal results, so a mismatch proves that two
// pictures differ. Width and height are not mixed in, so they need checks of their own.
uint64_t fingerprint(const Image& img) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < img.byteSize(); ++i)
        h = (h ^ img.data()[i]) * 1099511628211ull;
    return h;
}

// Sums the absolute differences of red, green and blue and ignores alpha. For example, (0.2, 0.5,
// 0.1) against (0.3, 0.3, 0.1) gives 0.1 + 0.2 + 0 = 0.3, the threshold used below for colours
// that must look different.
float colourDistance(Color a, Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

/// Mean colour step between columns x0 and x1 (or rows, when `rows`), over the band [from, to).
float step(const Image& img, int a, int b, bool rows, int from = 0, int to = CourseArt::TilePixels) {
    // With `rows` set, a and b are y positions and the loop walks along x; otherwise they are x
    // positions and it walks down y.
    float sum = 0;
    for (int i = from; i < to; ++i)
        sum += rows ? colourDistance(img.pixel(i, a), img.pixel(i, b))
                    : colourDistance(img.pixel(a, i), img.pixel(b, i));
    // The band must hold at least one pixel, because its length is the divisor.
    return sum / static_cast<float>(to - from);
}

class CourseArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only console output is turned off; messages are still recorded, and the tests below read
        // them back.
        fb::Log::setConsoleLevel(fb::Log::Level::Off);
        fb::Log::clear();
    }
};

TEST_F(CourseArtTest, EveryTileIsOneWorldUnitSquareAndDrawnOnce) {
    // A set drops duplicates, so its size reaches the tile count only if no two kinds share a
    // picture or a name.
    std::set<uint64_t> prints;
    std::set<std::string> names;
    for (int k = 0; k < CourseArt::TileKindCount; ++k) {
        auto s = CourseArt::tile(static_cast<Tile>(k));
        ASSERT_TRUE(s && s->texture) << k;
        // Asking twice must hand back the same sprite, not a second copy of the picture.
        EXPECT_EQ(s, CourseArt::tile(static_cast<Tile>(k)));
        EXPECT_EQ(s->texture->width(), CourseArt::TilePixels);
        EXPECT_EQ(s->texture->height(), CourseArt::TilePixels);
        EXPECT_FLOAT_EQ(s->worldSize().x, CourseArt::TileSize);
        EXPECT_FLOAT_EQ(s->worldSize().y, CourseArt::TileSize);
        prints.insert(fingerprint(s->texture->image()));
        names.insert(CourseArt::tileName(static_cast<Tile>(k)));
    }
    EXPECT_EQ(prints.size(), static_cast<size_t>(CourseArt::TileKindCount));
    EXPECT_EQ(names.size(), static_cast<size_t>(CourseArt::TileKindCount));
    EXPECT_STREQ(CourseArt::tileName(Tile::GreenHole), "GreenHole");
    // Valid kinds must not take the fallback path, which leaves a message in the log.
    EXPECT_TRUE(fb::Log::lines().empty());
}

TEST_F(CourseArtTest, GroundTilesAreOpaqueAndJoinWithoutSeams) {
    const int n = CourseArt::TilePixels;
    for (Tile kind : {Tile::Fairway, Tile::Rough, Tile::Sand, Tile::Water, Tile::Green}) {
        auto s = CourseArt::tile(kind);
        const Image& img = s->texture->image();
        EXPECT_EQ(s->texture->wrap, fb::Texture::Wrap::Repeat);
        // The range starts inside out, at 1 and 0, so the first pixel sets both ends.
        float lo = 1, hi = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                Color p = img.pixel(x, y);
                // ASSERT ends the test at the first see-through pixel instead of reporting
                // thousands of them.
                ASSERT_EQ(p.a, 1.0f) << CourseArt::tileName(kind);
                lo = std::min(lo, p.g);
                hi = std::max(hi, p.g);
            }
        EXPECT_GT(hi - lo, 0.05f) << CourseArt::tileName(kind) << " has texture";
        // The step from the last column to the first (where two tiles meet) is no larger than the steps
        // between neighbouring columns inside the tile.
        float inside = 0;
        // Starts at 1 because n columns have only n - 1 neighbouring pairs inside the tile; the
        // wrap-around pair is measured apart.
        for (int x = 1; x < n; ++x)
            inside += step(img, x - 1, x, false);
        inside /= static_cast<float>(n - 1);
        // The factor allows for noise and the constant keeps a nearly flat tile from failing over
        // a tiny step. With a mean inner step of 0.05 the limit is 0.05 * 1.6 + 0.02 = 0.10.
        EXPECT_LT(step(img, n - 1, 0, false), inside * 1.6f + 0.02f) << CourseArt::tileName(kind);
        float insideRows = 0;
        for (int y = 1; y < n; ++y)
            insideRows += step(img, y - 1, y, true);
        insideRows /= static_cast<float>(n - 1);
        EXPECT_LT(step(img, n - 1, 0, true), insideRows * 1.6f + 0.02f) << CourseArt::tileName(kind);
    }
}

TEST_F(CourseArtTest, PiecesStandOnTheGroundWithClearSurroundings) {
    const int n = CourseArt::TilePixels;
    for (Tile kind : {Tile::Wall, Tile::Bumper, Tile::StartMat}) {
        const Image& img = CourseArt::tile(kind)->texture->image();
        // The piece itself must be solid at the middle, while the corner stays fully clear so that
        // the ground drawn beneath can show.
        EXPECT_EQ(img.pixel(n / 2, n / 2).a, 1.0f) << CourseArt::tileName(kind);
        EXPECT_EQ(img.pixel(1, 1).a, 0.0f) << CourseArt::tileName(kind);
    }
    // The rail runs from edge to edge and meets the next one.
    const Image& wall = CourseArt::tile(Tile::Wall)->texture->image();
    EXPECT_EQ(wall.pixel(0, n / 2).a, 1.0f);
    EXPECT_EQ(wall.pixel(n - 1, n / 2).a, 1.0f);
    // Only rows 48 to 79 are averaged, since the upper bound is exclusive. This keeps the
    // comparison on the rail instead of the clear area around it.
    EXPECT_LT(step(wall, n - 1, 0, false, 48, 80), 0.25f);
    // The tiles with a hole, a bunker or a pond keep grass at their edges.
    for (Tile kind : {Tile::GreenHole, Tile::Bunker, Tile::Pond}) {
        const Image& img = CourseArt::tile(kind)->texture->image();
        // Grass is recognised by green being the strongest channel near the left edge; the point 8
        // pixels right of and below the centre must then differ clearly from it.
        Color edge = img.pixel(2, n / 2);
        EXPECT_GT(edge.g, edge.r) << CourseArt::tileName(kind);
        EXPECT_GT(edge.g, edge.b) << CourseArt::tileName(kind);
        EXPECT_GT(colourDistance(img.pixel(n / 2 + 8, n / 2 + 8), edge), 0.3f) << CourseArt::tileName(kind);
    }
    // All three channels together stay under 0.3, so the hole must be nearly black and not merely
    // a darker green.
    Color hole = CourseArt::tile(Tile::GreenHole)->texture->image().pixel(n / 2 - 6, n / 2 + 4);
    EXPECT_LT(hole.r + hole.g + hole.b, 0.3f);
}

TEST_F(CourseArtTest, BallsAreRoundShadedAndEachPlayerHasItsOwnColour) {
    // The radius is given in world units, so it is scaled to pixels before it is used to pick
    // sample points.
    const float r = CourseArt::BallRadius * CourseArt::PixelsPerUnit;
    std::set<uint64_t> prints;
    for (int b = 0; b < CourseArt::BallColorCount; ++b) {
        auto s = CourseArt::ball(b);
        ASSERT_TRUE(s && s->texture);
        EXPECT_EQ(s, CourseArt::ball(b));
        const Image& img = s->texture->image();
        EXPECT_EQ(img.width(), 64);
        // The pivot is the ball's centre, and the ball reaches BallRadius from it (the shadow falls to the
        // lower right, so the upper left edge is clear).
        float cx = s->pivot.x * 64, cy = (1 - s->pivot.y) * 64;
        // The pivot's y counts from the bottom and image rows from the top, hence the 1 - y: a
        // pivot y of 0.25 in a 64 pixel image gives row 48. Two pixels inside the left edge must
        // be solid, three outside nearly clear.
        EXPECT_EQ(img.pixel(static_cast<int>(cx - r + 2), static_cast<int>(cy)).a, 1.0f);
        EXPECT_LT(img.pixel(static_cast<int>(cx - r - 3), static_cast<int>(cy - 3)).a, 0.1f);
        // Shading shifts the colour near the centre, so it only has to stay within 0.5 of the
        // player's colour.
        Color mid = img.pixel(static_cast<int>(cx + 4), static_cast<int>(cy + 4));
        EXPECT_LT(colourDistance(mid, CourseArt::ballColor(b)), 0.5f) << "ball " << b;
        prints.insert(fingerprint(img));
        // Comparing with lower indices alone covers each pair once: ball 2 is checked against 0
        // and 1, and ball 0 against none.
        for (int o = 0; o < b; ++o)
            EXPECT_GT(colourDistance(CourseArt::ballColor(b), CourseArt::ballColor(o)), 0.3f)
                << b << " vs " << o;
    }
    EXPECT_EQ(prints.size(), static_cast<size_t>(CourseArt::BallColorCount));
}

TEST_F(CourseArtTest, CupAndPinFlag) {
    auto cup = CourseArt::cup();
    ASSERT_TRUE(cup && cup->texture);
    EXPECT_EQ(cup->texture->width(), 96);
    EXPECT_FLOAT_EQ(cup->pixelsPerUnit, CourseArt::PixelsPerUnit);
    Color inside = cup->texture->image().pixel(44, 44);
    EXPECT_EQ(inside.a, 1.0f);
    EXPECT_LT(inside.r + inside.g + inside.b, 0.3f);
    EXPECT_EQ(cup->texture->image().pixel(0, 0).a, 0.0f);
    auto pin = CourseArt::pinFlag();
    ASSERT_TRUE(pin && pin->texture);
    const Image& p = pin->texture->image();
    EXPECT_GT(p.pixel(64, 40).a, 0.9f) << "the pole rises from the foot at the centre";
    EXPECT_EQ(p.pixel(10, 120).a, 0.0f);
}

TEST_F(CourseArtTest, PicturesAreTheSameEachTimeTheyAreDrawn) {
    // Both images are drawn afresh, so any variation in the pattern has to be repeatable from one
    // call to the next.
    for (int k = 0; k < CourseArt::TileKindCount; ++k)
        EXPECT_EQ(fingerprint(CourseArt::drawTile(static_cast<Tile>(k))),
                  fingerprint(CourseArt::drawTile(static_cast<Tile>(k))))
            << k;
    // Here a fresh drawing is held against the shared sprite, which also shows that the sprite's
    // image still matches what the drawing code makes.
    for (int b = 0; b < CourseArt::BallColorCount; ++b)
        EXPECT_EQ(fingerprint(CourseArt::drawBall(b)), fingerprint(CourseArt::ball(b)->texture->image()));
}

TEST_F(CourseArtTest, UnknownTilesAndColoursShowTheFirstAndSaySo) {
    // Covers one below the range, the first value past its end and one far beyond.
    for (int bad : {-1, CourseArt::TileKindCount, 77}) {
        // Emptied in each round, before the calls, so a message from an earlier value cannot
        // satisfy the check.
        fb::Log::clear();
        auto kind = static_cast<Tile>(bad);
        EXPECT_EQ(CourseArt::tile(kind), CourseArt::tile(Tile::Fairway));
        EXPECT_STREQ(CourseArt::tileName(kind), "Fairway");
        EXPECT_EQ(fingerprint(CourseArt::drawTile(kind)), fingerprint(CourseArt::drawTile(Tile::Fairway)));
        EXPECT_TRUE(fb::Log::contains("CourseArt: tile kind " + std::to_string(bad) +
                                      " does not exist; the fairway is shown"));
    }
    for (int bad : {-1, CourseArt::BallColorCount, 12345}) {
        fb::Log::clear();
        // Sprite, colour and fresh drawing must fall back together; otherwise a ball could be
        // drawn in one colour and labelled with another.
        EXPECT_EQ(CourseArt::ball(bad), CourseArt::ball(0));
        EXPECT_EQ(CourseArt::ballColor(bad), CourseArt::ballColor(0));
        EXPECT_EQ(fingerprint(CourseArt::drawBall(bad)), fingerprint(CourseArt::drawBall(0)));
        EXPECT_TRUE(fb::Log::contains("CourseArt: ball colour " + std::to_string(bad) +
                                      " does not exist; colour 0 is shown"));
    }
}

} // namespace
} // namespace course
