// The drag path that steady aim keeps, the turn it applies and the fine-turn control's steps.
#include "kit/SteadyAim.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "kit/FineTurn.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// Seconds per frame at 60 frames a second; the delay of 60 ms is 3.6 of these, so it rounds up to
// four frames.
constexpr double Frame = 1.0 / 60;

/// A drag recorded once a frame from t = 10 s, the pointer at x = frame number.
kit::SteadyAim dragOf(int frames, double frame = Frame) {
    // As x equals the frame number, the x of a returned point tells directly which frame was
    // chosen.
    kit::SteadyAim a;
    for (int i = 0; i < frames; ++i)
        a.record(10 + i * frame, {static_cast<float>(i), 0, 0});
    return a;
}

TEST(SteadyAim, TheShotTakesTheNewestPointAtLeast60MillisecondsOld) {
    struct Row {
        const char* what;
        int frames;
        double frame;
        float expected; ///< frame number of the point taken at the last frame's time
    } rows[] = {
        {"60 frames a second: four frames back", 30, Frame, 25},
        {"40 frames a second: three frames back", 30, 0.025, 26},
        {"30 frames a second: two frames back", 30, 1.0 / 30, 27},
        {"a drag younger than the delay stays at its start", 3, Frame, 0},
        {"more frames than the ring holds", 200, Frame, 195},
        {"a ring that reaches back less than the delay gives its oldest", 200, 0.0005, 200 - 64},
    };
    for (const auto& r : rows) {
        kit::SteadyAim a = dragOf(r.frames, r.frame);
        const double now = 10 + (r.frames - 1) * r.frame;
        // The fallback's x of -1 matches no recorded point, so a wrong use of it would show.
        EXPECT_EQ(a.at(now, {-1, 0, 0}).x, r.expected) << r.what;
    }
}

// The direction's point: the newest at least the delay old that lies off the drag's first point; a
// drag younger than that, or still where it began then, takes the first point off it.
TEST(SteadyAim, TheDirectionComesFromTheNewestPointOffTheStartAtLeastTheDelayOld) {
    // In the flick row the newest frame is 8 and four back is frame 4, still at x 0 where the drag
    // began. That gives no direction, so the first point off the start, x 4, is taken although it
    // is only one frame old.
    struct Row {
        const char* what;
        std::vector<float> xs; ///< the pointer's x, a frame apart from t = 10 s
        float expected;
    } rows[] = {
        {"a long drag: four frames back", {0, 1, 2, 3, 4, 5, 6, 7}, 3},
        {"a drag of two frames: its first point off the start", {0, 1, 2}, 1},
        {"a single frame: its one point off the start", {0, 5}, 5},
        {"held at the start, then flicked: the first point off it", {0, 0, 0, 0, 0, 0, 0, 4, 8}, 4},
        {"never off the start: the live point", {0, 0, 0}, -1},
    };
    for (const auto& r : rows) {
        kit::SteadyAim a;
        for (size_t i = 0; i < r.xs.size(); ++i)
            a.record(10 + static_cast<double>(i) * Frame, {r.xs[i], 0, 0});
        // The time of the last recorded point, as if the finger were released on that frame.
        const double now = 10 + static_cast<double>(r.xs.size() - 1) * Frame;
        EXPECT_EQ(a.aimFrom(now, {-1, 0, 0}).x, r.expected) << r.what;
    }
}

TEST(SteadyAim, AnEmptyOrClearedPathGivesTheFallback) {
    kit::SteadyAim a = dragOf(10);
    a.clear();
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.at(20, {7, 8, 9}), (fb::Vec3{7, 8, 9}));
    // Time 3 is earlier than the cleared drag's times from 10 s on, so nothing of the old path may
    // linger. The lone point has age zero and is still returned, being the oldest there is.
    a.record(3, {1, 2, 3});
    EXPECT_EQ(a.at(3, {}), (fb::Vec3{1, 2, 3})) << "a new drag after a clear starts over";
}

TEST(SteadyAim, ATurnIsAboutZAndNoTurnKeepsEveryBit) {
    const fb::Vec2 v{0.123456f, -0.987654f};
    const fb::Vec2 same = kit::turned(v, 0);
    // Compared exactly and not within a tolerance: a turn of zero must hand the vector back
    // unchanged, so play without an offset gives the same numbers as before.
    EXPECT_EQ(same.x, v.x);
    EXPECT_EQ(same.y, v.y);
    const fb::Vec2 quarter = kit::turned(fb::Vec2{1, 0}, 90);
    EXPECT_NEAR(quarter.x, 0, 1e-7);
    EXPECT_NEAR(quarter.y, 1, 1e-7) << "counter-clockwise";
    // A quarter turn clockwise takes (0, 2) to (2, 0), while z passes through untouched.
    const fb::Vec3 w = kit::turned(fb::Vec3{0, 2, -0.5f}, -90);
    EXPECT_NEAR(w.x, 2, 1e-6);
    EXPECT_NEAR(w.y, 0, 1e-6);
    EXPECT_EQ(w.z, -0.5f);
}

TEST(SteadyAim, TheSettingIsOffUnlessStored) {
    auto e = fbtest::makeEngine();
    EXPECT_FALSE(kit::steadyAimOn(e->profile()));
    kit::setSteadyAim(e->profile(), true);
    EXPECT_TRUE(kit::steadyAimOn(e->profile()));
    kit::setSteadyAim(e->profile(), false);
    EXPECT_FALSE(kit::steadyAimOn(e->profile()));
}

TEST(FineTurn, StepsStayWithinFiveDegreesAndShowAsTheyTurn) {
    auto e = fbtest::openScene([](fb::Engine& eng) {
        auto& canvas = fb::ui::widgets::canvas(eng, "Canvas").gameObject();
        kit::addFineTurn(canvas,
                         {.minus = {-200, 60}, .plus = {200, 60}, .value = {0, 60}, .caption = "AIM"});
    });
    // Building the control also sets this shared instance, which the free functions below act on
    // without being given the control.
    kit::FineTurn* f = kit::FineTurn::instance.get();
    ASSERT_NE(f, nullptr);
    const fb::ui::Text& value = *f->valueText;
    EXPECT_EQ(value.text, "AIM 0.00\u00B0");
    struct Row {
        int by, steps;
        const char* shown;
    } rows[] = {{1, 1, "AIM +0.25\u00B0"},
                {2, 3, "AIM +0.75\u00B0"},
                {-5, -2, "AIM -0.50\u00B0"},
                {-40, -20, "AIM -5.00\u00B0"},
                {50, 20, "AIM +5.00\u00B0"},
                {std::numeric_limits<int>::min(), -20, "AIM -5.00\u00B0"},
                {std::numeric_limits<int>::max(), 20, "AIM +5.00\u00B0"}};
    // The rows share one control and build on each other, so their order matters: 1, then 1 + 2 =
    // 3, then 3 - 5 = -2, then -42 held at -20. A step is 0.25 degrees, so 20 steps are the limit
    // of 5. The largest and smallest int must land on the limits too.
    for (const auto& r : rows) {
        f->Turn(r.by);
        EXPECT_EQ(f->steps, r.steps) << r.by;
        EXPECT_EQ(value.text, r.shown) << r.by;
    }
    // The last row left the control at 20 steps, and 20 x 0.25 = 5.
    EXPECT_FLOAT_EQ(kit::fineTurnDegrees(), 5);
    // The sign is opposite to that of kit::turned, where a positive angle goes counter-clockwise.
    const fb::Vec2 up = kit::fineTurned(fb::Vec2{0, 1});
    EXPECT_GT(up.x, 0) << "a positive offset leans an upward aim to the right: clockwise on the screen";
    // The reset has to refresh the shown text as well as the step count.
    kit::resetFineTurn();
    EXPECT_EQ(f->steps, 0);
    EXPECT_EQ(value.text, "AIM 0.00\u00B0");
    e->findPath("Canvas/FineTurn/Plus")->getComponent<fb::ui::Button>()->click();
    EXPECT_EQ(f->steps, 1) << "the + button";
    // Two clicks take 1 through 0 to -1, which shows that the button does not stop at zero.
    e->findPath("Canvas/FineTurn/Minus")->getComponent<fb::ui::Button>()->click();
    e->findPath("Canvas/FineTurn/Minus")->getComponent<fb::ui::Button>()->click();
    EXPECT_EQ(f->steps, -1) << "the - button";
}

} // namespace
