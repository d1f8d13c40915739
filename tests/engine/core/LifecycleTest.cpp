/*
 * Checks the order of component hooks and the moment at which changes to a scene take effect.
 * Scenes are built in a callback, journals append to the fixture's log, and the tests step frames
 * and compare the log or the engine's lookups with what is expected. Activation acts at once,
 * while a destroy or scene load asked for during a frame waits for the end of that frame.
 */
#include "engine/core/DemoScene.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

using namespace fbtest;
using fb::Engine;
using fb::GameObject;

namespace {

struct Fixture : ::testing::Test {
    // Lives in the fixture so that it outlasts the engine, which is a local of each test and whose
    // journals point here.
    std::vector<std::string> log;
    // Label and target are set after addComponent returns. While a scene is being built that is
    // early enough, because awake runs later and can then be logged.
    Journal& journal(GameObject& o, const std::string& label) {
        auto& j = o.addComponent<Journal>();
        j.label = label;
        j.out = &log;
        return j;
    }
};

} // namespace

TEST_F(Fixture, SceneOpenRunsEveryAwakeBeforeAnyStart) {
    auto e = openScene([&](Engine& en) {
        journal(en.create("A"), "A");
        journal(en.create("B"), "B");
    });
    // No frame has run: opening the scene already includes the starts. They form a second pass, so
    // a start() can rely on the awake of every object in the scene.
    EXPECT_EQ(log,
              (std::vector<std::string>{"A:awake", "A:enable", "B:awake", "B:enable", "A:start", "B:start"}));
}

TEST_F(Fixture, InactiveObjectAwakesOnFirstActivationAndStartsBeforeItsFirstUpdate) {
    Journal* j = nullptr;
    GameObject* obj = nullptr;
    auto e = openScene([&](Engine& en) {
        obj = &en.create("Late");
        j = &journal(*obj, "L");
        obj->setActive(false);
    });
    EXPECT_TRUE(log.empty());
    e->runFrames(2);
    EXPECT_EQ(j->updates, 0);
    obj->setActive(true);
    // Awake and enable happen inside setActive itself, while start waits for the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"L:awake", "L:enable"}));
    e->runFrames(1);
    EXPECT_EQ(log.back(), "L:start");
    EXPECT_EQ(j->updates, 1);
    obj->setActive(false);
    obj->setActive(true);
    e->runFrames(1);
    // Switching off and on again adds a disable and an enable but no second awake or start, since
    // those run once per component.
    EXPECT_EQ(log, (std::vector<std::string>{"L:awake", "L:enable", "L:start", "L:disable", "L:enable"}));
}

TEST_F(Fixture, ChildFollowsParentActivationAndDisabledComponentsSkipUpdates) {
    Journal* child = nullptr;
    GameObject* parent = nullptr;
    auto e = openScene([&](Engine& en) {
        parent = &en.create("P");
        child = &journal(en.create("C", parent), "C");
    });
    parent->setActive(false);
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
    // The child keeps its own flag while the parent is off, which is why it comes back when the
    // parent does.
    EXPECT_TRUE(child->gameObject().activeSelf());
    EXPECT_EQ(log.back(), "C:disable");
    parent->setActive(true);
    child->setEnabled(false);
    e->runFrames(3);
    // The object is active again, so it is the component's own flag that holds the updates back.
    EXPECT_EQ(child->updates, 0);
    child->setEnabled(true);
    e->runFrames(1);
    EXPECT_EQ(child->updates, 1);
}

TEST_F(Fixture, DestroyTakesEffectAtTheEndOfTheFrameAndEmptiesHandles) {
    struct Killer : fb::Component {
        FB_COMPONENT(Killer)
        fb::Ref<GameObject> victim;
        bool sawAliveAfterDestroy = false;
        void update() override {
            if (GameObject* v = victim.get()) {
                engine().destroy(*v);
                // The handle still reads as alive here, because destroy() only marks the object
                // during a frame.
                sawAliveAfterDestroy = static_cast<bool>(victim);
            }
        }
    };
    Killer* k = nullptr;
    fb::Ref<Journal> jref;
    auto e = openScene([&](Engine& en) {
        auto& v = en.create("Victim");
        jref = fb::Ref<Journal>(&journal(v, "V"));
        k = &en.create("K").addComponent<Killer>();
        k->victim = fb::Ref<GameObject>(&v);
    });
    e->runFrames(1);
    EXPECT_TRUE(k->sawAliveAfterDestroy);
    EXPECT_FALSE(k->victim);
    EXPECT_FALSE(jref);
    EXPECT_EQ(log.back(), "V:destroy");
    EXPECT_EQ(e->find("Victim"), nullptr);
}

TEST_F(Fixture, FixedStepsFollowScaledTime) {
    Journal* j = nullptr;
    auto e = openScene([&](Engine& en) { j = &journal(en.create("A"), "A"); });
    e->runFrames(60);
    // 60 frames of 1/60 s make one second, which holds 50 fixed steps of 0.02 s.
    EXPECT_EQ(j->fixedUpdates, 50);
    e->time().setTimeScale(0);
    e->runFrames(60);
    EXPECT_EQ(j->fixedUpdates, 50);
    // A time scale of zero stops the fixed steps but not the updates: 60 + 60 = 120.
    EXPECT_EQ(j->updates, 120);
    // Sixty frames at this scale add about 0.00001 s, far less than a fixed step, yet the frame
    // time must not be rounded down to zero.
    e->time().setTimeScale(0.00001f);
    e->runFrames(60);
    EXPECT_EQ(j->fixedUpdates, 50);
    EXPECT_GT(e->time().deltaTime(), 0.0f);
}

TEST_F(Fixture, ReparentKeepsWorldPosition) {
    GameObject *a = nullptr, *b = nullptr;
    auto e = openScene([&](Engine& en) {
        a = &en.create("A");
        a->transform().setPosition({10, 0, 0});
        a->transform().setLocalScale({2, 2, 2});
        b = &en.create("B");
        b->transform().setPosition({3, 4, 0});
    });
    b->setParent(a);
    EXPECT_NEAR(b->transform().position().x, 3, 1e-5);
    EXPECT_NEAR(b->transform().position().y, 4, 1e-5);
    // A sits at x = 10 with scale 2, so world x = 3 becomes local (3 - 10) / 2 = -3.5.
    EXPECT_NEAR(b->transform().localPosition().x, -3.5, 1e-5);
    EXPECT_EQ(e->findPath("A/B"), b);
    // Passing false keeps the local values instead of the world position, so -3.5 becomes the
    // world x once there is no parent.
    b->setParent(nullptr, false);
    EXPECT_NEAR(b->transform().position().x, -3.5, 1e-5);
}

TEST_F(Fixture, InstantiatePointsReferencesInsideTheCopyAtTheCopies) {
    GameObject* tmpl = nullptr;
    auto e = openScene([&](Engine& en) {
        tmpl = &en.create("Tmpl");
        auto& lamp = en.create("Lamp", tmpl);
        tmpl->addComponent<Blinker>().lamp = fb::Ref<GameObject>(&lamp);
        tmpl->setTag("Prefab");
    });
    GameObject& copy = e->instantiate(*tmpl);
    auto* b = copy.getComponent<Blinker>();
    ASSERT_NE(b, nullptr);
    // If the handle were copied as it stood, the copied blinker would switch off the template's
    // lamp instead of its own.
    EXPECT_EQ(b->lamp.get(), copy.findChild("Lamp"));
    EXPECT_NE(b->lamp.get(), tmpl->findChild("Lamp"));
    EXPECT_EQ(copy.tag(), "Prefab");
    // The template is itself an object in the scene, so it is counted along with its copy.
    EXPECT_EQ(e->findGameObjectsWithTag("Prefab").size(), 2u);
}

TEST_F(Fixture, SurvivorsOutliveLoadsAndSingletonHandlesOfUnloadedScenesReadEmpty) {
    // Static like the instance handle of a singleton: it outlives the scene, so it must read empty
    // after an unload and not dangle.
    static fb::Ref<Journal> instance;
    auto e = makeEngine();
    e->addScene("One", [&](Engine& en) {
        auto& keep = en.create("Keeper");
        journal(keep, "K");
        en.dontDestroyOnLoad(keep);
        instance = fb::Ref<Journal>(&journal(en.create("Local"), "L"));
    });
    e->addScene("Two", [](Engine&) {});
    e->openScene(0);
    EXPECT_TRUE(instance);
    // Called between frames, so the switch is complete when the call returns.
    e->loadScene("Two");
    EXPECT_FALSE(instance);
    EXPECT_NE(e->find("Keeper"), nullptr);
    EXPECT_EQ(e->activeScene()->name(), "Two");
    e->reloadActiveScene();
    EXPECT_NE(e->find("Keeper"), nullptr);
}

TEST_F(Fixture, LoadRequestedDuringAFrameOpensAtItsEnd) {
    struct Loader : fb::Component {
        FB_COMPONENT(Loader)
        int after = 0;
        void update() override {
            // Opening the scene on the spot would destroy the component whose update is still
            // running.
            engine().loadScene(1);
            ++after;
        }
    };
    auto e = makeEngine();
    e->addScene("A", [](Engine& en) { en.create("L").addComponent<Loader>(); });
    e->addScene("B", [](Engine&) {});
    e->openScene(0);
    auto* l = e->findObjectOfType<Loader>();
    e->runFrames(1);
    EXPECT_EQ(e->activeScene()->name(), "B");
    EXPECT_EQ(e->findObjectOfType<Loader>(), nullptr);
    (void)l;
}

TEST_F(Fixture, FindsByTagNameAndTypeSkipInactiveObjects) {
    auto e = openScene([&](Engine& en) {
        en.create("W1").setTag("WhiteDisc");
        auto& w2 = en.create("W2");
        w2.setTag("WhiteDisc");
        w2.setActive(false);
        journal(en.create("J"), "J");
    });
    EXPECT_EQ(e->findGameObjectsWithTag("WhiteDisc").size(), 1u);
    EXPECT_EQ(e->findWithTag("WhiteDisc")->name(), "W1");
    EXPECT_EQ(e->find("W2"), nullptr);
    // Lookup by path reaches inactive objects, unlike the lookups by name and by tag.
    EXPECT_NE(e->findPath("W2"), nullptr);
    EXPECT_NE(e->findObjectOfType<Journal>(), nullptr);
    EXPECT_EQ(e->findComponentsByClass("Journal").size(), 1u);
}

namespace {
// Counts the frames it took part in. It is brought up in an update, ahead of the first frame's
// endFrame, so three frames give 3 and not 2.
struct LateSystem : fb::EngineSystem {
    explicit LateSystem(Engine&) {}
    int frames = 0;
    void endFrame() override { ++frames; }
};
struct SystemMaker : fb::Component {
    FB_COMPONENT(SystemMaker)
    void update() override { engine().system<LateSystem>(); }
};
} // namespace

TEST(Systems, ASystemBroughtUpDuringAFrameJoinsTheLoopSafely) {
    auto e = openScene([](Engine& en) {
        // Several makers, so the system is asked for again in the same pass that created it.
        for (int i = 0; i < 3; ++i)
            en.create("Maker").addComponent<SystemMaker>();
    });
    e->runFrames(3);
    ASSERT_NE(e->findSystem<LateSystem>(), nullptr);
    // It joins the loop at the next phase of the frame that made it.
    EXPECT_EQ(e->findSystem<LateSystem>()->frames, 3);
}

namespace {
struct SelfRemover : fb::Component {
    FB_COMPONENT(SelfRemover)
    void awake() override { engine().destroy(gameObject()); }
};
} // namespace

TEST_F(Fixture, AnObjectThatRemovesItselfWhileTheSceneOpensIsGoneAfterTheOpenAndOthersStillStart) {
    auto e = openScene([&](Engine& en) {
        auto& dup = en.create("Duplicate");
        dup.addComponent<SelfRemover>();
        journal(dup, "D");
        journal(en.create("After"), "A");
    });
    EXPECT_EQ(e->findPath("Duplicate"), nullptr);
    // D is still enabled after asking for its own removal, but it never starts. Its disable and
    // destroy come once the others have started.
    EXPECT_EQ(log, (std::vector<std::string>{"D:awake", "D:enable", "A:awake", "A:enable", "A:start",
                                             "D:disable", "D:destroy"}));
}
