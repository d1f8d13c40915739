// The engine keeps its per-phase lists, the main camera and world transforms between frames; these tests
// change the scene while a phase runs and check that who is called, and in what order, is what the
// lifecycle says: the components eligible when the phase began (started, enabled, object active) that are
// still eligible when their turn comes, in tree order.
#include "engine/core/Camera.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using fb::Engine;
using fb::GameObject;

namespace {

/// Logs its updates and runs `act` (once) in its first update after `armed` is set.
class Actor : public fb::Component {
    FB_COMPONENT(Actor)
public:
    /// Labelled at construction: GCC 12 at -O3 warns falsely (-Wrestrict) on a literal assigned to a new one.
    explicit Actor(std::string l = {}) : label(std::move(l)) {}
    std::string label;
    std::vector<std::string>* out = nullptr;
    std::function<void()> act;
    bool armed = false;
    void update() override {
        out->push_back(label);
        if (armed && act) {
            armed = false;
            act();
        }
    }
    void fixedUpdate() override { out->push_back("f" + label); }
};

/// A component without per-frame hooks: the phases pass it by.
class Quiet : public fb::Component {
    FB_COMPONENT(Quiet)
};

// A root with three children, each carrying one Actor; actors and objects share the same index.
// The pointers belong to the engine, so an entry must not be used once its object is destroyed.
// The actors keep the address of log, so a Board has to stay where it was built.
struct Board {
    std::unique_ptr<Engine> e;
    std::vector<std::string> log;
    std::vector<Actor*> actors;
    std::vector<GameObject*> objects;

    Board() {
        e = fbtest::openScene([this](Engine& en) {
            GameObject& root = en.create("Root");
            for (const char* name : {"A", "B", "C"}) {
                GameObject& o = en.create(name, &root);
                // A component without hooks sits ahead of each Actor, so the phases have something
                // to pass by on every object.
                o.addComponent<Quiet>();
                auto& a = o.addComponent<Actor>();
                a.label = name;
                a.out = &log;
                actors.push_back(&a);
                objects.push_back(&o);
            }
        });
        // One full frame lets the engine fill the lists it keeps, so the cases below change
        // existing lists rather than a first build. Its entries are then dropped.
        e->runFrames(1);
        log.clear();
    }
    /// Runs one frame in which A acts in its update, and logs the updates only.
    std::vector<std::string> frameWhereAActs(std::function<void()> act) {
        // An empty function is allowed: the actor stays armed but runs nothing, which makes this a
        // plain frame and drops the act of the call before.
        actors[0]->act = std::move(act);
        actors[0]->armed = true;
        log.clear();
        e->tick(1.0 / 60); // no fixed step in this frame's share of time
        std::vector<std::string> updates;
        for (auto& s : log)
            if (s[0] != 'f') updates.push_back(s);
        return updates;
    }
};

using Log = std::vector<std::string>;

TEST(LiveLists, AChangeDuringAPhaseActsAsTheLifecycleSays) {
    struct Case {
        const char* what;
        std::function<void(Board&)> act;
        Log thisFrame, nextFrame;
    } cases[] = {
        {"disable a later one", [](Board& b) { b.actors[2]->setEnabled(false); }, {"A", "B"}, {"A", "B"}},
        {"deactivate a later one", [](Board& b) { b.objects[1]->setActive(false); }, {"A", "C"}, {"A", "C"}},
        {"disable and enable again",
         [](Board& b) {
             b.actors[1]->setEnabled(false);
             b.actors[1]->setEnabled(true);
         },
         {"A", "B", "C"},
         {"A", "B", "C"}},
        {"destroy a later one (at the end of the frame)",
         [](Board& b) { b.e->destroy(*b.objects[1]); },
         {"A", "B", "C"},
         {"A", "C"}},
        {"move the first one last (under the last)",
         [](Board& b) { b.objects[0]->setParent(b.objects[2]); },
         {"A", "B", "C"},
         {"B", "C", "A"}},
        {"add a component to a later one (starts next frame)",
         [](Board& b) {
             auto& a = b.objects[1]->addComponent<Actor>();
             a.label = "B2";
             a.out = &b.log;
         },
         {"A", "B", "C"},
         {"A", "B", "B2", "C"}},
        {"add an object",
         [](Board& b) {
             auto& a = b.e->create("D").addComponent<Actor>("D");
             a.out = &b.log;
         },
         {"A", "B", "C"},
         {"A", "B", "C", "D"}},
    };
    for (auto& c : cases) {
        Board b;
        EXPECT_EQ(b.frameWhereAActs([&] { c.act(b); }), c.thisFrame) << c.what;
        EXPECT_EQ(b.frameWhereAActs({}), c.nextFrame) << c.what;
    }
}

TEST(LiveLists, AComponentEnabledDuringAPhaseWaitsForTheNextOne) {
    Board b;
    // C must already be off when the next phase begins, hence the frame run before A acts.
    b.actors[2]->setEnabled(false);
    b.e->runFrames(1);
    // C is eligible when its turn comes but was not when the phase began, and both are required.
    // The second half repeats this with the object's active state in place of the component's
    // flag.
    EXPECT_EQ(b.frameWhereAActs([&] { b.actors[2]->setEnabled(true); }), (Log{"A", "B"}));
    EXPECT_EQ(b.frameWhereAActs({}), (Log{"A", "B", "C"}));
    b.objects[1]->setActive(false);
    b.e->runFrames(1);
    EXPECT_EQ(b.frameWhereAActs([&] { b.objects[1]->setActive(true); }), (Log{"A", "C"}));
    EXPECT_EQ(b.frameWhereAActs({}), (Log{"A", "B", "C"}));
}

TEST(LiveLists, FixedStepsCallTheSameComponentsInTreeOrder) {
    Board b;
    b.log.clear();
    // As long as one fixed step, so each actor gets a single fixed call, and those come before the
    // updates.
    b.e->tick(0.02);
    EXPECT_EQ(b.log, (Log{"fA", "fB", "fC", "A", "B", "C"}));
}

TEST(LiveLists, AFrameWalksOnlyTheComponentsThatTakeItsHooks) {
    Board b;
    std::vector<Actor*> asleep;
    // Objects that never wake and components without hooks are never walked.
    for (int i = 0; i < 50; ++i) {
        GameObject& o = b.e->create("Asleep" + std::to_string(i));
        o.setActive(false);
        auto& a = o.addComponent<Actor>("Z");
        a.out = &b.log;
        asleep.push_back(&a);
        b.e->create("Still" + std::to_string(i)).addComponent<Quiet>();
    }
    auto walked = [&] {
        b.log.clear();
        b.e->tick(0.02);
        auto s = b.e->phaseListSizes();
        return std::vector<size_t>{s.fixed, s.update, s.late};
    };
    walked(); // the new ones start, and are found to lack the hooks they lack
    EXPECT_EQ(walked(), (std::vector<size_t>{3, 3, 0}));
    b.actors[0]->setEnabled(false);
    b.objects[2]->setActive(false);
    EXPECT_EQ(walked(), (std::vector<size_t>{1, 1, 0}));
    EXPECT_EQ(b.log, (Log{"fB", "B"}));
    // Back in their places in tree order, whatever order they come back in.
    b.objects[2]->setActive(true);
    asleep[7]->gameObject().setActive(true);
    b.actors[0]->setEnabled(true);
    walked(); // the woken one starts in this frame
    EXPECT_EQ(walked(), (std::vector<size_t>{4, 4, 0}));
    EXPECT_EQ(b.log, (Log{"fA", "fB", "fC", "fZ", "A", "B", "C", "Z"}));
}

TEST(LiveLists, TheMainCameraFollowsCamerasTagsAndActivity) {
    GameObject* first = nullptr;
    GameObject* second = nullptr;
    auto e = fbtest::openScene([&](Engine& en) {
        first = &en.create("First");
        first->addComponent<fb::Camera>();
        second = &en.create("Second");
        second->addComponent<fb::Camera>();
    });
    // Asks the engine afresh on each call, so a remembered camera that is no longer valid would
    // show up after any of the changes below.
    auto mainObject = [&]() -> GameObject* {
        fb::Camera* c = fb::Camera::main(*e);
        return c ? &c->gameObject() : nullptr;
    };
    EXPECT_EQ(mainObject(), first) << "no tag: the first active camera";
    second->setTag("MainCamera");
    EXPECT_EQ(mainObject(), second);
    // The tag stays on the object, but a disabled camera has no claim, so the untagged one takes
    // over until it is enabled again.
    second->getComponent<fb::Camera>()->setEnabled(false);
    EXPECT_EQ(mainObject(), first);
    second->getComponent<fb::Camera>()->setEnabled(true);
    first->setActive(false);
    EXPECT_EQ(mainObject(), second);
    // No frame runs between this call and the check, so the lookup must ignore the destroyed
    // camera at once.
    e->destroy(*second);
    EXPECT_EQ(mainObject(), nullptr) << "the tagged one is gone and the other is inactive";
    first->setActive(true);
    EXPECT_EQ(mainObject(), first);
    GameObject& third = e->create("Third");
    // Here the tag comes before the camera, the reverse of the second object, so adding a camera
    // must also refresh the choice.
    third.setTag("MainCamera");
    EXPECT_EQ(mainObject(), first) << "a tag without a camera";
    third.addComponent<fb::Camera>();
    EXPECT_EQ(mainObject(), &third);
}

TEST(LiveLists, WorldTransformsFollowEveryAncestorAndReparenting) {
    GameObject *a = nullptr, *b = nullptr, *c = nullptr, *other = nullptr;
    auto e = fbtest::openScene([&](Engine& en) {
        a = &en.create("A");
        b = &en.create("B", a);
        c = &en.create("C", b);
        other = &en.create("Other");
    });
    c->transform().setLocalPosition({1, 0, 0});
    auto near = [](fb::Vec3 p, fb::Vec3 q) { return (p - q).length() < 1e-5f; };
    // Each read gives the engine a world transform to remember, and the next change must make it
    // outdated. Without the reads in between, a stale value could go unnoticed.
    EXPECT_TRUE(near(c->transform().position(), {1, 0, 0}));
    a->transform().setLocalPosition({0, 5, 0});
    EXPECT_TRUE(near(c->transform().position(), {1, 5, 0})) << "a grandparent moved";
    b->transform().setLocalEulerAngles({0, 0, 90});
    // The quarter turn about z points C's local (1, 0, 0) along y, so (0, 5, 0) + (0, 1, 0) = (0,
    // 6, 0).
    EXPECT_TRUE(near(c->transform().position(), {0, 6, 0})) << "the parent turned";
    EXPECT_TRUE(near(c->transform().inverseTransformPoint({0, 6, 0}), {0, 0, 0})) << "the inverse too";
    a->transform().setLocalScale({2, 2, 2});
    EXPECT_TRUE(near(c->transform().lossyScale(), {2, 2, 2}));
    // A's scale doubles the turned offset but not A's own position: 5 + 2 * 1 = 7.
    EXPECT_TRUE(near(c->transform().position(), {0, 7, 0}));
    other->transform().setLocalPosition({10, 0, 0});
    c->setParent(other, false);
    // Passing false keeps C's local (1, 0, 0), so it lands at 10 + 1 = 11, free of the turn and
    // scale of its former ancestors.
    EXPECT_TRUE(near(c->transform().position(), {11, 0, 0})) << "moved under another parent";
    EXPECT_TRUE(near(c->transform().lossyScale(), {1, 1, 1}));
    other->transform().setLocalPosition({20, 0, 0});
    // C must now follow the new parent: 20 + 1 = 21.
    EXPECT_TRUE(near(c->transform().position(), {21, 0, 0}));
    // The inverse has to be renewed as well: C's own world position maps to its local origin.
    EXPECT_TRUE(near(c->transform().worldToLocal().transformPoint({21, 0, 0}), {0, 0, 0}));
}

TEST(LiveLists, RewritingAValueATransformHoldsChangesNothing) {
    GameObject *a = nullptr, *b = nullptr;
    auto e = fbtest::openScene([&](Engine& en) {
        a = &en.create("A");
        b = &en.create("B", a);
    });
    fb::Transform& t = a->transform();
    t.setLocalPosition({1, 2, 3});
    t.setLocalEulerAngles({0, 30, 90});
    t.setLocalScale({2, 2, 2});
    const uint64_t v = b->transform().version();
    const fb::Vec3 seen = b->transform().position();
    t.setLocalPosition({1, 2, 3});
    t.setLocalEulerAngles({0, 30, 90});
    t.setLocalScale({2, 2, 2});
    t.setPosition(t.position());
    EXPECT_EQ(b->transform().version(), v) << "the same values again are no change";
    EXPECT_EQ(b->transform().position(), seen);
    t.setLocalPosition({1, 2, 4});
    EXPECT_NE(b->transform().version(), v);
    // -0 is another value than 0: it is written as given.
    t.setLocalPosition({0, 0, 0});
    const uint64_t w = t.version();
    t.setLocalPosition({-0.0f, 0, 0});
    EXPECT_NE(t.version(), w);
    EXPECT_TRUE(std::signbit(t.localPosition().x));
}

} // namespace
