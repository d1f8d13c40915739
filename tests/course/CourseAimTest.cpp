/*
 * Checks how a finger's drag becomes shot power, by pressing, moving and releasing the pointer on
 * a real course scene. World positions are turned into screen points through the main camera, so
 * the expected numbers stay in world units while the input goes in as pixels. A frame must run
 * between pointer steps for the shot to see them one by one.
 */
#include "course/CourseFixture.h"
#include "engine/core/Camera.h"
#include "engine/device/DeviceServices.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"

#include <gtest/gtest.h>

namespace coursetest {
namespace {

struct Aim {
    // Must stay the first member: the lookups below run in declaration order and need the opened
    // scene.
    std::unique_ptr<fb::Engine> e = openGame("Acorn Park", {"Ann"}, false);
    course::CourseShot* shot = e->findObjectOfType<course::CourseShot>();
    fb::Camera* cam = fb::Camera::main(*e);
    fb::Vec3 ball = manager(*e).players[0].ball->transform().position();

    Aim() {
        e->device().setScreenSize(540, 960);
        e->runFrames(1);
    }
    fb::Vec2 screen(fb::Vec3 w) const {
        fb::Vec3 s = cam->worldToScreenPoint(w);
        return {s.x, s.y};
    }
    float speed() const {
        return manager(*e).players[0].ball->gameObject().getComponent<fb::Rigidbody2D>()->speed();
    }
    // Length between the arrow's first two points, in world units.
    float shaft() const {
        return fb::Vec2::distance(shot->arrow->getPosition(1).xy(), shot->arrow->getPosition(0).xy());
    }
};

TEST(CourseAim, FullPowerTakesAThirdOfThePhonesWidthAndTheArrowGrowsAllTheWay) {
    Aim a;
    float full = a.shot->FullPowerDrag();
    float pixels = a.screen(a.ball + fb::Vec3{full, 0, 0}).x - a.screen(a.ball).x;
    EXPECT_NEAR(pixels, 540.0f / 3, 2) << "a third of a 540-pixel-wide screen";
    const float longest = course::CourseShot::FullArrow - course::CourseShot::ArrowStart;
    // Drag as a share of the full drag, then the expected share of full power. The two are equal
    // up to 1, and a drag of 1.6 is held at 1.
    const std::pair<float, float> table[] = {{0.25f, 0.25f}, {0.5f, 0.5f}, {0.9f, 0.9f}, {1, 1}, {1.6f, 1}};
    for (auto [drag, power] : table) {
        a.e->input().pointerDown(a.screen(a.ball));
        a.e->runFrames(1);
        a.e->input().pointerMove(a.screen(a.ball - fb::Vec3{0, drag * full, 0}));
        a.e->runFrames(1);
        EXPECT_NEAR(a.shot->hitPower, a.shot->maxPower * power, 0.01f) << drag;
        EXPECT_NEAR(a.shaft(), longest * power, 0.005f) << drag << ": the arrow follows the power";
        // Bringing the pointer back onto the ball before release cancels the shot, so the ball
        // stays put and the next row can use the same scene.
        a.e->input().pointerMove(a.screen(a.ball));
        a.e->runFrames(1);
        a.e->input().pointerUp(a.screen(a.ball));
        a.e->runFrames(1);
        ASSERT_FALSE(a.shot->shotRunning) << "let go back on the ball: cancelled";
    }
}

TEST(CourseAim, AFlickLetGoOnTheFrameAfterThePressShoots) {
    Aim a;
    float full = a.shot->FullPowerDrag();
    a.e->input().pointerDown(a.screen(a.ball));
    a.e->runFrames(1);
    a.e->input().pointerMove(a.screen(a.ball - fb::Vec3{0, full / 2, 0}));
    // Move and release come with no frame between them, so the shot must take its power from a
    // drag it never saw while the pointer was held.
    a.e->input().pointerUp(a.screen(a.ball - fb::Vec3{0, full / 2, 0}));
    a.e->runFrames(2);
    EXPECT_TRUE(a.shot->shotRunning);
    EXPECT_GT(a.speed(), 0);
    EXPECT_EQ(manager(*a.e).players[0].strokes, 1);
}

} // namespace
} // namespace coursetest
