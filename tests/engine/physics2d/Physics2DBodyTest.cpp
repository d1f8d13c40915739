/*
 * Runs 2D rigid bodies inside whole engine scenes and checks where they end up, how fast they go
 * and what is logged. A scene is built by openScene, then a test pushes, teleports, freezes or
 * switches off bodies through Rigidbody2D, Transform or GameObject and steps the engine with
 * runFrames. About 60 frames make one second, which is where the expected distances come from.
 * Several tests read a result before any frame runs, so those calls must take effect at once. The
 * bad-input cases compare a disturbed scene with an undisturbed one and search the shared Log.
 */
#include "Board2D.h"

#include "engine/log/Log.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "engine/physics2d/Physics2D.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

using namespace fb;
using namespace fbtest;

namespace {

// The striker comes first, then Disc0 to Disc12, fourteen names in a fixed order. Callers store
// positions by index and match them up again later, so the order must not change between calls.
std::vector<std::string> allDiscs() {
    std::vector<std::string> names{"Striker"};
    for (int i = 0; i < 13; ++i)
        names.push_back("Disc" + std::to_string(i));
    return names;
}

// Matches a substring anywhere in any line that Log holds at the moment. Two calls may be
// satisfied by two different lines.
bool logged(const std::string& part) {
    for (auto& l : Log::lines())
        if (l.find(part) != std::string::npos) return true;
    return false;
}

// Compares bytes rather than values: 0.0 and -0.0 count as different, while two NaNs with the same
// bits count as equal.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TEST(Physics2DBody, ImpulseChangesVelocityByImpulseOverMass) {
    auto e = openScene([](Engine& e) { makeDisc(e, "D", {0, 0}, 0.45f, "WhiteDisc", 2); });
    auto& rb = body(*e, "D");
    // The mass is 2, so the impulse must give 12.325 / 2 = 6.1625 units per second. No frame runs
    // before the checks, so the velocity has to change inside the call.
    rb.addForce({12.325f, 0}, ForceMode2D::Impulse);
    EXPECT_FLOAT_EQ(rb.velocity().x, 12.325f / 2);
    EXPECT_FLOAT_EQ(rb.speed(), 12.325f / 2);
    EXPECT_FALSE(rb.isSleeping());
}

TEST(Physics2DBody, BreakShotComesToRestWithExactlyZeroSpeed) {
    auto e = openScene(makeCarrom);
    // Kept in allDiscs order, so start[i] belongs to names[i] further down.
    std::vector<Vec2> start;
    for (auto& n : allDiscs())
        start.push_back(body(*e, n).position());
    body(*e, "Striker").addForce({0, 12.325f}, ForceMode2D::Impulse);

    // Watch every frame, as the striker's settle check does, until all fourteen report zero.
    int framesToRest = -1;
    // Gives up after 1800 frames, or 30 seconds of play. The loop ends on the first frame in which
    // the whole board is still.
    for (int f = 0; f < 60 * 30 && framesToRest < 0; ++f) {
        e->runFrames(1);
        bool all = true;
        // The comparison with zero is exact on purpose: a disc creeping at a tiny speed keeps the
        // loop going.
        for (auto& n : allDiscs())
            all = all && body(*e, n).speed() == 0.0f;
        if (all) framesToRest = f;
    }
    ASSERT_GE(framesToRest, 0) << "the board never came to rest";
    // A tighter limit than the loop's own: 720 frames, or 12 seconds.
    EXPECT_LT(framesToRest, 60 * 12);
    int moved = 0;
    auto names = allDiscs();
    for (size_t i = 0; i < names.size(); ++i) {
        Rigidbody2D& rb = body(*e, names[i]);
        EXPECT_EQ(rb.velocity(), (Vec2{0, 0})) << names[i];
        EXPECT_EQ(rb.angularVelocity(), 0) << names[i];
        EXPECT_TRUE(rb.isSleeping()) << names[i];
        // The transform shows where the body is.
        EXPECT_EQ(rb.transform().position().xy(), rb.position()) << names[i];
        // Shifts of 0.1 or less are not counted as movement, so settling contacts do not pass for
        // a broken rack.
        if (Vec2::distance(rb.position(), start[i]) > 0.1f) ++moved;
    }
    EXPECT_GE(moved, 6) << "the striker broke the rack";
    // Still zero a while later: nothing creeps on.
    e->runFrames(120);
    for (auto& n : names)
        EXPECT_EQ(body(*e, n).speed(), 0.0f) << n;
}

// Two fresh engines get the same calls at the same frames. The script mixes impulses with a
// deactivation, a teleport and a reactivation, so changes to the set of simulated bodies must be
// repeatable as well as plain stepping.
TEST(Physics2DBody, SameScriptTwiceGivesBitIdenticalPositions) {
    auto run = [] {
        auto e = openScene(makeCarrom);
        body(*e, "Striker").addForce({1.5f, 12.325f}, ForceMode2D::Impulse);
        e->runFrames(40);
        e->find("Disc3")->setActive(false);
        body(*e, "Disc5").addForce({-4, 2}, ForceMode2D::Impulse);
        e->find("Striker")->transform().setPosition({-1, -3, 0});
        e->runFrames(30);
        // Disc3 is inactive here and is looked up with findPath instead of find.
        e->findPath("Disc3")->setActive(true);
        e->runFrames(200);
        std::vector<Vec2> out;
        for (auto& n : allDiscs())
            out.push_back(body(*e, n).position());
        return out;
    };
    auto a = run();
    auto b = run();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // EXPECT rather than ASSERT, so one run reports each disc that differs.
        EXPECT_TRUE(sameBits(a[i].x, b[i].x) && sameBits(a[i].y, b[i].y))
            << allDiscs()[i] << ": (" << a[i].x << ", " << a[i].y << ") vs (" << b[i].x << ", " << b[i].y
            << ")";
    }
}

TEST(Physics2DBody, WritingTheTransformTeleportsAndKeepsVelocity) {
    auto e = openScene([](Engine& e) {
        auto& d = makeDisc(e, "D", {0, 0});
        // Without drag the distance is simply speed times time, which the numbers below depend on.
        d.getComponent<Rigidbody2D>()->setLinearDrag(0);
        d.getComponent<Rigidbody2D>()->setVelocity({1, 0});
    });
    auto& rb = body(*e, "D");
    e->runFrames(30);
    // Half a second at 1 unit per second. The tolerance leaves room for a physics step falling
    // just before or after the frame.
    EXPECT_NEAR(rb.position().x, 0.5f, 0.02f);
    e->find("D")->transform().setPosition({-2, 1, 0});
    e->runFrames(15);
    // Counted from the new place: -2 plus a quarter of a second at the old velocity. The 0.5
    // covered before the teleport must not show up here.
    EXPECT_NEAR(rb.position().x, -2 + 0.25f, 0.02f);
    EXPECT_FLOAT_EQ(rb.position().y, 1);
    EXPECT_FLOAT_EQ(rb.velocity().x, 1);
    EXPECT_EQ(e->find("D")->transform().position().xy(), rb.position());
}

TEST(Physics2DBody, MovingAParentTeleportsTheBodiesBelowIt) {
    // The course slides its parent from hole to hole; the balls go with it.
    auto e = openScene([](Engine& e) {
        auto& course = e.create("Course");
        auto& ball = makeDisc(e, "Ball", {1, 0});
        // The course is still at the origin, so the ball's local and world x are both 1.
        ball.setParent(&course);
    });
    auto& rb = body(*e, "Ball");
    e->find("Course")->transform().setPosition({-15, 0, 0});
    e->runFrames(2);
    // -15 + 1 = -14: the body follows its world position while the local one stays 1. The jump
    // must not be turned into speed either.
    EXPECT_FLOAT_EQ(rb.position().x, -14);
    EXPECT_FLOAT_EQ(e->findPath("Course/Ball")->transform().localPosition().x, 1);
    EXPECT_EQ(rb.speed(), 0);
}

TEST(Physics2DBody, ADeactivatedBodyLeavesTheWorldAndComesBackAtItsTransform) {
    auto e = openScene([](Engine& e) {
        makeDisc(e, "Gone", {0, 0});
        auto& m = makeDisc(e, "Mover", {-2, 0});
        m.getComponent<Rigidbody2D>()->setLinearDrag(0);
        m.getComponent<Rigidbody2D>()->setVelocity({2, 0});
    });
    auto& gone = *e->find("Gone");
    // Set just before the switch-off, so that a velocity surviving the inactive time would show up
    // below.
    gone.getComponent<Rigidbody2D>()->setVelocity({0, 3});
    gone.setActive(false);
    // Read with no frame in between: the body leaves the count as soon as the object is inactive.
    EXPECT_EQ(e->system<Physics2DWorld>().bodyCount(), 1u);
    // Two seconds at 2 units per second take the mover from -2 to 2, straight through the origin.
    e->runFrames(120); // the mover passes where the other disc was
    EXPECT_NEAR(body(*e, "Mover").position().x, 2, 0.05f);
    EXPECT_FLOAT_EQ(body(*e, "Mover").velocity().x, 2) << "nothing was in the way";

    // Written while the body is out of the world, so the position has to be picked up from the
    // transform on activation.
    gone.transform().setPosition({3, 3, 0});
    gone.setActive(true);
    auto& rb = *gone.getComponent<Rigidbody2D>();
    EXPECT_TRUE(rb.simulated());
    EXPECT_EQ(rb.position(), (Vec2{3, 3}));
    EXPECT_EQ(rb.velocity(), (Vec2{0, 0})) << "it comes back at rest";
    e->runFrames(2);
    EXPECT_EQ(rb.position(), (Vec2{3, 3}));
}

TEST(Physics2DBody, ConstraintsFreezeRotationOrEverything) {
    auto e = openScene([](Engine& e) {
        // The 0.3 offset makes the hit off centre, so both the position and the rotation of the
        // target are put to the test.
        makeDisc(e, "Hitter", {-2, 0.3f}).getComponent<Rigidbody2D>()->setVelocity({6, 0});
        auto& t = makeDisc(e, "Target", {0, 0});
        t.getComponent<Rigidbody2D>()->setConstraints(RigidbodyConstraints2D::FreezeAll);
    });
    auto& target = body(*e, "Target");
    e->runFrames(60);
    EXPECT_EQ(target.position(), (Vec2{0, 0})) << "frozen completely";
    EXPECT_EQ(target.rotation(), 0);
    EXPECT_LT(body(*e, "Hitter").velocity().x, 0) << "the hitter bounced off";

    // Cleared, then rotation frozen only (the striker after a foul): it moves but does not turn.
    target.setConstraints(RigidbodyConstraints2D::None);
    // Adds the rotation flag to an empty set. The equality below holds only if the earlier
    // FreezeAll is completely gone.
    target.setFreezeRotation(true);
    EXPECT_EQ(target.constraints(), RigidbodyConstraints2D::FreezeRotation);
    // Pushes upwards 0.4 to the right of the centre, which would spin a body that is free to turn.
    // With mass 1 it leaves at 3 units per second.
    target.addForceAtPosition({0, 3}, {0.4f, 0}, ForceMode2D::Impulse);
    e->runFrames(10);
    EXPECT_GT(target.position().y, 0.2f);
    EXPECT_EQ(target.rotation(), 0);
    EXPECT_EQ(target.angularVelocity(), 0);
}

TEST(Physics2DBody, KinematicBodyMovesByItsVelocityAndIsNotPushed) {
    auto e = openScene([](Engine& e) {
        auto& k = makeDisc(e, "Paddle", {0, 0});
        k.getComponent<Rigidbody2D>()->setKinematic(true);
        k.getComponent<Rigidbody2D>()->setVelocity({1, 0});
        // Paddle and ball approach at 5 units per second and meet well within the 60 frames.
        makeDisc(e, "Ball", {2, 0}).getComponent<Rigidbody2D>()->setVelocity({-4, 0});
    });
    e->runFrames(60);
    EXPECT_NEAR(body(*e, "Paddle").position().x, 1, 0.03f);
    // An exact match: the hit must not take anything from the velocity of a kinematic body.
    EXPECT_FLOAT_EQ(body(*e, "Paddle").velocity().x, 1);
    EXPECT_GT(body(*e, "Ball").velocity().x, 0) << "the ball bounced off the paddle";
}

TEST(Physics2DBody, MassIsSharedByTheCollidersAndTriggersCarryNone) {
    auto e = openScene([](Engine& e) {
        auto& d = makeDisc(e, "D", {0, 0}, 0.45f, "WhiteDisc", 3);
        auto& area = e.create("Area", &d);
        // The child has no body of its own, so its collider belongs to D. The circle is far larger
        // than the disc, and a share of mass given by area would be plain to see.
        auto& c = area.addComponent<CircleCollider2D>();
        c.setRadius(2);
        c.setTrigger(true);
    });
    e->runFrames(1);
    auto& rb = body(*e, "D");
    // Asks Box2D itself for the mass rather than the component's stored value.
    EXPECT_FLOAT_EQ(rb.nativeBody()->GetMass(), 3);
    rb.addForce({3, 0}, ForceMode2D::Impulse);
    EXPECT_FLOAT_EQ(rb.velocity().x, 1);
}

TEST(Physics2DBody, EdgeWallsStopDiscsFromBothSides) {
    auto e = openScene([](Engine& e) {
        auto& w = e.create("Edge");
        w.setTag("Wall");
        // A wall without thickness at x = 1. The discs run at y = 0 and y = 1, further apart than
        // their 0.9 diameter, so the edge is the only thing that can stop them.
        w.addComponent<EdgeCollider2D>().setPoints({{1, -2}, {1, 2}});
        makeDisc(e, "Left", {0, 0}).getComponent<Rigidbody2D>()->setVelocity({3, 0});
        makeDisc(e, "Right", {2, 1}).getComponent<Rigidbody2D>()->setVelocity({-3, 0});
    });
    e->runFrames(60);
    EXPECT_LT(body(*e, "Left").position().x, 1);
    EXPECT_GT(body(*e, "Right").position().x, 1);
}

TEST(Physics2DBody, RaycastFindsTheFirstCollider) {
    auto e = openScene([](Engine& e) {
        makeBoard(e);
        makeDisc(e, "D", {1, 0});
    });
    auto hit = Physics2D::raycast(*e, {-3, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "D");
    // The disc's radius is 0.45, so its near side is at 1 - 0.45 = 0.55, which is 3.55 from the
    // ray's start at -3. The normal points back towards that start.
    EXPECT_NEAR(hit->point.x, 0.55f, 1e-4);
    EXPECT_NEAR(hit->distance, 3.55f, 1e-4);
    EXPECT_NEAR(hit->normal.x, -1, 1e-4);
    // One unit higher the ray clears the disc and carries on to the east wall.
    auto wall = Physics2D::raycast(*e, {-3, 1}, {1, 0});
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->collider->gameObject().name(), "WallE");
    // With a length of 2 the ray ends at x = -1, short of the disc, and the result is empty.
    EXPECT_FALSE(Physics2D::raycast(*e, {-3, 0}, {1, 0}, 2));
    // This circle reaches left to x = 1.3, inside the disc's edge at 1.45, though its centre is
    // outside.
    auto near = Physics2D::overlapCircle(*e, {1.5f, 0}, 0.2f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->gameObject().name(), "D");
}

// --- Bad input ------------------------------------------------------------------------------------------

struct BadInput {
    // Becomes the last part of the test's name, so it has to be unique and made of characters
    // googletest accepts.
    const char* name;
    // Runs once on the opened scene, before its first frame.
    std::function<void(Engine&)> apply;
    // Text that a log line must contain after the run.
    const char* logPart;
};

// Holds no state. It only ties the parameter type to the TEST_P below.
class Physics2DBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(Physics2DBadInput, IsRejectedWithALineNamingTheObjectAndDisturbsNoOne) {
    // A control body moving alone must end where it ends without the bad input.
    auto scene = [](Engine& e) {
        makeBoard(e);
        makeDisc(e, "Control", {-2, -2}).getComponent<Rigidbody2D>()->setVelocity({2, 1.5f});
        makeDisc(e, "Victim", {2, 2});
    };
    // A separate engine that never sees the bad input. Its result is the yardstick for the second
    // run.
    auto reference = openScene(scene);
    reference->runFrames(90);
    Vec2 expected = body(*reference, "Control").position();

    auto e = openScene(scene);
    GetParam().apply(*e);
    e->runFrames(90);
    EXPECT_TRUE(logged(GetParam().logPart)) << "expected a warning containing: " << GetParam().logPart;
    EXPECT_TRUE(logged("\"Victim\"")) << "the line names the object";
    Vec2 got = body(*e, "Control").position();
    // Bitwise, so even a rounding difference caused by the victim counts as a disturbance.
    EXPECT_TRUE(sameBits(got.x, expected.x) && sameBits(got.y, expected.y));
    Vec2 v = body(*e, "Victim").velocity();
    // False for NaN as well as for infinity, so either one reaching the body fails here.
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

// Comparisons such as NaN <= 0 are false, so a plain range check lets it through. It needs a test
// of its own.
const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();

// The zero and negative masses expect the rejected number in the log line. The NaN case looks for
// the word alone, since the printed form of NaN differs between platforms.
INSTANTIATE_TEST_SUITE_P(
    Cases, Physics2DBadInput,
    ::testing::Values(BadInput{"ZeroMass", [](Engine& e) { body(e, "Victim").setMass(0); }, "mass 0"},
                      BadInput{"NegativeMass", [](Engine& e) { body(e, "Victim").setMass(-1); }, "mass -1"},
                      BadInput{"NaNMass", [](Engine& e) { body(e, "Victim").setMass(NaN); }, "mass"},
                      BadInput{"NaNVelocity",
                               [](Engine& e) {
                                   body(e, "Victim").setVelocity({NaN, 0});
                               },
                               "velocity"},
                      BadInput{"InfiniteImpulse",
                               [](Engine& e) {
                                   // One infinite component beside a finite one.
                                   body(e, "Victim").addForce({Inf, 1}, ForceMode2D::Impulse);
                               },
                               "impulse"},
                      BadInput{"NaNForce",
                               [](Engine& e) {
                                   // No mode is passed, so this takes the default kind of force
                                   // and expects a different word from the impulse case.
                                   body(e, "Victim").addForce({0, NaN});
                               },
                               "force"},
                      BadInput{
                          "ZeroRadius",
                          [](Engine& e) { e.find("Victim")->getComponent<CircleCollider2D>()->setRadius(0); },
                          "radius"},
                      BadInput{"ZeroScale",
                               [](Engine& e) {
                                   // The collider's own radius stays valid here. It is the scaled
                                   // size that comes to nothing.
                                   e.find("Victim")->transform().setLocalScale({0, 0, 1});
                               },
                               "not a usable size"},
                      BadInput{"NaNTeleport",
                               [](Engine& e) {
                                   e.find("Victim")->transform().setPosition({NaN, 0, 0});
                               },
                               "not finite"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Physics2DBody, ZeroSizeBoxIsRejectedAndAZeroScaledColliderComesBack) {
    auto e = openScene([](Engine& e) { makeWall(e, "W", {0, 0}, {1, 1}); });
    auto* box = e->find("W")->getComponent<BoxCollider2D>();
    // A rejected size leaves the previous one in place, as the check for {1, 1} shows.
    box->setSize({0, 1});
    EXPECT_TRUE(logged("BoxCollider2D on \"W\""));
    EXPECT_EQ(box->size(), (Vec2{1, 1}));
    // Unlike a bad size, a zero scale is kept on the transform. The collider drops out of the
    // world until the scale becomes usable.
    e->find("W")->transform().setLocalScale({0, 1, 1});
    EXPECT_FALSE(box->inWorld());
    EXPECT_EQ(Physics2D::overlapPoint(*e, {0, 0}), nullptr);
    e->find("W")->transform().setLocalScale({2, 1, 1});
    EXPECT_TRUE(box->inWorld());
    // At scale 2 the box reaches from -1 to 1, so 0.9 is inside. At the old scale it ended at 0.5.
    EXPECT_EQ(Physics2D::overlapPoint(*e, {0.9f, 0}), box) << "rebuilt at the new scale";
}

TEST(Physics2DBody, ReflectionShowsTheBodyFields) {
    auto e = openScene([](Engine& e) { makeDisc(e, "D", {0, 0}); });
    auto& rb = body(*e, "D");
    rb.setVelocity({1, 2});
    auto& r = rb.reflection();
    EXPECT_EQ(r.findField("mass")->get(), 1.0);
    EXPECT_EQ(r.findField("velocity")->get(), nlohmann::json::array({1.0, 2.0}));
    EXPECT_EQ(r.findField("isKinematic")->get(), false);
    // Goes through JSON to the live body: x rises from 1 to 2 because the mass is 1.
    r.findOp("AddImpulse")->call(nlohmann::json::array({1, 0}));
    EXPECT_FLOAT_EQ(rb.velocity().x, 2);
}

TEST(Physics2DBody, AnInstantiatedDiscGetsItsOwnBody) {
    auto e = openScene([](Engine& e) {
        auto& prefab = makeDisc(e, "Prefab", {0, 0});
        prefab.setActive(false);
    });
    GameObject& copy = e->instantiate(*e->findPath("Prefab"));
    // Placed before it is activated, so its body enters the world at -2 and not on the prefab's
    // spot.
    copy.transform().setPosition({-2, 0, 0});
    copy.setActive(true);
    auto& rb = *copy.getComponent<Rigidbody2D>();
    EXPECT_TRUE(rb.simulated());
    EXPECT_EQ(rb.mass(), 1);
    EXPECT_FALSE(e->findPath("Prefab")->getComponent<Rigidbody2D>()->simulated());
    e->runFrames(2);
    // Compares pointers, so finding a collider of the prefab would not pass.
    EXPECT_EQ(Physics2D::overlapPoint(*e, {-2, 0}), copy.getComponent<CircleCollider2D>());
    EXPECT_EQ(Physics2D::overlapPoint(*e, {0, 0}), nullptr) << "the inactive prefab is not in the world";
}

TEST(Physics2DBody, StoppingABodyEveryFrameLetsItRest) {
    // The striker's settle check zeroes its velocity every frame while it is slow.
    struct Settle : Component {
        FB_COMPONENT(Settle)
        void update() override {
            auto* rb = gameObject().getComponent<Rigidbody2D>();
            // Keeps writing zero after the body has stopped, because 0 is below 0.1 too. Such a
            // write must not wake the body, or it could never fall asleep.
            if (rb->speed() < 0.1f) rb->setVelocity({0, 0});
        }
    };
    auto e = openScene([](Engine& e) { makeDisc(e, "Striker", {0, 0}).addComponent<Settle>(); });
    auto& rb = body(*e, "Striker");
    rb.setVelocity({2, 0});
    e->runFrames(300);
    EXPECT_EQ(rb.speed(), 0);
    EXPECT_TRUE(rb.isSleeping());
}
