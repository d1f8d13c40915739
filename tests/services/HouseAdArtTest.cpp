/*
 * Checks that a house ad drawn in slices by a picture job has exactly the bytes of the same ad
 * drawn in one call. Each case runs the job to its end, empties the picture cache, draws again in
 * one go and compares the two images.
 */
#include "services/HouseAdArt.h"

#include "engine/image/PictureCache.h"
#include "engine/log/Log.h"
#include "support/CacheFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using fb::ads::AdFormat;
using fb::ads::HouseAd;
using services::HouseAdArt;

/// Points the picture cache at a fresh folder for one test.
struct ArtCache : fbtest::CacheFolderTest {};

// The seed also decides the test flag: 11 turns it on and 12 turns it off, so successive cases
// alternate.
HouseAd adOf(HouseAd::Game game, AdFormat format, uint32_t seed) {
    HouseAd ad;
    ad.game = game;
    ad.format = format;
    ad.headline = "Disc Duel";
    ad.tagline = "Flick, bank and sink the queen before your friends do";
    ad.callToAction = "Play now";
    ad.test = seed % 2 == 1;
    ad.artSeed = seed;
    return ad;
}

bool sameBytes(const fb::Image& a, const fb::Image& b) {
    // Sizes are compared first, so that std::equal does not read past the end of a smaller second
    // image.
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.data(), a.data() + a.byteSize(), b.data());
}

} // namespace

TEST_F(ArtCache, APictureDrawnInBandsOverFramesIsByteForByteTheOneDrawnAtOnce) {
    struct Case {
        HouseAd::Game game;
        AdFormat format;
        bool page;
        int w, h;
    };
    const Case cases[] = {
        {HouseAd::Game::Carrom, AdFormat::Interstitial, false, 720, 1280},
        {HouseAd::Game::DiscSoccer, AdFormat::Interstitial, false, 1280, 720},
        {HouseAd::Game::CourseGame, AdFormat::Banner, true, 540, 960},
        {HouseAd::Game::DiscSoccer, AdFormat::Banner, false, 960, 150},
        {HouseAd::Game::CourseGame, AdFormat::Banner, false, 600, 500},
        {HouseAd::Game::Carrom, AdFormat::Banner, false, 320, 50},
    };
    uint32_t seed = 11;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        HouseAd ad = adOf(c.game, c.format, seed++);
        fb::PictureJob job = HouseAdArt::making(ad, c.w, c.h, c.page);
        // Starts at 1 because the call that finishes the job does not enter the loop body. The
        // limit of 5000 stops a job that never finishes.
        int frames = 1;
        while (!job.make(8000))
            ASSERT_LT(++frames, 5000);
        fb::Image banded = job.take();
        EXPECT_GT(frames, 3) << "drawn over several calls";

        // The one-shot drawing, with the cache emptied so that it draws rather than reads.
        std::filesystem::remove_all(fb::PictureCache::folder());
        fb::Image once = c.page ? HouseAdArt::fullScreen(ad, c.w, c.h) : HouseAdArt::picture(ad, c.w, c.h);
        // Proves that the second image was really drawn; one read back from the cache would make
        // the comparison meaningless.
        EXPECT_EQ(fb::PictureCache::lastOutcome(), fb::PictureCache::Outcome::Drawn);
        EXPECT_TRUE(sameBytes(banded, once));
    }
}
