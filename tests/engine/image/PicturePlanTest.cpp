/*
 * Holds PicturePlan to one rule: painting recorded calls in bands must give the same bytes as
 * making those calls on an Image at once. The same drawing code feeds both, and plans are painted
 * with budgets from nothing up to their total work. PictureJob is then run on top, where make() is
 * called until it returns true and take() hands over the picture. A second job of the same name
 * and version must come from the cache without writing a plan.
 */
#include "engine/image/PicturePlan.h"
#include "engine/image/PictureCache.h"
#include "engine/image/PictureJob.h"
#include "engine/log/Log.h"
#include "support/CacheFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using fb::Color;
using fb::Image;
using fb::PicturePlan;
using fb::Vec2;

/// Something to draw on a w x h picture with every kind of call, shapes crossing the edges included. The
/// same calls go to an Image (`T` = Image) or into a plan.
template <class T> void drawSample(T& img, int w, int h) {
    // Image and PicturePlan share no base here; T only needs the same drawing methods. A new kind
    // of call added here is tested on both.
    float W = static_cast<float>(w), H = static_cast<float>(h);
    img.linearGradient({0, 0}, {0, H}, Color(0.1f, 0.2f, 0.5f, 1), Color(0.2f, 0.6f, 0.5f, 1));
    img.radialGradient({W * 0.3f, H * 0.4f}, W * 0.5f, Color(1, 1, 1, 0.3f), Color(0, 0, 0, 0));
    img.woodGrain(W * 0.1f, H * 0.1f, W * 0.7f, H * 0.5f, Color(0.9f, 0.7f, 0.5f, 1),
                  Color(0.6f, 0.4f, 0.2f, 1), W * 0.05f, 7);
    // Starts at x = -3.5, and the circle below is centred at y = -2, so clipping meets fractional
    // and negative coordinates.
    img.fillRect(-3.5f, H * 0.2f, W * 0.4f, H * 0.33f, Color(1, 0, 0, 0.5f));
    img.fillCircle({W * 0.5f, -2}, H * 0.2f, Color(0, 1, 0, 0.8f));
    img.ring({W * 0.5f, H * 0.5f}, H * 0.3f, 3.3f, Color(1, 1, 0, 0.9f));
    img.shadedDisc({W * 0.7f, H * 0.75f}, H * 0.15f, Color(0.9f, 0.9f, 0.8f, 1));
    img.fillSector({W * 0.25f, H * 0.8f}, H * 0.12f, 30, 250, Color(0.3f, 0.3f, 1, 1));
    img.fillRoundedRect(W * 0.6f, H * 0.05f, W * 0.3f, H * 0.2f, 6, Color(1, 0.5f, 0, 0.6f));
    img.strokeRoundedRect(W * 0.05f, H * 0.6f, W * 0.5f, H * 0.35f, 9, 2.5f, Color(1, 1, 1, 1));
    img.gradientRoundedRect(W * 0.2f, H * 0.45f, W * 0.6f, H * 0.1f, 5, Color(1, 1, 1, 0.8f),
                            Color(1, 1, 1, 0));
    img.line({2, 3}, {W - 4, H - 2}, 2.7f, Color(0, 0, 0, 0.7f));
    img.dashedLine({W, 0}, {0, H}, 1.5f, 6, 4, Color(1, 1, 1, 0.9f));
    // The last corner lies below the picture: at a height of 120 it is at 132.
    img.fillPolygon({{W * 0.1f, H * 0.9f}, {W * 0.3f, H * 0.55f}, {W * 0.45f, H * 1.1f}},
                    Color(1, 0, 1, 0.7f));
    img.addNoise(0.04f, 3);
    img.vignette(0.4f);
}

// Gives the expected bytes. Keep its calls and their order in step with sampleAsPlan(), or the
// comparisons fail for no fault of the plan.
Image sampleOnImage(int w, int h) {
    Image img(w, h, Color(0.5f, 0.5f, 0.5f, 1));
    drawSample(img, w, h);
    Image stamp(9, 7, Color(1, 0, 0, 0.5f));
    // The stamp is 9 wide and starts 5 from the right edge, so 4 columns are cut off. The inner
    // picture below loses its top 3 rows.
    img.blit(stamp, w - 5, h / 2, Color(1, 1, 1, 0.8f));
    Image inner(w / 2, h / 3, Color(0, 0, 0.3f, 1));
    drawSample(inner, w / 2, h / 3);
    img.blit(inner, w / 4, -3);
    return img;
}

PicturePlan sampleAsPlan(int w, int h) {
    PicturePlan plan(w, h, Color(0.5f, 0.5f, 0.5f, 1));
    drawSample(plan, w, h);
    plan.blit(Image(9, 7, Color(1, 0, 0, 0.5f)), w - 5, h / 2, Color(1, 1, 1, 0.8f));
    PicturePlan inner(w / 2, h / 3, Color(0, 0, 0.3f, 1));
    drawSample(inner, w / 2, h / 3);
    // Here a whole plan, not yet painted, is blitted, so a band of the outer plan can end in the
    // middle of the inner one.
    plan.blit(std::move(inner), w / 4, -3);
    return plan;
}

// The size test also keeps std::equal within b's buffer.
bool sameBytes(const Image& a, const Image& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.data(), a.data() + a.byteSize(), b.data());
}

} // namespace

TEST(PicturePlan, DrawnInBandsOfAnyBudgetItGivesTheBytesOfTheCallsDrawnAtOnce) {
    const Image direct = sampleOnImage(160, 120);
    ASSERT_TRUE(sameBytes(sampleAsPlan(160, 120).take(), direct))
        << "a plan drawn at once is the calls drawn";
    // Taken from a plan of its own, so the budgets can be fractions of the real work.
    const int64_t total = sampleAsPlan(160, 120).totalWork();
    // A budget of 0 paints one row a call; the others cut bands of every height, inside and across the
    // blitted plan.
    for (int64_t budget : {int64_t{0}, int64_t{1}, int64_t{700}, total / 37, total / 5, total / 2, total}) {
        PicturePlan plan = sampleAsPlan(160, 120);
        int calls = 0;
        // paint() returns false while rows remain. The limit ends the test if a small budget never
        // makes progress.
        while (!plan.paint(budget))
            ASSERT_LT(++calls, 10000) << "budget " << budget;
        EXPECT_TRUE(sameBytes(plan.take(), direct)) << "budget " << budget;
        // Small budgets must really split the work; painting everything in one call would
        // otherwise pass unnoticed.
        if (budget > 0 && budget < total / 4) {
            EXPECT_GT(calls, 3) << "budget " << budget;
        }
    }
}

TEST(PicturePlan, ACallsWorkIsItsBoxInTheRowsSoABudgetCutsBandsOfAboutThatWork) {
    PicturePlan plan(100, 50);
    plan.fillRect(10, 10, 20, 5, Color(1, 0, 0, 1));
    // Each row costs its width; the rectangle's rows (widened by a margin) cost its width besides.
    const int64_t total = plan.totalWork();
    // The bounds are 5000 + 100 = 5100 and 5000 + 450 = 5450, which leaves the margin up to 5
    // pixels a side.
    EXPECT_GT(total, 100 * 50 + 20 * 5);
    EXPECT_LT(total, 100 * 50 + 30 * 15);
    int calls = 0;
    while (!plan.paint(1000))
        ++calls;
    // The total lies between 5100 and 5450, so total / 1000 is 5 and 4 to 7 calls pass. The call
    // that finishes isn't counted.
    EXPECT_GE(calls, static_cast<int>(total / 1000) - 1);
    EXPECT_LE(calls, static_cast<int>(total / 1000) + 2);
}

struct JobCache : fbtest::CacheFolderTest {
    // Counts how often the job asked for its plan, which tells a drawn picture from a cached one.
    int plans = 0;
    fb::PictureJob job() {
        return fb::PictureJob("Test-job", 2, [this] {
            ++plans;
            return sampleAsPlan(120, 90);
        });
    }
};

TEST_F(JobCache, ADrawnJobIsKeptInTheCacheAndReadBackWholeOnTheFirstCallNextTime) {
    const Image direct = sampleOnImage(120, 90);
    fb::PictureJob first = job();
    EXPECT_FALSE(first.make(2000)) << "the first call writes the plan down and paints nothing";
    // Starts at 1 for the make() above.
    int calls = 1;
    while (!first.make(2000))
        ++calls;
    EXPECT_GT(calls, 5);
    EXPECT_TRUE(sameBytes(first.take(), direct));
    EXPECT_EQ(plans, 1);

    fb::PictureJob again = job();
    EXPECT_TRUE(again.make(0)) << "a cached picture is ready on the first call";
    EXPECT_EQ(fb::PictureCache::lastOutcome(), fb::PictureCache::Outcome::Read);
    EXPECT_TRUE(sameBytes(again.take(), direct));
    EXPECT_EQ(plans, 1) << "no plan is written for a cached picture";
    // The callback gives an empty picture, so the bytes match only if get() reads the file the job
    // wrote.
    EXPECT_TRUE(sameBytes(fb::PictureCache::get("Test-job", 2, [] { return Image(); }), direct));
}
