/*
 * Follows the soccer pictures through fb::PictureCache: drawn on the first request, read back on
 * later ones, and drawn anew when the stored file is damaged. Those tests share a fixture that
 * points XDG_CACHE_HOME at a temporary folder, so each begins with no entries. lastOutcome() tells
 * of the latest request, so it has to be read before another picture is asked for. Two further
 * tests work without the fixture: one pins the bytes of direct drawings, the other compares
 * AimArt::roundFace with a plain per-pixel cut.
 */
#include "engine/image/PictureCache.h"
#include "engine/log/Log.h"
#include "soccer/art/AimArt.h"
#include "soccer/art/SoccerArt.h"
#include "soccer/art/TeamArt.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace soccer {
namespace {

using fb::Image;
using fb::PictureCache;

// The sizes are compared first, and && stops there if they differ, so std::equal never runs past
// the end of the second picture.
bool same(const Image& a, const Image& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.data(), a.data() + a.byteSize(), b.data());
}

/// Points the PictureCache at a fresh folder for the test's life.
class SoccerPictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        fb::Log::setConsoleLevel(fb::Log::Level::Off);
        const char* old = std::getenv("XDG_CACHE_HOME");
        // Remembered apart from the value, because a variable that is set but empty is not the
        // same as one that is unset.
        hadOld_ = old != nullptr;
        // Copied into a string before setenv runs, since the pointer from getenv may no longer be
        // valid after it.
        old_ = old ? old : "";
        setenv("XDG_CACHE_HOME", dir_.path().c_str(), 1);
    }
    // Runs after a failed assertion too, so later tests in the process get back the environment
    // they expect.
    void TearDown() override {
        if (hadOld_)
            setenv("XDG_CACHE_HOME", old_.c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
    }

    // A member, so the folder exists before SetUp uses its path and goes away after TearDown has
    // restored the variable. GoogleTest builds a new fixture for each test, hence a new folder.
    fbtest::TempFolder dir_{"soccer-pictures"};
    std::string old_;
    bool hadOld_ = false;
};

// The same picture by two routes: `cached` goes through the cache, `fresh` draws it directly.
struct Case {
    const char* what;
    std::function<Image()> cached, fresh;
};

// The lambdas capture by value because p and f are gone once this function returns.
Case field(SoccerArt::Picture p, const char* what, int f) {
    return {what, [=] { return SoccerArt::picture(p, f); }, [=] { return SoccerArt::drawPicture(p, f); }};
}
Case team(TeamArt::Picture p, const char* what, int t) {
    return {what, [=] { return TeamArt::picture(p, t); }, [=] { return TeamArt::drawPicture(p, t); }};
}

TEST_F(SoccerPictureCacheTest, EachPictureIsKeptApartAndReadsBackAsDrawn) {
    using SP = SoccerArt::Picture;
    using TP = TeamArt::Picture;
    // Some rows differ in number alone (flags 0 and 31), others in kind alone (unit top 5 and
    // keeper top 5), so a name that leaves out either part would clash.
    const Case cases[] = {
        field(SP::Pitch, "pitch 0", 0),          field(SP::Pitch, "pitch 2", 2),
        field(SP::FieldIcon, "field icon 1", 1), field(SP::FieldIcon, "field icon 3", 3),
        field(SP::GoalNet, "goal net", 0),       field(SP::Ball, "ball", 0),
        field(SP::BallTop, "ball top", 0),       team(TP::Flag, "flag 0", 0),
        team(TP::Flag, "flag 31", 31),           team(TP::UnitTop, "unit top 5", 5),
        team(TP::KeeperTop, "keeper top 5", 5),  team(TP::UnitTop, "unit top 17", 17),
    };
    std::vector<Image> drawn;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Image fresh = c.fresh();
        ASSERT_FALSE(fresh.empty());
        drawn.push_back(c.cached());
        // The folder began empty, so a result of Read here would mean that an earlier row had
        // already used this picture's name.
        EXPECT_EQ(PictureCache::lastOutcome(), PictureCache::Outcome::Drawn);
        EXPECT_TRUE(same(drawn.back(), fresh));
    }
    // Read back only once all are written: a name shared by two pictures would show here.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const Image again = cases[i].cached();
        EXPECT_EQ(PictureCache::lastOutcome(), PictureCache::Outcome::Read);
        // Compared with the copies from the first round, so the file must give back exactly what
        // was handed out when it was written.
        EXPECT_TRUE(same(again, drawn[i]));
    }
}

TEST_F(SoccerPictureCacheTest, TheTexturesShowTheCachedPictures) {
    // The process keeps one texture per picture; whichever way it was made, it holds these bytes.
    EXPECT_TRUE(same(SoccerArt::pitch(1)->image(), SoccerArt::picture(SoccerArt::Picture::Pitch, 1)));
    EXPECT_TRUE(same(SoccerArt::fieldIcon(2)->texture->image(),
                     SoccerArt::picture(SoccerArt::Picture::FieldIcon, 2)));
    // From here on the other side is drawn directly, at the textures' own sizes: 128 for the ball
    // top, 192 for a flag, 256 for a disc top.
    EXPECT_TRUE(same(SoccerArt::ballTop()->texture->image(), SoccerArt::drawBall(128)));
    EXPECT_TRUE(same(TeamArt::flag(7)->texture->image(), TeamArt::drawFlag(7, 192)));
    EXPECT_TRUE(same(TeamArt::unitTop(7)->image(), TeamArt::drawUnitTop(7, 256, false)));
    EXPECT_TRUE(same(TeamArt::keeperTop(7)->image(), TeamArt::drawUnitTop(7, 256, true)));
}

TEST_F(SoccerPictureCacheTest, ADamagedOrOutOfRangeEntryIsDrawnAnew) {
    const Image flag = TeamArt::drawFlag(3, 192);
    // Called for its effect: it puts the entry in the cache that the next step overwrites.
    TeamArt::picture(TeamArt::Picture::Flag, 3);
    // The stream is a temporary, closed at the end of the statement, so the bad bytes are in the
    // file before the next request reads it.
    std::ofstream(PictureCache::fileFor("SoccerFlag3"), std::ios::binary | std::ios::trunc)
        << "not a picture";
    EXPECT_TRUE(same(TeamArt::picture(TeamArt::Picture::Flag, 3), flag));
    EXPECT_EQ(PictureCache::lastOutcome(), PictureCache::Outcome::Damaged);
    // A number out of range is the first field or team, under its name.
    SoccerArt::picture(SoccerArt::Picture::FieldIcon, 0);
    EXPECT_TRUE(same(SoccerArt::picture(SoccerArt::Picture::FieldIcon, 9),
                     SoccerArt::drawPicture(SoccerArt::Picture::FieldIcon, 0)));
    // Read, not Drawn: number 9 found the entry that field 0 had just written, so no separate one
    // was made for it.
    EXPECT_EQ(PictureCache::lastOutcome(), PictureCache::Outcome::Read);
    TeamArt::picture(TeamArt::Picture::UnitTop, 0);
    EXPECT_TRUE(same(TeamArt::picture(TeamArt::Picture::UnitTop, -4), TeamArt::drawUnitTop(0, 256, false)));
    EXPECT_EQ(PictureCache::lastOutcome(), PictureCache::Outcome::Read);
}

// The numbers in the table of prints below hold for exactly this start value and multiplier;
// changing either would change all of them.
uint64_t fingerprint(const Image& img) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < img.byteSize(); ++i)
        h = (h ^ img.data()[i]) * 1099511628211ull;
    return h;
}

TEST(SoccerPictures, StayByteForByteWhatTheyWere) {
    // The pictures are drawn in bands of rows on several threads and kept in the cache under art::Version;
    // these prints pin their bytes, so that neither the banding nor a cached copy can change them unseen.
    struct Print {
        const char* what;
        std::function<Image()> draw;
        uint64_t print;
    };
    using SP = SoccerArt::Picture;
    using TP = TeamArt::Picture;
    // The last two rows use odd sizes, 37 and 129, which rows cannot be shared out evenly in
    // halves.
    const Print prints[] = {
        {"pitch 0", [] { return SoccerArt::drawPicture(SP::Pitch, 0); }, 7460626062451277621ull},
        {"pitch 3", [] { return SoccerArt::drawPicture(SP::Pitch, 3); }, 7065956500427878786ull},
        {"field icon 2", [] { return SoccerArt::drawPicture(SP::FieldIcon, 2); }, 8456702869528309389ull},
        {"ball", [] { return SoccerArt::drawPicture(SP::Ball); }, 8166024643130193506ull},
        {"flag 0", [] { return TeamArt::drawPicture(TP::Flag, 0); }, 7495110248275463167ull},
        {"flag 21", [] { return TeamArt::drawPicture(TP::Flag, 21); }, 13034152003376959444ull},
        {"unit top 4", [] { return TeamArt::drawPicture(TP::UnitTop, 4); }, 14382585040257753221ull},
        {"keeper top 30", [] { return TeamArt::drawPicture(TP::KeeperTop, 30); }, 1157940796106827415ull},
        {"flag 9 at 37", [] { return TeamArt::drawFlag(9, 37); }, 642893876366611860ull},
        {"unit top 13 at 129", [] { return TeamArt::drawUnitTop(13, 129, false); }, 2264821134072070154ull},
    };
    for (const Print& p : prints) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(fingerprint(p.draw()), p.print)
            << "this picture's bytes changed: if that is meant, bump art::Version (ArtMath.h) so that cached "
               "copies are redrawn, and put the new print here";
    }
}

TEST(SoccerRoundFace, EdgeOnlyPassGivesTheBytesOfTheFullPass) {
    // The round face works out only the pixels near its edge; every pixel must come out as the plain
    // per-pixel cut gives it, on even and odd sizes and on faces narrower than they are high.
    Image odd(37, 52);
    // An alpha of 0.8 shows that the cut scales the alpha already there instead of replacing it.
    odd.fill(fb::Color(0.3f, 0.6f, 0.9f, 0.8f));
    const Image squares[] = {TeamArt::drawUnitTop(9, 256, false), TeamArt::drawUnitTop(2, 64, true), odd};
    for (const Image& square : squares) {
        SCOPED_TRACE(square.width());
        // A copy, as the untouched square is still needed as the input for roundFace.
        Image want = square;
        // The radius is half the shorter side: the 37 by 52 picture has its centre at (18.5, 26)
        // and a radius of 18.5.
        const float cx = want.width() / 2.0f, cy = want.height() / 2.0f, r = std::min(cx, cy);
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x) {
                float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
                fb::Color c = want.pixel(x, y);
                // Full alpha from one pixel inside the edge, none outside it, and a ramp between.
                // In the 37 by 52 picture, pixel (0, 25) lies about 18.007 from the centre, which
                // leaves 0.493, so its alpha goes from 0.8 to about 0.39.
                c.a *= std::clamp(r - d, 0.0f, 1.0f);
                want.setPixel(x, y, c);
            }
        auto face = AimArt::roundFace(fb::Texture::create(square, "Square"));
        ASSERT_TRUE(face);
        EXPECT_TRUE(same(face->image(), want));
    }
}

} // namespace
} // namespace soccer
