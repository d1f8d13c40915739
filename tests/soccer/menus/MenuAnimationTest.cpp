#include "engine/core/Engine.h"
#include "soccer/menus/HeartBeatAnimationEffect.h"
#include "soccer/menus/Rotator.h"
#include "soccer/menus/ScaleAnimator.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

namespace soccertest {
namespace {

using fb::Vec3;

/// The x and y scale of an object every frame for `seconds`.
struct ScaleTrace {
    std::vector<float> x, y;
    float maxX() const { return *std::max_element(x.begin(), x.end()); }
    float minX() const { return *std::min_element(x.begin(), x.end()); }
    /// Frames (counted from 1) at which a beat leaves the start scale `start`.
    std::vector<size_t> beatStarts(float start) const {
        std::vector<size_t> out;
        for (size_t i = 0; i < x.size(); ++i)
            if (x[i] != start && (i == 0 || x[i - 1] == start)) out.push_back(i + 1);
        return out;
    }
    /// The first frame (from 1) at which x reaches `v`.
    size_t firstAt(float v) const {
        for (size_t i = 0; i < x.size(); ++i)
            if (std::abs(x[i] - v) < 1e-5f) return i + 1;
        return 0;
    }
};

template <class Pulse>
ScaleTrace trace(Vec3 startScale, double seconds, float intensity = 0, float animSpeed = 0) {
    auto e = fbtest::makeEngine();
    e->addScene("Pulse", [&](fb::Engine& en) {
        fb::GameObject& o = en.create("Button");
        o.transform().setLocalScale(startScale);
        auto& p = o.addComponent<Pulse>();
        if constexpr (std::is_same_v<Pulse, soccer::HeartBeatAnimationEffect>) {
            if (intensity > 0) p.intensity = intensity;
            if (animSpeed > 0) p.animSpeed = animSpeed;
        }
    });
    e->openScene(0);
    ScaleTrace t;
    fb::Transform& tr = e->findPath("Button")->transform();
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
        e->runFrames(1);
        t.x.push_back(tr.localScale().x);
        t.y.push_back(tr.localScale().y);
        EXPECT_EQ(tr.localScale().z, startScale.z);
    }
    return t;
}

TEST(MenuPulse, EachPulseGrowsToItsIntensityAndBackOnItsOwnBeat) {
    struct Case {
        const char* what;
        ScaleTrace t;
        float peak;
        size_t peakFrame; ///< the first frame at the peak
        size_t period;    ///< frames from one beat's start to the next
    } cases[] = {
        // 0.1 s lead-in (6 frames), 1 / 5.5 s of growth (11), the check frame, 30 frames of shrink, a last
        // step, 0.2 s of pause (12) and the frame that starts the next beat: 60 frames a beat.
        {"heartbeat", trace<soccer::HeartBeatAnimationEffect>({1, 1, 1}, 4), 1.2f, 17, 60},
        // Twice as fast: 6 frames of growth and 15 of shrink, the waits unchanged.
        {"heartbeat, intensity 1.5, twice as fast",
         trace<soccer::HeartBeatAnimationEffect>({1, 1, 1}, 4, 1.5f, 2), 1.5f, 12, 41},
        // 0.01 s lead-in, 2 / 3 s each way, 0.01 s rest.
        {"scale animator", trace<soccer::ScaleAnimator>({1, 1, 1}, 5), 1.2f, 42, 85},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.t.maxX(), c.peak) << c.what;
        EXPECT_FLOAT_EQ(c.t.minX(), 1) << c.what;
        EXPECT_NEAR(static_cast<double>(c.t.firstAt(c.peak)), c.peakFrame, 2) << c.what;
        auto starts = c.t.beatStarts(1);
        ASSERT_GE(starts.size(), 3u) << c.what;
        for (size_t i = 1; i < starts.size(); ++i)
            EXPECT_NEAR(static_cast<double>(starts[i] - starts[i - 1]), c.period, 2)
                << c.what << " beat " << i;
        EXPECT_EQ(c.t.x, c.t.y) << c.what << ": x and y keep step";
    }
}

TEST(MenuPulse, ThePulseScalesFromTheObjectsOwnScale) {
    ScaleTrace t = trace<soccer::ScaleAnimator>({2, 0.5f, 3}, 2);
    EXPECT_FLOAT_EQ(t.maxX(), 2.4f);
    EXPECT_FLOAT_EQ(*std::max_element(t.y.begin(), t.y.end()), 0.6f);
    EXPECT_FLOAT_EQ(t.minX(), 2);
    EXPECT_FLOAT_EQ(*std::min_element(t.y.begin(), t.y.end()), 0.5f);
}

void expectNear(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

TEST(MenuRotator, TheAngleFollowsGameTimeSpeedAndDirection) {
    struct Case {
        int dir, speed;
    } cases[] = {{1, 40}, {-1, 40}, {1, 90}};
    for (const Case& c : cases) {
        auto e = fbtest::makeEngine();
        e->addScene("Spin", [&](fb::Engine& en) {
            auto& r = en.create("Glow").addComponent<soccer::Rotator>();
            r.dir = c.dir;
            r.speed = c.speed;
        });
        e->openScene(0);
        fb::Transform& t = e->findPath("Glow")->transform();
        for (double seconds : {0.5, 2.0, 3.25}) {
            e->runSeconds(seconds);
            fb::Quat expected =
                fb::Quat::euler(0, 180, static_cast<float>(e->time().time() * c.speed * c.dir));
            std::string what = std::to_string(c.dir) + " " + std::to_string(c.speed) + " at " +
                               std::to_string(e->time().time());
            expectNear(t.right(), expected * Vec3{1, 0, 0}, what);
            expectNear(t.up(), expected * Vec3{0, 1, 0}, what);
        }
        // Paused game time stops it.
        e->time().setTimeScale(0);
        Vec3 before = t.right();
        e->runSeconds(1);
        expectNear(t.right(), before, "paused");
    }
}

} // namespace
} // namespace soccertest
