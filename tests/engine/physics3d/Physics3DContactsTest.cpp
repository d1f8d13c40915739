/*
 * Runs balls, disc units and trigger boxes through a live engine and checks what the physics
 * reports to game code: contact and trigger hooks, ray and sweep queries, and pointer presses on
 * colliders. A test builds its scene, sets a velocity or feeds in pointer input, runs frames, and
 * then reads a ContactLog3D or a small counting component. Speeds, sizes and frame counts belong
 * together: they place the contact inside the run, so changing one shifts when the hooks come.
 */
#include "Pitch3D.h"

#include "engine/physics3d/Physics3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace fb;
using namespace fbtest;

// The post's near face is at x = 3 - 0.2 = 2.8, so the ball of radius 0.3 touches it at x = 2.5,
// after 0.5 s at speed 5. The other 30 frames leave time for the bounce.
TEST(Physics3DContacts, ContactEnterIsDeliveredAfterTheStepWithTagSpeedAndNormal) {
    auto e = openScene([](Engine& e) {
        makeBox(e, "Post", {3, 0, PitchZ}, {0.4f, 0.4f, 2}, "gatePost");
        // Drag 0 keeps the speed at 5 up to the hit, which the speed check below relies on.
        makeBall(e, {0, 0}, 0).addComponent<ContactLog3D>();
        e.find("Post")->addComponent<ContactLog3D>();
    });
    body3(*e, "Ball").setVelocity({5, 0, 0});
    e->runFrames(60);
    auto& log = *e->find("Ball")->getComponent<ContactLog3D>();
    ASSERT_EQ(log.count("enter", "Post"), 1);
    const auto& hit = log.entries.front();
    EXPECT_EQ(hit.tag, "gatePost");
    EXPECT_FLOAT_EQ(hit.speed, 5) << "the speed before the bounce";
    EXPECT_TRUE(hit.posed) << "delivered after the step wrote the poses";
    EXPECT_NEAR(hit.normal.x, -1, 1e-3) << "from the post towards the ball";
    EXPECT_LT(body3(*e, "Ball").velocity().x, 0) << "it bounced";
    auto& post = *e->find("Post")->getComponent<ContactLog3D>();
    ASSERT_EQ(post.count("enter", "Ball"), 1);
    EXPECT_EQ(post.entries.front().tag, "ball");
    // Speed differs by receiver: the ball's entry holds 5, the post, which has no Rigidbody, gets
    // 0 for the same contact.
    EXPECT_EQ(post.entries.front().speed, 0);
}

TEST(Physics3DContacts, TriggerEnterCarriesTheTriggersTagAndExitFollows) {
    auto e = openScene([](Engine& e) {
        makePitch(e);
        makeBall(e, {12, 0}, 0).addComponent<ContactLog3D>();
        e.find("OpponentGoal")->addComponent<ContactLog3D>();
    });
    body3(*e, "Ball").setVelocity({4, 0, 0});
    // The ball meets the trigger's face (x = 15) at x = 14.7, after 0.675 s, and would meet the
    // back wall (x = 16) at x = 15.7, after 0.925 s.
    e->runFrames(45); // 0.75 s: inside the goal, not yet at the back wall
    auto& ball = *e->find("Ball")->getComponent<ContactLog3D>();
    ASSERT_EQ(ball.count("trigger-enter", "OpponentGoal"), 1);
    EXPECT_EQ(ball.entries[0].tag, "opponentGoalTrigger");
    EXPECT_TRUE(ball.entries[0].posed);
    auto& goal = *e->find("OpponentGoal")->getComponent<ContactLog3D>();
    EXPECT_EQ(goal.count("trigger-enter", "Ball"), 1);
    EXPECT_FLOAT_EQ(body3(*e, "Ball").velocity().x, 4) << "a trigger pushes nothing";
    // The ball bounces off the back wall and leaves the goal again.
    e->runFrames(120);
    EXPECT_GE(ball.count("trigger-exit", "OpponentGoal"), 1);
}

// From x = 12 at speed 6 the ball enters the goal at x = 14.7, after 0.45 s. The frames left over
// would show a second goal or a drift if the reset did not hold.
TEST(Physics3DContacts, AGoalHookMayResetTheBallDuringDelivery) {
    struct Goal : Component {
        FB_COMPONENT(Goal)
        int goals = 0;
        void onTriggerEnter(Collider3D& trigger) override {
            if (trigger.tag() != "opponentGoalTrigger") return;
            ++goals;
            auto* rb = gameObject().getComponent<Rigidbody>();
            rb->setVelocity({});
            rb->setAngularVelocity({});
            // Moves the transform, not the Rigidbody. The exact position check at the end requires
            // that the body takes this over and that no later step writes the old pose back.
            transform().setPosition({0, 0, PitchZ});
        }
    };
    auto e = openScene([](Engine& e) {
        makePitch(e);
        makeBall(e, {12, 0}, 0).addComponent<Goal>();
    });
    body3(*e, "Ball").setVelocity({6, 0, 0});
    e->runFrames(60);
    EXPECT_EQ(e->find("Ball")->getComponent<Goal>()->goals, 1);
    EXPECT_EQ(body3(*e, "Ball").position(), (Vec3{0, 0, PitchZ}));
    EXPECT_EQ(body3(*e, "Ball").speed(), 0);
}

// Both traps start at x = -0.5, and the ball's path y = 0 lies in both (A covers y from -0.2 to
// 0.8, B from -0.8 to 0.2), so it reaches them at the same moment. The first trap told deactivates
// the ball, and the other's enter must then not arrive.
TEST(Physics3DContacts, DeactivatingInAHookDropsLaterEntersOfThatBody) {
    auto e = openScene([](Engine& e) {
        makeBall(e, {-2, 0}, 0);
        makeBox(e, "TrapA", {0, 0.3f, PitchZ}, {1, 1, 2}, "trap", true)
            .addComponent<ContactLog3D>()
            .takeEntering = true;
        makeBox(e, "TrapB", {0, -0.3f, PitchZ}, {1, 1, 2}, "trap", true)
            .addComponent<ContactLog3D>()
            .takeEntering = true;
    });
    body3(*e, "Ball").setVelocity({5, 0, 0});
    e->runFrames(60);
    auto& la = *e->find("TrapA")->getComponent<ContactLog3D>();
    auto& lb = *e->find("TrapB")->getComponent<ContactLog3D>();
    // A sum, because the test leaves open which trap is told first; taker and other sort that out.
    EXPECT_EQ(la.count("trigger-enter") + lb.count("trigger-enter"), 1) << "one trap took the ball";
    auto& taker = la.count("trigger-enter") ? la : lb;
    auto& other = la.count("trigger-enter") ? lb : la;
    EXPECT_EQ(taker.count("trigger-exit"), 1) << "the ball taken away leaves the trap";
    EXPECT_EQ(other.count("trigger-exit"), 0) << "never entered, never left";
    EXPECT_FALSE(e->findPath("Ball")->activeSelf());
}

// The ball starts inside the area, so the enter comes from the overlap alone, without crossing a
// border.
TEST(Physics3DContacts, ADisabledColliderInsideATriggerLeavesIt) {
    auto e = openScene([](Engine& e) {
        makeBall(e, {0, 0});
        makeBox(e, "Area", {0, 0, PitchZ}, {2, 2, 2}, "area", true).addComponent<ContactLog3D>();
    });
    e->runFrames(3);
    auto& area = *e->find("Area")->getComponent<ContactLog3D>();
    ASSERT_EQ(area.count("trigger-enter", "Ball"), 1);
    // Only the collider goes; the object and its Rigidbody stay active, and the area must still
    // hear an exit.
    e->find("Ball")->getComponent<SphereCollider>()->setEnabled(false);
    e->runFrames(3);
    EXPECT_EQ(area.count("trigger-exit", "Ball"), 1);
}

TEST(Physics3DContacts, CameraRayHitsTheFirstColliderWithNoLengthLimit) {
    auto e = openScene(makeMatch);
    Camera& cam = *Camera::main(*e);
    Vec3 screen = cam.worldToScreenPoint({-3, 2, PitchZ});
    auto hit = Physics3D::screenRaycast(*e, {screen.x, screen.y});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "P3");
    EXPECT_EQ(hit->rigidbody.get(), &body3(*e, "P3"));
    // The camera looks along +z, so the face towards it has the smaller z: -0.5 - 0.2 = -0.7, with
    // a normal of -1 in z.
    EXPECT_NEAR(hit->point.z, PitchZ - 0.2f, 0.02f) << "the unit's top face";
    EXPECT_NEAR(hit->normal.z, -1, 1e-3);

    // Far away, well past any fixed ray length.
    e->find("MainCamera")->transform().setPosition({0, 0, -5000});
    screen = cam.worldToScreenPoint({-3, 2, PitchZ});
    hit = Physics3D::screenRaycast(*e, {screen.x, screen.y});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "P3");
    EXPECT_NEAR(hit->distance, 5000 + PitchZ - 0.2f, 0.5f);

    // Nothing under the point: no hit.
    e->find("MainCamera")->transform().setPosition({0, 0, -30});
    // Units end at y = 4.5 and the top wall starts at y = 10, and the pitch has no floor collider,
    // so a ray at y = 7 meets nothing.
    screen = cam.worldToScreenPoint({0, 7, PitchZ});
    EXPECT_FALSE(Physics3D::screenRaycast(*e, {screen.x, screen.y}));
}

TEST(Physics3DContacts, RaysSkipDisabledCollidersAndTriggersWhenAsked) {
    auto e = openScene(makeMatch);
    auto hit = Physics3D::raycast(*e, {15.5f, 0, -10}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "OpponentGoal") << "triggers count by default";
    // x = 15.5 is inside the goal trigger but 0.5 short of the side wall, so without triggers
    // nothing is left to hit.
    auto solid = Physics3D::raycast(*e, {15.5f, 0, -10}, {0, 0, 1}, Physics3D::NoLimit, false);
    EXPECT_FALSE(solid);
    e->find("P3")->getComponent<CylinderCollider>()->setEnabled(false);
    EXPECT_FALSE(Physics3D::raycast(*e, {-3, 2, -10}, {0, 0, 1}));
    auto line = Physics3D::linecast(*e, {-12, 0, PitchZ}, {-14, 0, PitchZ});
    ASSERT_TRUE(line);
    EXPECT_EQ(line->gameObject->name(), "P0");
    // P0 is centred at x = -13 with radius 0.5: its rim at -12.5 is 0.5 from the start. The next
    // line ends at -12.4, just short of it.
    EXPECT_NEAR(line->distance, 0.5f, 1e-3);
    EXPECT_FALSE(Physics3D::linecast(*e, {-12, 0, PitchZ}, {-12.4f, 0, PitchZ}));
}

TEST(Physics3DContacts, SweepFindsHowFarABodyCanMove) {
    auto e = openScene(makeMatch);
    auto& p3 = body3(*e, "P3");
    // P3 at (-3, 2), radius 0.5; the top wall's face is at y = 10.
    auto hit = p3.sweepTest({0, 1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Top");
    EXPECT_NEAR(hit->distance, 10 - 2 - 0.5f, 0.05f);
    // Towards the ball at the origin: blocked by the ball first, not by its own collider.
    auto toBall = p3.sweepTest({3, -2, 0});
    ASSERT_TRUE(toBall);
    EXPECT_EQ(toBall->gameObject->name(), "Ball");
    EXPECT_FALSE(p3.sweepTest({0, 1, 0}, 3)) << "nothing within 3";
}

TEST(Physics3DContacts, PointerDownDragAndUpReachTheUnitUnderTheFinger) {
    struct Drags : Component {
        FB_COMPONENT(Drags)
        int down = 0, drag = 0, up = 0;
        void onPointerDown() override { ++down; }
        void onPointerDrag() override { ++drag; }
        void onPointerUp() override { ++up; }
    };
    auto e = openScene(makeMatch);
    e->find("P3")->addComponent<Drags>();
    e->find("P4")->addComponent<Drags>();
    Camera& cam = *Camera::main(*e);
    Vec3 on = cam.worldToScreenPoint({-3, 2, PitchZ});
    e->input().pointerDown({on.x, on.y});
    e->runFrames(1);
    for (int i = 0; i < 5; ++i) {
        // One move per frame gives one drag each. The first (i = 0) stays at the press point and
        // counts too, hence five.
        e->input().pointerMove({on.x + 10.0f * static_cast<float>(i), on.y - 40.0f * static_cast<float>(i)});
        e->runFrames(1);
    }
    e->input().pointerUp({on.x, on.y - 200});
    e->runFrames(2);
    auto* d = e->find("P3")->getComponent<Drags>();
    EXPECT_EQ(d->down, 1);
    EXPECT_EQ(d->drag, 5);
    EXPECT_EQ(d->up, 1);
    EXPECT_EQ(e->find("P4")->getComponent<Drags>()->down, 0) << "dragging over another unit changes nothing";
}

TEST(Physics3DContacts, APointerPicksTheUnitInsideATriggerVolume) {
    // A goal mouth's trigger stands up out of the pitch towards the camera: a unit knocked into it is
    // still the finger's.
    struct Presses : Component {
        FB_COMPONENT(Presses)
        int down = 0;
        void onPointerDown() override { ++down; }
    };
    auto e = openScene([](Engine& e) {
        makeMatch(e);
        // Spans z from -2 to 1, so its near face lies in front of the unit's top at z = -0.7.
        makeBox(e, "Mouth", {-3, 2, PitchZ}, {4, 4, 3}, "playerGoalTrigger", true);
    });
    e->find("P3")->addComponent<Presses>();
    Vec3 on = Camera::main(*e)->worldToScreenPoint({-3.3f, 2.2f, PitchZ});
    // Proves the setup: a plain screen ray meets the volume first, yet the press below must reach
    // P3. The point is 0.36 from P3's centre, within its radius of 0.5.
    ASSERT_EQ(Physics3D::screenRaycast(*e, {on.x, on.y})->gameObject->name(), "Mouth");
    e->input().pointerDown({on.x, on.y});
    e->runFrames(1);
    e->input().pointerUp({on.x, on.y});
    e->runFrames(1);
    EXPECT_EQ(e->find("P3")->getComponent<Presses>()->down, 1);
}

TEST(Physics3DContacts, CollidersOnChildrenMoveWithTheBodyAndReportThemselves) {
    auto e = openScene([](Engine& e) {
        auto& root = e.create("Body");
        root.transform().setPosition({0, 0, 0});
        // The root carries the body but no collider of its own; its shapes are the two child
        // spheres. Hits name the child, while the rigidbody they report is the root's.
        root.addComponent<Rigidbody>().setDrag(0);
        auto& front = e.create("Front", &root);
        front.transform().setLocalPosition({1, 0, 0});
        front.addComponent<SphereCollider>().setRadius(0.25f);
        front.setTag("front");
        auto& back = e.create("Back", &root);
        back.transform().setLocalPosition({-1, 0, 0});
        back.addComponent<SphereCollider>().setRadius(0.25f);
        back.setTag("back");
        auto& wall = makeBox(e, "Wall", {4, 0, 0}, {1, 4, 4}, "wall");
        wall.addComponent<ContactLog3D>();
        root.addComponent<ContactLog3D>();
    });
    auto hit = Physics3D::raycast(*e, {-1, 0, -5}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Back");
    EXPECT_EQ(hit->rigidbody.get(), &body3(*e, "Body"));
    body3(*e, "Body").setVelocity({4, 0, 0});
    e->runFrames(60);
    auto& wall = *e->find("Wall")->getComponent<ContactLog3D>();
    ASSERT_GE(wall.entries.size(), 1u);
    EXPECT_EQ(wall.entries[0].other, "Front");
    EXPECT_EQ(wall.entries[0].tag, "front");
    // The body's own object hears about its children's contacts.
    auto& body = *e->find("Body")->getComponent<ContactLog3D>();
    EXPECT_EQ(body.count("enter", "Wall"), 1);
    // Front touches the wall's face (x = 3.5) when the root is at 3.5 - 0.25 - 1 = 2.25. A larger
    // x would mean the child's sphere did not stop the body.
    EXPECT_LT(body3(*e, "Body").position().x, 2.3f);
}

TEST(Physics3DContacts, APileUpPastThePooledPairsStillCollides) {
    // Every ball overlaps every other: more touching pairs than Bullet keeps pooled.
    constexpr int Balls = 24;
    // 24 * 23 / 2 = 276 pairs. If a pool grows to that size the build stops, since the test would
    // no longer go past it.
    static_assert(Balls * (Balls - 1) / 2 > Physics3DWorld::ManifoldPool);
    static_assert(Balls * (Balls - 1) / 2 > Physics3DWorld::AlgorithmPool);
    auto e = openScene([](Engine& e) {
        for (int i = 0; i < Balls; ++i) {
            float a = 6.2831853f * static_cast<float>(i) / Balls;
            // On a ring of radius 0.05 no centres are more than 0.1 apart, against 0.6 for
            // touching, yet none coincide. makeBall names each one "Ball", so they are renamed for
            // the lookup below.
            makeBall(e, {0.05f * std::cos(a), 0.05f * std::sin(a)}, 0).setName("Ball" + std::to_string(i));
        }
    });
    e->runFrames(120);
    for (int i = 0; i < Balls; ++i)
        for (int j = i + 1; j < Balls; ++j) {
            Vec3 d = body3(*e, "Ball" + std::to_string(i)).position() -
                     body3(*e, "Ball" + std::to_string(j)).position();
            // Balls that just touch are 0.6 apart; the bound allows 0.05 of remaining overlap. z
            // is frozen, so x and y are enough.
            EXPECT_GT(std::hypot(d.x, d.y), 0.55f) << "balls " << i << " and " << j << " pushed apart";
        }
}
