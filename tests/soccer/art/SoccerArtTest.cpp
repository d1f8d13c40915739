/*
 * Checks the drawn pitches, icons, flags, disc tops, ball and net by measuring their pixels. Exact
 * equality goes through fingerprint, likeness through colourDistance and meanDifference, and
 * pitchAt turns a world point into a pitch pixel so that markings can be tested in game units.
 * Calls that hand out shared textures are compared by pointer, calls that draw anew by their
 * bytes. The fixture empties the log before each test, because some tests assert that nothing was
 * logged and others that a certain message was.
 */
#include "soccer/art/SoccerArt.h"
#include "soccer/art/TeamArt.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

namespace soccer {
namespace {

using fb::Color;
using fb::Image;

// Hashes the bytes in the manner of FNV-1a: xor first, then multiply, so the order of the bytes
// counts. Unsigned overflow wraps by definition. Width and height are not hashed, so a print
// speaks for the bytes alone.
uint64_t fingerprint(const Image& img) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < img.byteSize(); ++i)
        h = (h ^ img.data()[i]) * 1099511628211ull;
    return h;
}

// Adds up the three channel differences and ignores alpha. With channels from 0 to 1 the result
// runs from 0 to 3 (black against white), so a limit of 0.45 means 0.15 per channel on average.
float colourDistance(Color a, Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

/// Mean colour difference of two pictures of the same size, alpha weighing each pixel in.
float meanDifference(const Image& a, const Image& b) {
    // A double, so that small differences are not lost when very many pixels are added up.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            Color p = a.pixel(x, y), q = b.pixel(x, y);
            // Colours are multiplied by their alpha first, so two clear pixels agree whatever
            // colour they hide. Opaque red against a clear pixel gives 1 for the colour plus 1 for
            // the alpha, 2 in all.
            sum += colourDistance(p * Color(p.a, p.a, p.a, 1), q * Color(q.a, q.a, q.a, 1)) +
                   std::fabs(p.a - q.a);
        }
    // Needs pictures that are not empty, as the sum is divided by the number of pixels.
    return static_cast<float>(sum / (a.width() * a.height()));
}

/// The pitch texture's pixel under a world point.
Color pitchAt(const Image& img, float wx, float wy) {
    // World x starts at the plane's left edge, -PlaneLength / 2. World y grows upwards while rows
    // count downwards, so y is subtracted from the plane's top edge. The casts pick the pixel that
    // holds the point; the point must lie on the plane.
    float ppu = SoccerArt::PitchPixelsPerUnit;
    int x = static_cast<int>((wx + SoccerArt::PlaneLength / 2) * ppu);
    int y = static_cast<int>((SoccerArt::PitchCentreY + SoccerArt::PlaneWidth / 2 - wy) * ppu);
    return img.pixel(x, y);
}

class SoccerArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Some tests ask for fields and teams that do not exist, which logs messages on purpose;
        // this keeps them off the console.
        fb::Log::setConsoleLevel(fb::Log::Level::Off);
        fb::Log::clear();
    }
};

TEST_F(SoccerArtTest, PitchGeometryMatchesThePlaneAndThePlay) {
    EXPECT_FLOAT_EQ(SoccerArt::PitchLength / 2, 15.3f);
    // The edges 7.8 and -9.8 together fix the centre at -1 and the width at 17.6. The goal posts
    // at 2.7 and -4.7 below give the same centre and a width of 7.4.
    EXPECT_FLOAT_EQ(SoccerArt::PitchCentreY + SoccerArt::PitchWidth / 2, 7.8f);
    EXPECT_FLOAT_EQ(SoccerArt::PitchCentreY - SoccerArt::PitchWidth / 2, -9.8f);
    EXPECT_FLOAT_EQ(SoccerArt::PitchCentreY + SoccerArt::GoalWidth / 2, 2.7f);
    EXPECT_FLOAT_EQ(SoccerArt::PitchCentreY - SoccerArt::GoalWidth / 2, -4.7f);
    // The plane holds the pitch and the goals behind it, with square pixels.
    EXPECT_GT(SoccerArt::PlaneLength / 2, SoccerArt::PitchLength / 2 + SoccerArt::GoalDepth);
    EXPECT_GT(SoccerArt::PlaneWidth, SoccerArt::PitchWidth);
    // Each side is pixels per world unit along one axis. If they drifted apart, the circles would
    // come out as ovals in the world.
    EXPECT_NEAR(SoccerArt::PitchPixelsWide / SoccerArt::PlaneLength,
                SoccerArt::PitchPixelsHigh / SoccerArt::PlaneWidth, 0.01f);
    // The keeper's line at X = 13 lies inside the goal area.
    EXPECT_LT(SoccerArt::PitchLength / 2 - SoccerArt::GoalAreaDepth, 13.0f);
}

TEST_F(SoccerArtTest, EveryFieldHasAFullSizeMipmappedPitchThatIsDrawnOnce) {
    std::set<uint64_t> prints;
    for (int f = 0; f < SoccerArt::FieldCount; ++f) {
        auto tex = SoccerArt::pitch(f);
        ASSERT_TRUE(tex);
        EXPECT_EQ(tex->width(), SoccerArt::PitchPixelsWide);
        EXPECT_EQ(tex->height(), SoccerArt::PitchPixelsHigh);
        EXPECT_TRUE(tex->mipmaps);
        // The same pointer both times: the second call hands out the first texture instead of
        // drawing another.
        EXPECT_EQ(tex, SoccerArt::pitch(f));
        EXPECT_EQ(tex->image().pixel(5, 5).a, 1.0f) << "the pitch is opaque";
        // Equal prints collapse in the set, so its size reaches FieldCount only if all the pitches
        // differ.
        prints.insert(fingerprint(tex->image()));
    }
    EXPECT_EQ(prints.size(), static_cast<size_t>(SoccerArt::FieldCount));
    // Valid field numbers must not set off the message about a field that does not exist.
    EXPECT_TRUE(fb::Log::lines().empty());
}

TEST_F(SoccerArtTest, MarkingsLieWhereTheWorldPutsThem) {
    // Distances to the spot and the box are measured inwards from the goal line at positive x; the
    // other half is reached by negating x.
    const float gx = SoccerArt::PitchLength / 2, cy = SoccerArt::PitchCentreY;
    const float top = cy + SoccerArt::PitchWidth / 2;
    const float spot = gx - SoccerArt::PenaltySpotDistance, box = gx - SoccerArt::PenaltyAreaDepth;
    // Each point on a marking, and a point nearby on bare ground to compare it with.
    const std::pair<std::pair<float, float>, std::pair<float, float>> cases[] = {
        {{0, cy}, {0.6f, cy + 0.6f}},                                   // centre spot
        {{0, cy + 4}, {0.5f, cy + 4}},                                  // halfway line
        {{SoccerArt::CentreCircleRadius, cy}, {1.6f, cy}},              // centre circle
        {{5, top}, {5, top - 0.5f}},                                    // touchline
        {{-gx, cy + 6}, {-gx + 0.5f, cy + 6}},                          // goal line
        {{spot, cy}, {spot - 0.5f, cy + 0.5f}},                         // penalty spot
        {{box, cy + 5}, {box - 0.5f, cy + 5}},                          // penalty area
        {{-box, cy - 5}, {-box + 0.5f, cy - 5}},                        // the other penalty area
        {{gx - SoccerArt::GoalAreaDepth, cy + 3}, {gx - 2, cy + 3}},    // goal area
        {{spot - SoccerArt::CentreCircleRadius, cy}, {box - 0.5f, cy}}, // penalty arc
    };
    // All fields go through the same table, so the markings must lie in the same places whatever
    // the ground looks like.
    for (int f = 0; f < SoccerArt::FieldCount; ++f) {
        const Image& img = SoccerArt::pitch(f)->image();
        for (const auto& [on, off] : cases) {
            Color line = pitchAt(img, on.first, on.second), ground = pitchAt(img, off.first, off.second);
            // Asks for contrast, not for a certain colour, since the beach's lines are not white.
            EXPECT_GT(colourDistance(line, ground), 0.45f)
                << "field " << f << " at (" << on.first << ", " << on.second << ")";
        }
        // The ground between the markings carries no line: two bare points look alike.
        EXPECT_LT(colourDistance(pitchAt(img, 4, cy + 2), pitchAt(img, 4.4f, cy + 2.3f)), 0.2f)
            << "field " << f;
    }
    // Grass fields are green and their lines white; the beach is sand marked in blue.
    Color grass = pitchAt(SoccerArt::pitch(0)->image(), 4, cy + 2);
    EXPECT_GT(grass.g, grass.r);
    EXPECT_GT(grass.g, grass.b);
    // The same point on the halfway line as in the table above, so this reads a marking and not
    // grass.
    Color white = pitchAt(SoccerArt::pitch(0)->image(), 0, cy + 4);
    // The smallest channel is tested: if even that one is above 0.85, the colour is close to
    // white.
    EXPECT_GT(std::min({white.r, white.g, white.b}), 0.85f);
    Color ribbon = pitchAt(SoccerArt::pitch(2)->image(), 0, cy + 4);
    EXPECT_GT(ribbon.b, ribbon.r + 0.3f);
}

TEST_F(SoccerArtTest, PicturesAreTheSameEachTimeTheyAreDrawn) {
    // Uses the draw calls, which do the work each time; the shared textures would only be compared
    // with themselves.
    for (int f = 0; f < SoccerArt::FieldCount; ++f)
        EXPECT_EQ(fingerprint(SoccerArt::drawPitch(f, 336, 210)),
                  fingerprint(SoccerArt::drawPitch(f, 336, 210)));
    for (int t : {0, 7, 31}) {
        EXPECT_EQ(fingerprint(TeamArt::drawFlag(t, 64)), fingerprint(TeamArt::drawFlag(t, 64)));
        EXPECT_EQ(fingerprint(TeamArt::drawUnitTop(t, 64, false)),
                  fingerprint(TeamArt::drawUnitTop(t, 64, false)));
        EXPECT_EQ(fingerprint(TeamArt::drawUnitTop(t, 64, true)),
                  fingerprint(TeamArt::drawUnitTop(t, 64, true)));
    }
    EXPECT_EQ(fingerprint(SoccerArt::drawBall(64)), fingerprint(SoccerArt::drawBall(64)));
    // The shared flag is 192 pixels wide, so a direct drawing of that size must give the same
    // bytes.
    EXPECT_EQ(fingerprint(TeamArt::drawFlag(3, 192)), fingerprint(TeamArt::flag(3)->texture->image()));
}

TEST_F(SoccerArtTest, PicturesOfNoSizeAreEmpty) {
    // One side of zero is enough for an empty picture, and a negative size is treated like zero.
    EXPECT_TRUE(SoccerArt::drawPitch(0, 0, 100).empty());
    EXPECT_TRUE(TeamArt::drawFlag(0, -4).empty());
    EXPECT_TRUE(TeamArt::drawUnitTop(0, 0, true).empty());
    EXPECT_TRUE(SoccerArt::drawBall(0).empty());
}

TEST_F(SoccerArtTest, FieldIconsAndNames) {
    std::set<std::string> names;
    for (int f = 0; f < SoccerArt::FieldCount; ++f) {
        auto icon = SoccerArt::fieldIcon(f);
        ASSERT_TRUE(icon && icon->texture);
        EXPECT_EQ(icon->texture->width(), 320);
        EXPECT_EQ(icon->texture->height(), 200);
        EXPECT_EQ(icon->texture->image().pixel(160, 100).a, 1.0f);
        // Column 0 of the last row is a corner of the icon, while the pixel tested before it is
        // the middle.
        EXPECT_EQ(icon->texture->image().pixel(0, 199).a, 0.0f) << "rounded corners";
        names.insert(SoccerArt::fieldName(f));
    }
    // A set compares without regard to order, so this proves which names exist but not which field
    // bears which.
    EXPECT_EQ(names, (std::set<std::string>{"Classic", "Night", "Beach", "Winter"}));
}

TEST_F(SoccerArtTest, EveryTeamHasItsOwnEmblemAndColours) {
    // Small copies keep the comparison of all pairs quick: n teams make n * (n - 1) / 2 pairs, 496
    // for 32 teams.
    std::vector<Image> small;
    std::set<std::pair<uint32_t, uint32_t>> pairs;
    // Packs a colour into one ordered number, eight bits per channel, so that it can go into a
    // set. (1, 0.5, 0) becomes 255, 127, 0, or 0xFF7F00. Channels must stay within 0 to 1, or they
    // spill into their neighbour's bits.
    auto key = [](Color c) {
        return static_cast<uint32_t>(c.r * 255) << 16 | static_cast<uint32_t>(c.g * 255) << 8 |
               static_cast<uint32_t>(c.b * 255);
    };
    for (int t = 0; t < TeamArt::TeamCount; ++t) {
        auto flag = TeamArt::flag(t);
        ASSERT_TRUE(flag && flag->texture);
        const Image& img = flag->texture->image();
        EXPECT_EQ(img.width(), 192);
        EXPECT_EQ(img.height(), 192);
        // Clear near the corner and opaque in the middle: the emblem does not fill its square.
        EXPECT_EQ(img.pixel(1, 1).a, 0.0f) << "team " << t;
        EXPECT_EQ(img.pixel(96, 96).a, 1.0f) << "team " << t;
        auto c = TeamArt::teamColors(t);
        // A team's own two colours must stand apart as well, or its pattern could not be seen.
        EXPECT_GT(colourDistance(c.primary, c.secondary), 0.3f) << "team " << t;
        pairs.insert({key(c.primary), key(c.secondary)});
        small.push_back(TeamArt::drawFlag(t, 48));
    }
    // Pairs are compared whole, so two teams may share a primary colour as long as their secondary
    // colours differ.
    EXPECT_EQ(pairs.size(), static_cast<size_t>(TeamArt::TeamCount));
    // Two teams' discs, tinted by their colours, never look alike.
    for (int a = 0; a < TeamArt::TeamCount; ++a)
        for (int b = a + 1; b < TeamArt::TeamCount; ++b) {
            auto ca = TeamArt::teamColors(a), cb = TeamArt::teamColors(b);
            // The two distances are added, so teams with the same primary colour need the full
            // 0.25 from their secondary colours.
            EXPECT_GT(colourDistance(ca.primary, cb.primary) + colourDistance(ca.secondary, cb.secondary),
                      0.25f)
                << "teams " << a << " and " << b;
        }
    // Every two emblems differ plainly, not in a few pixels.
    for (size_t a = 0; a < small.size(); ++a)
        for (size_t b = a + 1; b < small.size(); ++b)
            EXPECT_GT(meanDifference(small[a], small[b]), 0.08f) << "teams " << a << " and " << b;
}

TEST_F(SoccerArtTest, DiscTopsFillTheCapAndTheKeeperStandsOut) {
    for (int t = 0; t < TeamArt::TeamCount; ++t) {
        auto unit = TeamArt::unitTop(t), keeper = TeamArt::keeperTop(t);
        ASSERT_TRUE(unit && keeper);
        EXPECT_EQ(unit, TeamArt::unitTop(t));
        EXPECT_EQ(unit->width(), 256);
        EXPECT_EQ(keeper->height(), 256);
        EXPECT_TRUE(unit->mipmaps);
        // The cap samples up to the square's edge, so no pixel may be see-through.
        EXPECT_EQ(unit->image().pixel(0, 0).a, 1.0f);
        EXPECT_EQ(keeper->image().pixel(255, 128).a, 1.0f);
        // Just inside the face's edge: the team's own colours on an outfield disc, a bib colour on the
        // keeper.
        auto c = TeamArt::teamColors(t);
        // On the middle column, 30 rows below the top of a picture 256 high, so 98 rows above its
        // centre.
        Color edge = unit->image().pixel(128, 30);
        // Either colour will do, as a team's pattern may put the one or the other at this point.
        EXPECT_LT(std::min(colourDistance(edge, c.primary), colourDistance(edge, c.secondary)), 0.45f)
            << "team " << t;
        // Scaled down first, which makes the comparison cheaper and leaves the large shapes to
        // decide.
        EXPECT_GT(meanDifference(unit->image().resized(64, 64), keeper->image().resized(64, 64)), 0.15f)
            << "team " << t;
    }
}

TEST_F(SoccerArtTest, BallPanelsCoverTheSphereLikeAClassicBall) {
    auto tex = SoccerArt::ballTexture();
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 512);
    EXPECT_EQ(tex->height(), 256);
    EXPECT_EQ(tex->wrap, fb::Texture::Wrap::Repeat);
    const Image& img = tex->image();
    double dark = 0, all = 0, seam = 0;
    for (int y = 0; y < img.height(); ++y) {
        // The rows are bands of latitude on the sphere, and a band near a pole covers less of it.
        // The sine of the row's angle weighs that in: about 0.006 for the first of 256 rows,
        // nearly 1 for the middle ones.
        double w = std::sin(3.14159265 * (y + 0.5) / img.height());
        for (int x = 0; x < img.width(); ++x) {
            Color p = img.pixel(x, y);
            all += w;
            // A sum under 0.9 means less than 0.3 per channel on average, which counts as a dark
            // panel.
            if (p.r + p.g + p.b < 0.9f) dark += w;
        }
        // The first and last columns touch on the sphere, so a visible jump between them would be
        // a seam on the ball.
        seam += colourDistance(img.pixel(0, y), img.pixel(img.width() - 1, y));
    }
    // Twelve pentagons take about a quarter of a truncated icosahedron's surface.
    EXPECT_GT(dark / all, 0.18);
    EXPECT_LT(dark / all, 0.36);
    EXPECT_LT(seam / img.height(), 0.15) << "the panels meet across u = 0";
    auto top = SoccerArt::ballTop();
    ASSERT_TRUE(top && top->texture);
    EXPECT_EQ(top->texture->width(), 128);
    EXPECT_EQ(top->texture->image().pixel(60, 59).a, 1.0f);
    EXPECT_EQ(top->texture->image().pixel(0, 0).a, 0.0f);
}

TEST_F(SoccerArtTest, NetRepeatsAndIsSeeThrough) {
    auto net = SoccerArt::goalNet();
    ASSERT_TRUE(net);
    EXPECT_EQ(net->wrap, fb::Texture::Wrap::Repeat);
    const Image& img = net->image();
    ASSERT_EQ(img.width(), 256);
    int clear = 0, cord = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            float a = img.pixel(x, y).a;
            // A comparison adds 0 or 1. Alphas from 0.05 to 0.8, such as a cord's soft edge, count
            // for neither side.
            clear += a < 0.05f;
            cord += a > 0.8f;
            // The meshes repeat every 32 pixels, so the texture's edges meet.
            ASSERT_EQ(a, img.pixel((x + 32) % 256, y).a) << x << "," << y;
        }
    // More than half of the 65536 pixels must be clear, and more than a twentieth, 3276, must be
    // solid cord.
    EXPECT_GT(clear, 256 * 256 / 2);
    EXPECT_GT(cord, 256 * 256 / 20);
}

TEST_F(SoccerArtTest, UnknownFieldsAndTeamsShowTheFirstAndSaySo) {
    // One below the range, the first number past it, and one far beyond.
    for (int bad : {-1, SoccerArt::FieldCount, 1000}) {
        // Cleared in each round, so the message found below was logged for this number and not an
        // earlier one.
        fb::Log::clear();
        // Pointer equality shows that the fallback hands out field 0's own texture and not a
        // second copy of it.
        EXPECT_EQ(SoccerArt::pitch(bad), SoccerArt::pitch(0));
        EXPECT_EQ(SoccerArt::fieldIcon(bad), SoccerArt::fieldIcon(0));
        EXPECT_STREQ(SoccerArt::fieldName(bad), "Classic");
        EXPECT_EQ(SoccerArt::backdrop(bad), SoccerArt::backdrop(0));
        EXPECT_EQ(SoccerArt::drawPitch(bad, 32, 20).width(), 32);
        EXPECT_TRUE(fb::Log::contains("SoccerArt: field " + std::to_string(bad) +
                                      " does not exist; field 0 is shown"));
    }
    for (int bad : {-1, TeamArt::TeamCount, 99}) {
        fb::Log::clear();
        EXPECT_EQ(TeamArt::flag(bad), TeamArt::flag(0));
        EXPECT_EQ(TeamArt::unitTop(bad), TeamArt::unitTop(0));
        EXPECT_EQ(TeamArt::keeperTop(bad), TeamArt::keeperTop(0));
        EXPECT_EQ(TeamArt::teamColors(bad).primary, TeamArt::teamColors(0).primary);
        // drawFlag returns a new image each time, so bytes are compared here instead of pointers.
        EXPECT_EQ(fingerprint(TeamArt::drawFlag(bad, 32)), fingerprint(TeamArt::drawFlag(0, 32)));
        EXPECT_TRUE(
            fb::Log::contains("TeamArt: team " + std::to_string(bad) + " does not exist; team 0 is shown"));
    }
}

} // namespace
} // namespace soccer
