/*
 * Checks how 3D rigid bodies move, collide, sleep and refuse bad values, by running small scenes
 * and comparing the results with hand-computed numbers. Many expectations rest on the clock: a
 * physics step is 0.02 seconds and 60 frames make one second, so 50 steps, and a frame may hold no
 * step at all. Setters and impulses are checked right after the call, while motion needs frames in
 * between. Two kinds of test compare whole runs bit for bit, one to show that a run repeats
 * exactly, the other to show that a bad value on one body leaves another untouched.
 */
#include "Pitch3D.h"

#include "engine/log/Log.h"
#include "engine/physics3d/CapsuleCollider.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Physics3D.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

using namespace fb;
using namespace fbtest;

namespace {

// Searches the stored log lines for a fragment, so a caller gives only the words it cares about
// and need not know the full message.
bool logged(const std::string& part) {
    for (auto& l : Log::lines())
        if (l.find(part) != std::string::npos) return true;
    return false;
}

// Stricter than ==: comparing the bytes tells 0 from -0 and lets no rounding difference through,
// which is what the repeatability checks need.
bool sameBits(const Vec3& a, const Vec3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

/// A lone body in empty space: nothing but drag acts on it.
void loneBody(Engine& e) {
    auto& o = e.create("Free");
    auto& rb = o.addComponent<Rigidbody>();
    // Several tests depend on these two values: they set the damping factors computed below and
    // are what the body must keep when a bad drag is refused.
    rb.setDrag(2);
    rb.setAngularDrag(0.5f);
    o.addComponent<SphereCollider>();
}

} // namespace

TEST(Physics3DBody, DragMultipliesVelocityByOneOverOnePlusDragTimesStepEachStep) {
    auto e = openScene(loneBody);
    auto& rb = body3(*e, "Free");
    rb.setVelocity({4, -2, 0});
    rb.setAngularVelocity({0, 0, 3});
    const int steps = 25;
    // Frames and steps do not line up one to one, so the loop counts steps. The assertion after it
    // catches a last frame that went past 25.
    while (e->time().fixedStepCount() < static_cast<uint64_t>(steps))
        e->runFrames(1);
    ASSERT_EQ(e->time().fixedStepCount(), static_cast<uint64_t>(steps));
    // For drag 2 the factor is 1 / 1.04, about 0.9615 a step, so 4 falls to about 1.50 after 25
    // steps. For angular drag 0.5 it is 1 / 1.01, and 3 falls to about 2.34.
    double k = 1.0 / (1.0 + 2 * 0.02), ka = 1.0 / (1.0 + 0.5 * 0.02);
    EXPECT_NEAR(rb.velocity().x, 4 * std::pow(k, steps), 1e-5);
    EXPECT_NEAR(rb.velocity().y, -2 * std::pow(k, steps), 1e-5);
    EXPECT_NEAR(rb.angularVelocity().z, 3 * std::pow(ka, steps), 1e-5);
    // Position: the sum of the damped steps.
    double x = 0;
    // Counting from 1 means the velocity is damped before it moves the body: the first step covers
    // 4 × 0.9615 × 0.02 = 0.077 units and not 0.08.
    for (int i = 1; i <= steps; ++i)
        x += 4 * std::pow(k, i) * 0.02;
    EXPECT_NEAR(rb.position().x, x, 1e-4);
}

TEST(Physics3DBody, NoDragKeepsVelocityAndAnImpulseIsAnInstantChangeOfMomentum) {
    auto e = openScene(loneBody);
    auto& rb = body3(*e, "Free");
    rb.setDrag(0);
    rb.setMass(2);
    rb.addForce({10, 0, 0}, ForceMode::Impulse);
    // An impulse of 10 on mass 2 gives 5 units per second, visible at once without a step. After
    // one second the body has moved 5 units.
    EXPECT_FLOAT_EQ(rb.velocity().x, 5);
    e->runFrames(60);
    EXPECT_FLOAT_EQ(rb.velocity().x, 5);
    EXPECT_NEAR(rb.position().x, 5.0f, 1e-4);
    // This mode leaves mass out: 3 is added as it stands, where an impulse of 3 on mass 2 would
    // add 1.5.
    rb.addForce({0, 3, 0}, ForceMode::VelocityChange);
    EXPECT_FLOAT_EQ(rb.velocity().y, 3);
}

TEST(Physics3DBody, AContinuousForceActsOverOneStepOnly) {
    auto e = openScene(loneBody);
    auto& rb = body3(*e, "Free");
    rb.setDrag(0);
    rb.setMass(0.5f);
    e->runFrames(1); // align with the step grid: the next frame holds one step
    uint64_t before = e->time().fixedStepCount();
    // Without a mode the force is continuous: it is stored and only acts during the next step,
    // unlike the impulse above, which changes the velocity at once.
    rb.addForce({1, 0, 0});
    // A frame may contain no step, so frames are run until the counter moves. The assertion then
    // makes sure that it was a single step, as the expected value covers only one.
    while (e->time().fixedStepCount() == before)
        e->runFrames(1);
    ASSERT_EQ(e->time().fixedStepCount(), before + 1);
    EXPECT_NEAR(rb.velocity().x, 1 / 0.5f * 0.02f, 1e-6) << "F / m × Δt";
    e->runFrames(10);
    // A force that stayed on would have added another 0.04 in each of the further steps.
    EXPECT_NEAR(rb.velocity().x, 0.04f, 1e-6) << "the force is gone after its step";
}

TEST(Physics3DBody, ConstraintsKeepUnitsAndBallOnThePitchPlane) {
    auto e = openScene(makeMatch);
    // Gravity pulling off the plane and across it must not lift anything off z = -0.5 or tilt it.
    e->system<Physics3DWorld>().setGravity({0, 0, 9.81f});
    // The z parts of these impulses and the x and y parts of the torque push directly against the
    // constraints, on top of the gravity set above.
    body3(*e, "P3").addForce({20, 3, 4}, ForceMode::Impulse);
    body3(*e, "P4").addForce({18, 12, -5}, ForceMode::Impulse);
    body3(*e, "Ball").addTorque({3, 2, 1}, ForceMode::Impulse);
    e->runFrames(180);
    // Makes sure that collisions took place, since contacts could also push a body off the plane
    // or tilt it.
    EXPECT_GT(body3(*e, "Ball").position().x, 0.5f) << "the shot reached the ball";
    for (std::string n : {"Ball", "P0", "P1", "P2", "P3", "P4", "O0", "O1", "O2", "O3", "O4"}) {
        auto& rb = body3(*e, n);
        // Exact equality on purpose: a constraint that merely corrected the drift would leave tiny
        // errors that a tolerance would hide.
        EXPECT_EQ(rb.position().z, PitchZ) << n;
        EXPECT_EQ(e->find(n)->transform().position().z, PitchZ) << n;
        EXPECT_EQ(rb.velocity().z, 0) << n;
        if (n != "Ball") {
            // With x and y of the quaternion at zero, only a turn about z is left. The ball is
            // exempt from this check.
            Quat q = rb.rotation();
            EXPECT_EQ(q.x, 0) << n << " turns about z only";
            EXPECT_EQ(q.y, 0) << n;
        }
    }
}

TEST(Physics3DBody, AShotUnitComesToRestWithExactlyZeroSpeed) {
    auto e = openScene(makeMatch);
    body3(*e, "P3").addForce({15, 2, 0}, ForceMode::Impulse);
    // Ten seconds, enough for drag and friction to bring things to rest. Speeds are then compared
    // with exactly zero, which slow decay alone would not reach; the bodies have to be asleep as
    // well.
    e->runFrames(60 * 10);
    for (std::string n : {"Ball", "P3", "O3", "O4"}) {
        EXPECT_EQ(body3(*e, n).speed(), 0.0f) << n;
        EXPECT_EQ(body3(*e, n).angularVelocity(), (Vec3{0, 0, 0})) << n;
        EXPECT_TRUE(body3(*e, n).isSleeping()) << n;
    }
}

TEST(Physics3DBody, WritingTheTransformTeleportsAndKeepsVelocity) {
    auto e = openScene(loneBody);
    auto& rb = body3(*e, "Free");
    rb.setDrag(0);
    rb.setVelocity({1, 0, 0});
    e->runFrames(30);
    // The half unit travelled so far is discarded, as the new position is absolute. The velocity
    // of 1 carries on from there.
    e->find("Free")->transform().setPosition({-5, 2, 1});
    e->runFrames(15);
    // 15 frames are 0.25 seconds, or 12.5 steps. The tolerance is a little over the 0.02 units
    // covered in one step, so either 12 or 13 steps will pass.
    EXPECT_NEAR(rb.position().x, -5 + 0.25f, 0.021f);
    EXPECT_FLOAT_EQ(rb.position().y, 2);
    EXPECT_FLOAT_EQ(rb.velocity().x, 1);
    EXPECT_EQ(e->find("Free")->transform().position(), rb.position());
}

TEST(Physics3DBody, ADeactivatedBodyLeavesAndComesBackAtItsTransformAtRest) {
    auto e = openScene(makeMatch);
    auto& ball = *e->find("Ball");
    ball.getComponent<Rigidbody>()->setVelocity({3, 0, 0});
    ball.setActive(false);
    // The match has eleven bodies, the ball and two sides of five, so ten remain.
    EXPECT_EQ(e->system<Physics3DWorld>().bodyCount(), 10u);
    // The ray runs along z through the centre, where the ball was. No frame has run, so the
    // removal must take effect at once.
    EXPECT_FALSE(Physics3D::raycast(*e, {0, 0, -5}, {0, 0, 1}, 10)) << "not hit while inactive";
    // Moved while inactive, so the body has to read its transform when it comes back. The velocity
    // of 3 given before is dropped.
    ball.transform().setPosition({1, 1, PitchZ});
    ball.setActive(true);
    auto& rb = *ball.getComponent<Rigidbody>();
    EXPECT_EQ(rb.position(), (Vec3{1, 1, PitchZ}));
    EXPECT_EQ(rb.speed(), 0);
    auto hit = Physics3D::raycast(*e, {1, 1, -5}, {0, 0, 1}, 10);
    // The optional result must hold a hit before it is dereferenced below.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Ball");
}

TEST(Physics3DBody, CollidersSwitchedOffLetUnitsPassThroughEachOther) {
    // The formation move: colliders off while the units glide, on again after.
    auto e = openScene([](Engine& e) {
        makeUnit(e, "A", {-2, 0});
        makeUnit(e, "B", {2, 0});
    });
    auto& a = body3(*e, "A");
    a.setDrag(0);
    e->find("A")->getComponent<CylinderCollider>()->setEnabled(false);
    a.setVelocity({4, 0, 0});
    e->runFrames(90);
    // At 4 units per second for 1.5 seconds, A goes from x = -2 to about 4, straight over B at x =
    // 2. Drag is off so that the distance can be checked this closely.
    EXPECT_GT(a.position().x, 3.9f) << "passed through B";
    EXPECT_EQ(body3(*e, "B").speed(), 0);
    e->find("A")->getComponent<CylinderCollider>()->setEnabled(true);
    a.setVelocity({-4, 0, 0});
    e->runFrames(60);
    // Without a collision A would still be moving at -4. B has to take up part of that and be
    // pushed towards negative x, which shows that the collider works again.
    EXPECT_GT(a.velocity().x, -2) << "slowed by B on the way back";
    EXPECT_LT(body3(*e, "B").velocity().x, 0);
}

TEST(Physics3DBody, KinematicBodyMovesByItsVelocityAndIsNotPushed) {
    auto e = openScene([](Engine& e) {
        auto& k = makeUnit(e, "Keeper", {0, 0});
        k.getComponent<Rigidbody>()->setKinematic(true);
        makeBall(e, {3, 0}, 0);
    });
    body3(*e, "Keeper").setVelocity({0, 1, 0});
    // The ball has the same y speed as the keeper, so it stays level with it while closing in at 6
    // units per second and is sure to meet it.
    body3(*e, "Ball").setVelocity({-6, 1, 0});
    e->runFrames(60);
    EXPECT_NEAR(body3(*e, "Keeper").position().y, 1, 0.03f);
    // The hit comes along x, so an unchanged x shows that the ball could not move the kinematic
    // body, while the y motion above comes from its own velocity.
    EXPECT_FLOAT_EQ(body3(*e, "Keeper").position().x, 0);
    EXPECT_GT(body3(*e, "Ball").velocity().x, 0) << "bounced off the keeper";
}

TEST(Physics3DBody, SameScriptTwiceGivesBitIdenticalPositions) {
    // Each run opens an engine of its own. Besides impulses, the script switches a collider off
    // and on and teleports the ball midway, since such changes could disturb the order in which
    // bodies and contacts are processed.
    auto run = [] {
        auto e = openScene(makeMatch);
        body3(*e, "P3").addForce({22, 3, 0}, ForceMode::Impulse);
        body3(*e, "O4").addForce({-20, 1, 0}, ForceMode::Impulse);
        e->runFrames(45);
        e->find("P1")->getComponent<CylinderCollider>()->setEnabled(false);
        e->find("Ball")->transform().setPosition({0, 0, PitchZ});
        body3(*e, "P1").addForce({10, -3, 0}, ForceMode::Impulse);
        e->runFrames(30);
        e->find("P1")->getComponent<CylinderCollider>()->setEnabled(true);
        e->runFrames(240);
        std::vector<Vec3> out;
        for (std::string n : {"Ball", "P0", "P1", "P2", "P3", "P4", "O0", "O1", "O2", "O3", "O4"})
            out.push_back(body3(*e, n).position());
        return out;
    };
    // The results are matched by index, which works because both runs list the bodies in the same
    // fixed order.
    auto a = run();
    auto b = run();
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_TRUE(sameBits(a[i], b[i]))
            << i << ": (" << a[i].x << ", " << a[i].y << ") vs (" << b[i].x << ", " << b[i].y << ")";
}

TEST(Physics3DBody, ShapesOfEveryKindCollide) {
    auto e = openScene([](Engine& e) {
        // The wall is 1 thick around x = 3, so its near face is at 2.5. Unhindered, the movers
        // would reach x = 6 in 1.5 seconds, far beyond the limit of 2.6 checked below.
        makeBox(e, "Wall", {3, 0, 0}, {1, 10, 10}, "wall");
        auto mover = [&](const std::string& name, float y) -> GameObject& {
            auto& o = e.create(name);
            o.transform().setPosition({0, y, 0});
            o.addComponent<Rigidbody>().setVelocity({4, 0, 0});
            return o;
        };
        // The movers are 3 units apart in y so that they meet the wall and not each other.
        // Direction 2 lays the capsule along z, so its round side faces the wall.
        mover("Capsule", -3).addComponent<CapsuleCollider>().setDirection(2);
        mover("Mesh", 0).addComponent<MeshCollider>().setPoints(MeshCollider::cylinderPoints(0.5f, 0.4f));
        mover("Box", 3).addComponent<BoxCollider>();
    });
    e->runFrames(90);
    for (std::string n : {"Capsule", "Mesh", "Box"}) {
        EXPECT_LT(body3(*e, n).position().x, 2.6f) << n;
        EXPECT_LT(body3(*e, n).velocity().x, 0.5f) << n << " was stopped by the wall";
    }
}

// --- Bad input ------------------------------------------------------------------------------------------

struct BadInput3 {
    // Becomes part of the test's name, and GoogleTest accepts only letters, digits and underscores
    // there, with no duplicates.
    const char* name;
    std::function<void(Engine&)> apply;
    // A fragment of the warning that the bad value must produce; the rest of the line is free to
    // differ.
    const char* logPart;
};

class Physics3DBadInput : public ::testing::TestWithParam<BadInput3> {};

TEST_P(Physics3DBadInput, IsRejectedWithALineNamingTheObjectAndDisturbsNoOne) {
    auto scene = [](Engine& e) {
        makePitch(e);
        makeUnit(e, "Control", {-5, -5}).getComponent<Rigidbody>()->setVelocity({3, 2, 0});
        makeUnit(e, "Victim", {5, 5});
    };
    auto reference = openScene(scene);
    reference->runFrames(90);
    Vec3 expected = body3(*reference, "Control").position();

    auto e = openScene(scene);
    // Applied before the first frame, so a value that slipped through would be in play during all
    // the steps.
    GetParam().apply(*e);
    e->runFrames(90);
    EXPECT_TRUE(logged(GetParam().logPart)) << "expected a warning containing: " << GetParam().logPart;
    EXPECT_TRUE(logged("\"Victim\"")) << "the line names the object";
    EXPECT_TRUE(sameBits(body3(*e, "Control").position(), expected));
    Vec3 p = body3(*e, "Victim").position();
    // NaN or infinity in the solver tends to spread, so a finite position at the end shows that
    // the bad value was kept out of Victim's motion as well.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

const float NaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, Physics3DBadInput,
    ::testing::Values(BadInput3{"ZeroMass", [](Engine& e) { body3(e, "Victim").setMass(0); }, "mass 0"},
                      BadInput3{"NegativeMass", [](Engine& e) { body3(e, "Victim").setMass(-3); }, "mass -3"},
                      BadInput3{"NaNVelocity",
                                [](Engine& e) {
                                    // Only one component is bad, so a check that looked at x alone
                                    // would miss it.
                                    body3(e, "Victim").setVelocity({0, NaN, 0});
                                },
                                "velocity"},
                      BadInput3{"NaNImpulse",
                                [](Engine& e) {
                                    body3(e, "Victim").addForce({NaN, 0, 0}, ForceMode::Impulse);
                                },
                                "impulse"},
                      BadInput3{"NaNTorque",
                                [](Engine& e) {
                                    body3(e, "Victim").addTorque({0, 0, NaN});
                                },
                                "torque"},
                      BadInput3{
                          "ZeroRadius",
                          [](Engine& e) { e.find("Victim")->getComponent<CylinderCollider>()->setRadius(0); },
                          "radius"},
                      BadInput3{"ZeroScale",
                                [](Engine& e) {
                                    // The radius itself stays valid in this case; it is the scale
                                    // that shrinks the collider to nothing, so the setter's own
                                    // check cannot catch it.
                                    e.find("Victim")->transform().setLocalScale({0, 0, 0});
                                },
                                "not a usable size"},
                      BadInput3{"NaNTeleport",
                                [](Engine& e) {
                                    // Reaches the body through its transform and not through a
                                    // setter of the body, so it needs a check where the transform
                                    // is taken over.
                                    e.find("Victim")->transform().setPosition({1, NaN, 0});
                                },
                                "not finite"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Physics3DBody, ReflectionShowsTheBodyFields) {
    auto e = openScene(loneBody);
    auto& rb = body3(*e, "Free");
    rb.setVelocity({1, 2, 3});
    auto& r = rb.reflection();
    // Fields come back as JSON values: numbers for the drag, an array of three for a vector, and 0
    // for constraints as this body has none.
    EXPECT_EQ(r.findField("drag")->get(), 2.0);
    EXPECT_EQ(r.findField("velocity")->get(), nlohmann::json::array({1.0, 2.0, 3.0}));
    EXPECT_EQ(r.findField("isKinematic")->get(), false);
    EXPECT_EQ(r.findField("constraints")->get(), 0);
}

TEST(Physics3DBody, BadMassAndDragAreRejectedWithALineNamingTheBody) {
    auto e = openScene(loneBody);
    auto& rb = body3(*e, "Free");
    rb.setMass(0);
    rb.setDrag(-1);
    rb.setAngularDrag(std::numeric_limits<float>::quiet_NaN());
    // Rejected values leave the previous ones in force: the mass of 1 that a new body starts with,
    // and the drags 2 and 0.5 set by loneBody.
    EXPECT_EQ(rb.mass(), 1.0f);
    EXPECT_EQ(rb.drag(), 2.0f);
    EXPECT_EQ(rb.angularDrag(), 0.5f);
    EXPECT_TRUE(
        logged("Rigidbody on \"Free\": mass 0.000000 rejected (must be above zero); keeping 1.000000"));
    EXPECT_TRUE(
        logged("Rigidbody on \"Free\": drag -1.000000 rejected (must be 0 or more); keeping 2.000000"));
    // The text printed for NaN differs between C libraries, so the match stops before the number.
    EXPECT_TRUE(logged("Rigidbody on \"Free\": angular drag"));
    // The limits differ: mass must be above zero, while drag may be exactly zero.
    rb.setDrag(0);
    EXPECT_EQ(rb.drag(), 0.0f) << "no drag at all is a drag";
}

TEST(Physics3DBody, RoundCollidersCheckTheirAxisSettingsAndShowThem) {
    auto e = openScene([](Engine& en) {
        en.create("Capsule").addComponent<CapsuleCollider>();
        en.create("Cylinder").addComponent<CylinderCollider>();
    });
    auto& capsule = *e->find("Capsule")->getComponent<CapsuleCollider>();
    auto& cylinder = *e->find("Cylinder")->getComponent<CylinderCollider>();
    // Default heights of the two colliders. The cylinder's 1 matters below, since that is the
    // value it falls back on when 0 is refused.
    EXPECT_EQ(capsule.height(), 2.0f);
    EXPECT_EQ(cylinder.height(), 1.0f);

    // A capsule of height 0 is a sphere; a cylinder of height 0 is nothing.
    capsule.setHeight(0);
    cylinder.setHeight(0);
    EXPECT_EQ(capsule.height(), 0.0f);
    EXPECT_EQ(cylinder.height(), 1.0f);
    EXPECT_TRUE(
        logged("CylinderCollider on \"Cylinder\": height 0.000000 rejected (must be above zero); keeping "
               "1.000000"));

    // The first value past the valid range of 0 to 2. The collider keeps direction 1, the y axis
    // it started with.
    cylinder.setDirection(3);
    EXPECT_EQ(cylinder.direction(), 1);
    EXPECT_TRUE(logged("CylinderCollider on \"Cylinder\": direction 3 rejected (0 = x, 1 = y, 2 = z)"));
    capsule.setDirection(2);
    capsule.setRadius(0.25f);

    auto& r = capsule.reflection();
    // 0.25 is exact in both float and double, so the stored float equals the literal without a
    // tolerance.
    EXPECT_EQ(r.findField("radius")->get(), 0.25);
    // The capsule's accepted height of 0 must show up as 0 here and not as the default of 2.
    EXPECT_EQ(r.findField("height")->get(), 0.0);
    EXPECT_EQ(r.findField("direction")->get(), 2);
    EXPECT_EQ(r.findField("isTrigger")->get(), false);
}
