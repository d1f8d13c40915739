/*
 * Opens small 2D scenes, runs them for a set number of frames and checks what the physics world
 * reported. Scene functions place discs, walls and triggers and attach ContactLog components; the
 * tests then fetch the logs, run frames and compare the recorded enters and exits with what the
 * layout implies. Hooks are delivered after a step, so a log gains nothing until frames have run.
 * Point queries differ: they answer for the current transforms and collider switches without a
 * step. Several tests switch off, move or destroy something midway and check how the open contacts
 * end.
 */
#include "Board2D.h"

#include "engine/core/Camera.h"
#include "engine/physics2d/Physics2D.h"

#include <gtest/gtest.h>

using namespace fb;
using namespace fbtest;

namespace {

/// A disc heading for the east wall at 3 units per second, logging its contacts.
void slidingDisc(Engine& e) {
    // The board has to exist first, because the lookup of WallE at the end of this function is
    // dereferenced without a check.
    makeBoard(e);
    auto& d = makeDisc(e, "Mover", {2, 0});
    d.addComponent<ContactLog>();
    // With drag the disc would be slower than 3 on reaching the wall, and the exact speed
    // comparison in the test would fail.
    d.getComponent<Rigidbody2D>()->setLinearDrag(0);
    d.getComponent<Rigidbody2D>()->setVelocity({3, 0});
    e.find("WallE")->addComponent<ContactLog>();
}

} // namespace

TEST(Physics2DContacts, WallContactIsDeliveredAfterTheStepWithSpeedTagAndNormal) {
    auto e = openScene(slidingDisc);
    auto& log = *e->find("Mover")->getComponent<ContactLog>();
    auto& wallLog = *e->find("WallE")->getComponent<ContactLog>();
    e->runFrames(60);

    // An assertion that stops the test, since front() on an empty vector is undefined behaviour.
    // The count of 1 also shows that resting or sliding along the wall did not produce repeated
    // enters.
    ASSERT_EQ(log.count("enter", "WallE"), 1);
    const auto& hit = log.entries.front();
    EXPECT_EQ(hit.tag, "Wall");
    EXPECT_FALSE(hit.worldLocked) << "hooks run after Box2D's step, never inside it";
    // The speed at the moment of contact, before the bounce.
    EXPECT_FLOAT_EQ(hit.speed, 3.0f);
    // The normal points from the wall towards the disc.
    EXPECT_NEAR(hit.normal.x, -1, 1e-4);
    EXPECT_NEAR(hit.normal.y, 0, 1e-4);

    // Both parties hear of the same contact, each from its own side: the disc logs its own speed
    // of 3 and a normal of -1 in x, the wall logs speed 0 and a normal of +1.
    ASSERT_EQ(wallLog.count("enter", "Mover"), 1);
    EXPECT_EQ(wallLog.entries.front().tag, "WhiteDisc");
    EXPECT_EQ(wallLog.entries.front().speed, 0) << "the wall does not move";
    EXPECT_NEAR(wallLog.entries.front().normal.x, 1, 1e-4);

    // It bounced off and the contact ended.
    EXPECT_LT(body(*e, "Mover").velocity().x, 0);
    // The exit is delivered once the disc has left the wall, so this count relies on 60 frames
    // being long enough for the approach, the bounce and the separation.
    EXPECT_EQ(log.count("exit", "WallE"), 1);
}

TEST(Physics2DContacts, TriggerEnterAndExitReachBothSides) {
    auto e = openScene([](Engine& e) {
        // At 4 units per second and 60 frames to the second, 90 frames carry the disc 6 units,
        // from x = -2 to x = 4. That is right through the area of radius 0.5 at the origin and
        // well out on the other side.
        auto& d = makeDisc(e, "Mover", {-2, 0});
        d.addComponent<ContactLog>();
        d.getComponent<Rigidbody2D>()->setLinearDrag(0);
        d.getComponent<Rigidbody2D>()->setVelocity({4, 0});
        makeTrigger(e, "Area", {0, 0}, 0.5f).addComponent<ContactLog>();
    });
    auto& area = *e->find("Area")->getComponent<ContactLog>();
    auto& mover = *e->find("Mover")->getComponent<ContactLog>();
    e->runFrames(90);
    // Exactly two entries are needed before the indexing below. A disc that stayed inside, or an
    // overlap reported afresh in later steps, would give another number.
    ASSERT_EQ(area.entries.size(), 2u);
    EXPECT_EQ(area.entries[0].what, "trigger-enter");
    EXPECT_EQ(area.entries[0].other, "Mover");
    EXPECT_EQ(area.entries[1].what, "trigger-exit");
    // The step stored with each entry proves that the exit came in a later step than the enter and
    // was not delivered together with it.
    EXPECT_LT(area.entries[0].step, area.entries[1].step);
    ASSERT_EQ(mover.count("trigger-enter", "Area"), 1);
    EXPECT_EQ(mover.count("trigger-exit", "Area"), 1);
    EXPECT_EQ(mover.entries[0].tag, "Pocket");
    // A trigger pushes nothing.
    EXPECT_FLOAT_EQ(body(*e, "Mover").velocity().x, 4);
}

TEST(Physics2DContacts, AHookMayDeactivateTheBodyAndLaterEntersOfItAreDropped) {
    // Two overlapping pockets: the disc reaches both in the same step; the first takes it.
    auto e = openScene([](Engine& e) {
        auto& d = makeDisc(e, "Mover", {-2, 0});
        d.getComponent<Rigidbody2D>()->setVelocity({5, 0});
        // The two pockets mirror each other about y = 0, the line the disc travels on, so it is
        // equally far from both and enters them together. Which one is served first is left open.
        makeTrigger(e, "PocketA", {0, 0.2f}, 0.5f).addComponent<ContactLog>().takeEntering = true;
        makeTrigger(e, "PocketB", {0, -0.2f}, 0.5f).addComponent<ContactLog>().takeEntering = true;
        // A bystander that must keep moving after the other body is taken out in mid-delivery.
        // Falling from y = 3 at 1 unit per second it has to be below 2.5 after one second, which
        // leaves room for drag.
        makeDisc(e, "Other", {3, 3}).getComponent<Rigidbody2D>()->setVelocity({0, -1});
    });
    auto& a = *e->find("PocketA")->getComponent<ContactLog>();
    auto& b = *e->find("PocketB")->getComponent<ContactLog>();
    e->runFrames(60);
    // Adding the counts accepts either pocket as the winner but not both: the second enter has to
    // be dropped once the first hook has deactivated the disc.
    EXPECT_EQ(a.count("trigger-enter") + b.count("trigger-enter"), 1) << "one pocket took the disc";
    auto& taker = a.count("trigger-enter") ? a : b;
    auto& other = a.count("trigger-enter") ? b : a;
    EXPECT_EQ(taker.count("trigger-exit"), 1) << "the disc taken away leaves the pocket";
    EXPECT_EQ(other.count("trigger-exit"), 0) << "never entered, never left";
    GameObject* mover = e->findPath("Mover");
    ASSERT_NE(mover, nullptr);
    EXPECT_FALSE(mover->activeSelf());
    Rigidbody2D& rb = *mover->getComponent<Rigidbody2D>();
    EXPECT_FALSE(rb.simulated());
    EXPECT_EQ(rb.speed(), 0) << "a pocketed body counts as at rest";
    // Two discs were made and one is inactive, so one body remains. The two pockets are not
    // counted as bodies.
    EXPECT_EQ(e->system<Physics2DWorld>().bodyCount(), 1u);
    // The world kept stepping for everyone else.
    EXPECT_LT(body(*e, "Other").position().y, 2.5f);

    // Back on the board, at its transform and at rest.
    mover->setActive(true);
    // Written after the reactivation, so the body must still pick up the new transform. Its old
    // velocity of up to 5 is not restored, which is why the position matches exactly even five
    // frames later.
    mover->transform().setPosition({-3, -3, 0});
    e->runFrames(5);
    EXPECT_TRUE(rb.simulated());
    EXPECT_EQ(rb.position(), (Vec2{-3, -3}));
    EXPECT_EQ(rb.speed(), 0);
}

// Nothing moves in this scene: the disc lies at the centre of the trigger throughout. The enters
// and exits come purely from switching its collider off and on.
TEST(Physics2DContacts, DisablingAColliderInsideATriggerSendsTheExit) {
    auto e = openScene([](Engine& e) {
        makeDisc(e, "Resting", {0, 0});
        makeTrigger(e, "Area", {0, 0}, 1).addComponent<ContactLog>();
    });
    auto& area = *e->find("Area")->getComponent<ContactLog>();
    e->runFrames(3);
    ASSERT_EQ(area.count("trigger-enter", "Resting"), 1);
    e->find("Resting")->getComponent<CircleCollider2D>()->setEnabled(false);
    e->runFrames(3);
    EXPECT_EQ(area.count("trigger-exit", "Resting"), 1);
    e->find("Resting")->getComponent<CircleCollider2D>()->setEnabled(true);
    e->runFrames(3);
    // The log adds up over the whole test, so 2 means the first enter plus a new one after the
    // collider came back.
    EXPECT_EQ(area.count("trigger-enter", "Resting"), 2);
}

// No frame is run in this test, so each query has to see the switches made just before it.
TEST(Physics2DContacts, PointQueryFindsOnlyEnabledColliders) {
    auto e = openScene([](Engine& e) {
        makeDisc(e, "Disc", {1, 1});
        makeTrigger(e, "Area", {-2, 0}, 0.5f);
    });
    // The point is about 0.22 from the disc's centre, inside its circle. The next one is 0.6 away
    // and falls outside.
    EXPECT_EQ(Physics2D::overlapPoint(*e, {1.2f, 1.1f}), e->find("Disc")->getComponent<CircleCollider2D>());
    EXPECT_EQ(Physics2D::overlapPoint(*e, {1.6f, 1}), nullptr);
    EXPECT_NE(Physics2D::overlapPoint(*e, {-2, 0}), nullptr) << "triggers count";
    // The last argument decides whether triggers are considered. Left out, it lets them through,
    // as the check above shows; false hides the area and leaves nothing at this point.
    EXPECT_EQ(Physics2D::overlapPoint(*e, {-2, 0}, false), nullptr);

    auto* c = e->find("Disc")->getComponent<CircleCollider2D>();
    c->setEnabled(false);
    EXPECT_EQ(Physics2D::overlapPoint(*e, {1, 1}), nullptr)
        << "a disabled collider is not found, even before a step";
    c->setEnabled(true);
    EXPECT_EQ(Physics2D::overlapPoint(*e, {1, 1}), c);
    // The collider itself is enabled again by now, so it is the inactive object alone that hides
    // it from the query.
    e->find("Disc")->setActive(false);
    EXPECT_EQ(Physics2D::overlapPoint(*e, {1, 1}), nullptr);
}

TEST(Physics2DContacts, PointQuerySeesATransformMovedThisFrame) {
    auto e = openScene([](Engine& e) { makeDisc(e, "Disc", {0, 0}); });
    // No frame follows, so the two queries must work from the new transform: the old place is
    // empty and the new one is occupied at once.
    e->find("Disc")->transform().setPosition({2, 0, 0});
    EXPECT_EQ(Physics2D::overlapPoint(*e, {0, 0}), nullptr);
    EXPECT_NE(Physics2D::overlapPoint(*e, {2, 0}), nullptr);
}

TEST(Physics2DContacts, FixedCollidersFollowAMovedParentAndWakeOnlyTheBodiesTheyReach) {
    auto e = openScene([](Engine& e) {
        auto& course = e.create("Course");
        makeWall(e, "Wall", {0, 0}, {1, 1}).setParent(&course, true);
        makeWall(e, "FarWall", {0, 6}, {1, 1}).setParent(&course, true);
        // The disc's left edge is at 0.95 - 0.45 = 0.5, just where the wall of width 1 ends, so it
        // touches the wall. The disc called Far starts at x = 2.55 and touches nothing.
        makeDisc(e, "Near", {0.95f, 0}, 0.45f);
        makeDisc(e, "Far", {3, 0}, 0.45f);
    });
    auto& world = e->system<Physics2DWorld>();
    Transform& course = e->find("Course")->transform();
    // Sleep state is read from the Box2D bodies directly. The pointers are kept across the move,
    // so these two bodies must not be rebuilt by it.
    b2Body* near = body(*e, "Near").nativeBody();
    b2Body* far = body(*e, "Far").nativeBody();
    e->runSeconds(1);
    // Waking can only be observed on a body that was asleep. Box2D lets a body sleep after half a
    // second of rest, so one second is enough.
    ASSERT_FALSE(near->IsAwake() || far->IsAwake()) << "both discs have come to rest";

    course.setPosition({0, 0.2f, 0});
    // Called directly instead of running a frame, so that a wake-up seen below comes from the
    // transform sync and not from a step.
    world.syncTransforms();
    EXPECT_TRUE(near->IsAwake()) << "the wall moved: the disc it lands on looks again";
    EXPECT_FALSE(far->IsAwake()) << "nothing moved near the other disc";
    // Moved up by 0.2, the wall covers y from -0.3 to 0.7. So 0.6 is now inside and -0.4, which
    // used to be inside, is free.
    EXPECT_NE(Physics2D::overlapPoint(*e, {0, 0.6f}), nullptr);
    EXPECT_EQ(Physics2D::overlapPoint(*e, {0, -0.4f}), nullptr);

    course.setLocalScale({2, 2, 1});
    // Doubling the parent makes the wall 2 high around y = 0.2, reaching up to 1.2. At the old
    // size it ended at 0.7, so 1.1 is hit only if the shape was rebuilt.
    EXPECT_NE(Physics2D::overlapPoint(*e, {0, 1.1f}), nullptr) << "a scaled parent rebuilds the wall";
}

TEST(Physics2DContacts, ATriggerOnAChildMovesWithTheBodyAndIsFoundWhileTheDiscColliderIsOff) {
    // The striker: its circle collider is off while it is placed; a trigger area on a child is pressed.
    auto e = openScene([](Engine& e) {
        auto& s = makeDisc(e, "Striker", {0, -3}, 0.5f, "PlayerDisc");
        auto& area = e.create("Guard", &s);
        area.setTag("PlayerDisc");
        auto& c = area.addComponent<CircleCollider2D>();
        c.setRadius(0.5f);
        c.setTrigger(true);
        area.addComponent<ContactLog>();
        makeDisc(e, "Disc", {2, -3}, 0.45f, "WhiteDisc");
    });
    auto& striker = *e->find("Striker");
    striker.getComponent<CircleCollider2D>()->setEnabled(false);
    auto* guard = e->find("Striker/Guard")->getComponent<CircleCollider2D>();
    // The guard has no body of its own and attaches to the one on its parent, which is what makes
    // it travel with the striker.
    EXPECT_EQ(guard->attachedRigidbody(), striker.getComponent<Rigidbody2D>());
    EXPECT_EQ(Physics2D::overlapPoint(*e, {0.1f, -3}), guard);

    // Slid onto a disc (as the placement slider does, by transform): the guard reports the overlap.
    for (int i = 1; i <= 10; ++i) {
        // The radii add up to 0.95 and the disc is at x = 2, so the overlap starts beyond x =
        // 1.05, at the sixth place (1.08). The later moves keep it, and must not break it into
        // several enters.
        striker.transform().setPosition({0.18f * static_cast<float>(i), -3, 0});
        e->runFrames(1);
    }
    auto& log = *e->find("Striker/Guard")->getComponent<ContactLog>();
    EXPECT_EQ(log.count("trigger-enter", "Disc"), 1);
    EXPECT_EQ(body(*e, "Disc").speed(), 0) << "a trigger pushes nothing";
    // The point is the guard's centre and also only 0.2 from the disc's centre, so both contain
    // it; the query returns the guard.
    EXPECT_EQ(Physics2D::overlapPoint(*e, {1.8f, -3}), guard);
}

TEST(Physics2DContacts, PointerPressOnAColliderReachesItsObject) {
    struct Presses : Component {
        FB_COMPONENT(Presses)
        int down = 0, up = 0;
        void onPointerDown() override { ++down; }
        void onPointerUp() override { ++up; }
    };
    // Also through a trigger area nearer the camera, which a point query taking triggers prefers: a
    // finger picks what it can touch.
    for (bool underTrigger : {false, true}) {
        auto e = openScene([underTrigger](Engine& e) {
            auto& cam = e.create("Camera");
            cam.setTag("MainCamera");
            cam.transform().setPosition({0, 0, -10});
            cam.addComponent<Camera>().orthographicSize = 5;
            makeDisc(e, "Disc", {0, 0}).addComponent<Presses>();
            if (underTrigger) makeTrigger(e, "Area", {0, 0}, 2).transform().setPosition({0, 0, -1});
        });
        if (underTrigger) {
            // Confirms that the trigger does cover the disc for an ordinary query. Without this
            // the second round could pass for the same reason as the first.
            ASSERT_EQ(&Physics2D::overlapPoint(*e, {0.1f, 0.1f})->gameObject(), e->find("Area"));
        }
        // Projecting a world point through the camera gives the screen position, so the press
        // lands on the disc whatever the screen size.
        Vec3 screen = Camera::main(*e)->worldToScreenPoint({0.1f, 0.1f, 0});
        e->input().pointerDown({screen.x, screen.y});
        // A frame between press and release lets the press be handled before the pointer goes up.
        e->runFrames(1);
        e->input().pointerUp({screen.x, screen.y});
        e->runFrames(2);
        auto* p = e->find("Disc")->getComponent<Presses>();
        EXPECT_EQ(p->down, 1) << underTrigger;
        EXPECT_EQ(p->up, 1) << underTrigger;
    }
}

TEST(Physics2DContacts, DestroyingAToucherDuringDeliveryIsSafe) {
    struct Destroyer : Component {
        FB_COMPONENT(Destroyer)
        void onCollisionEnter2D(const Collision2D& c) override {
            // The partner is destroyed while contacts are still being handed out, so delivery must
            // cope with an object that goes away under it.
            if (c.gameObject) engine().destroy(*c.gameObject);
        }
    };
    auto e = openScene([](Engine& e) {
        makeBoard(e);
        makeDisc(e, "A", {-1, 0}).getComponent<Rigidbody2D>()->setVelocity({3, 0});
        makeDisc(e, "B", {1, 0}).addComponent<Destroyer>();
        // A second listener on the same object: it must still log the enter, by name, although the
        // destroyer reacts to that same contact.
        e.find("B")->addComponent<ContactLog>();
    });
    e->runFrames(60);
    EXPECT_EQ(e->findPath("A"), nullptr);
    EXPECT_EQ(e->find("B")->getComponent<ContactLog>()->count("enter", "A"), 1);
    EXPECT_EQ(e->system<Physics2DWorld>().bodyCount(), 1u);
}

TEST(Physics2DContacts, ADeactivatedObjectHearsTheExitsThatEndItsContacts) {
    // The striker's overlap guard sits on a child of the striker: when a pocket takes the striker while
    // the guard overlaps a disc, the guard must still hear the exit that ends the overlap, or whatever it
    // set on the enter stays set. The same holds for solid contacts and for a trigger on its own object.
    struct Case {
        const char* name;
        const char* listener;    ///< object whose log must hear the exit
        const char* deactivated; ///< object switched off while touching
        const char* what;        ///< the exit it hears
        const char* other;
    };
    // In the first three rows the listener goes inactive with its object or its parent; in the
    // last it stays active and only its partner disappears.
    const Case cases[] = {
        {"guard on a child of the body", "Striker/Guard", "Striker", "trigger-exit", "Disc"},
        {"the body itself, solid contact", "Striker", "Striker", "exit", "Disc"},
        {"a trigger on its own object", "Area", "Area", "trigger-exit", "Disc"},
        {"the partner taken away", "Striker/Guard", "Disc", "trigger-exit", "Disc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = openScene([](Engine& e) {
            auto& s = makeDisc(e, "Striker", {0, 0}, 0.5f, "PlayerDisc");
            s.addComponent<ContactLog>();
            auto& guard = e.create("Guard", &s);
            auto& g = guard.addComponent<CircleCollider2D>();
            // The disc's centre is 0.94 away. The solid circles reach 0.5 + 0.45 = 0.95 and so
            // just touch, while the guard reaches 0.6 + 0.45 = 1.05 and overlaps clearly.
            g.setRadius(0.6f);
            g.setTrigger(true);
            guard.addComponent<ContactLog>();
            // Touching the striker's rim, inside the guard.
            makeDisc(e, "Disc", {0.94f, 0}, 0.45f, "WhiteDisc");
            // Its left edge is at x = 0.74, beyond the striker's rim at 0.5 and the guard's at
            // 0.6, so of these shapes the area overlaps the disc alone.
            makeTrigger(e, "Area", {0.94f, 0}, 0.2f).addComponent<ContactLog>();
        });
        e->runFrames(2);
        auto& log = *e->findPath(c.listener)->getComponent<ContactLog>();
        // Finds the enter that belongs to the expected exit. The std::string makes this compare
        // the text and not the two pointers.
        const std::string enter = std::string(c.what) == "exit" ? "enter" : "trigger-enter";
        ASSERT_EQ(log.count(enter, c.other), 1);
        // The exit must still be outstanding here, or the count of 1 after the deactivation would
        // prove nothing.
        ASSERT_EQ(log.count(c.what, c.other), 0);
        e->findPath(c.deactivated)->setActive(false);
        e->runFrames(1);
        EXPECT_EQ(log.count(c.what, c.other), 1);
        EXPECT_FALSE(log.entries.back().worldLocked) << "delivered after the step like the others";
        e->runFrames(5);
        EXPECT_EQ(log.count(c.what, c.other), 1) << "one exit for one enter";
    }
}

TEST(Physics2DContacts, AComponentDisabledOnItsOwnHearsNoExit) {
    auto e = openScene([](Engine& e) {
        makeDisc(e, "Resting", {0, 0});
        makeTrigger(e, "Area", {0, 0}, 1).addComponent<ContactLog>();
    });
    e->runFrames(2);
    auto& area = *e->find("Area")->getComponent<ContactLog>();
    ASSERT_EQ(area.count("trigger-enter", "Resting"), 1);
    // The order matters: the log is switched off by itself while its object is still active, and
    // only then does the object go. That sets it apart from the listeners in the test above, which
    // were enabled when their object was deactivated.
    area.setEnabled(false);
    e->find("Area")->setActive(false);
    e->runFrames(2);
    EXPECT_EQ(area.count("trigger-exit"), 0);
}
