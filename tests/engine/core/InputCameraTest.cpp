/*
 * Feeds pointer, key and text events to a standalone Input and reads them back frame by frame,
 * then converts points between screen and world through a Camera. Events are queued and show up at
 * beginFrame(), so the tests queue first and step afterwards. The camera is tried as orthographic
 * and then switched to perspective.
 */
#include "engine/core/Camera.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

using fb::Engine;

TEST(Input, PressAndReleaseQueuedTogetherLandOnSeparateFrames) {
    fb::Input in;
    in.pointerDown({10, 20});
    in.pointerUp({10, 20});
    in.beginFrame();
    EXPECT_TRUE(in.mouseButtonDown(0));
    EXPECT_TRUE(in.mouseButton(0));
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, fb::TouchPhase::Began);
    // The release was held back for this frame. Applied together with the press, it would hide a
    // quick tap from code that polls mouseButton().
    in.beginFrame();
    EXPECT_TRUE(in.mouseButtonUp(0));
    EXPECT_FALSE(in.mouseButton(0));
    EXPECT_EQ(in.touch(0).phase, fb::TouchPhase::Ended);
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.mouseButtonUp(0));
}

TEST(Input, KeysAndText) {
    fb::Input in;
    in.keyEvent(fb::Key::P, true);
    in.typeText("An");
    in.typeText("n");
    in.beginFrame();
    EXPECT_TRUE(in.keyDown(fb::Key::P));
    EXPECT_EQ(in.textThisFrame(), "Ann");
    in.keyEvent(fb::Key::P, false);
    in.beginFrame();
    EXPECT_TRUE(in.keyUp(fb::Key::P));
    EXPECT_EQ(in.textThisFrame(), "");
}

TEST(Camera, ScreenAndWorldAgreeForBothProjections) {
    fb::Camera* cam = nullptr;
    auto e = fbtest::openScene([&](Engine& en) {
        auto& o = en.create("Main Camera");
        o.setTag("MainCamera");
        o.transform().setPosition({0, 0, -10});
        cam = &o.addComponent<fb::Camera>();
        cam->orthographicSize = 4.444f;
    });
    e->device().setScreenSize(1080, 1920);
    EXPECT_EQ(fb::Camera::main(*e), cam);
    // The middle of the top edge, 10 units in front of a camera at z = -10, so z comes back as 0
    // and y as the orthographic size, which is half the view height.
    fb::Vec3 top = cam->screenToWorldPoint({540, 1920, 10});
    EXPECT_NEAR(top.x, 0, 1e-4);
    EXPECT_NEAR(top.y, 4.444, 1e-4);
    EXPECT_NEAR(top.z, 0, 1e-4);
    fb::Vec3 s = cam->worldToScreenPoint({1.25f, -2, 0});
    fb::Vec3 back = cam->screenToWorldPoint({s.x, s.y, 10});
    EXPECT_NEAR(back.x, 1.25, 1e-4);
    EXPECT_NEAR(back.y, -2, 1e-4);

    cam->orthographic = false;
    cam->transform().setPosition({0, 10, -10});
    cam->transform().lookAt({0, 0, 0});
    fb::Vec3 p = cam->worldToScreenPoint({1, 0, 2});
    fb::Ray ray = cam->screenPointToRay({p.x, p.y});
    // The ray through the point's screen position passes through the point.
    float t = (fb::Vec3{1, 0, 2} - ray.origin).length();
    // Using the distance as t relies on the ray's direction having unit length.
    fb::Vec3 hit = ray.at(t);
    EXPECT_NEAR(hit.x, 1, 1e-3);
    EXPECT_NEAR(hit.y, 0, 1e-3);
    EXPECT_NEAR(hit.z, 2, 1e-3);
}
