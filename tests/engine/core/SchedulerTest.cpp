/*
 * Steps scenes frame by frame and checks when delayed calls and coroutine sequences run, stop and
 * resume. Blinker supplies a repeating call and a sequence, while Seq records each stage it passes
 * so that the order can be compared as a list. The frame counts rest on 60 frames a second.
 */
#include "engine/core/DemoScene.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

using namespace fbtest;
using fb::Engine;

namespace {

struct Seq : fb::Component {
    FB_COMPONENT(Seq)
    std::vector<std::string> steps;
    bool go = false;
    fb::Sequence Child() {
        steps.push_back("child-in");
        co_await fb::Wait(0.5);
        steps.push_back("child-out");
    }
    fb::Sequence Main() {
        steps.push_back("begin");
        co_await fb::WaitUntil([this] { return go; });
        steps.push_back("go");
        co_await Child();
        steps.push_back("after-child");
        co_await fb::WaitRealtime(1);
        steps.push_back("real");
        co_await fb::EndOfFrame();
        steps.push_back("eof");
    }
};

} // namespace

TEST(Scheduler, DelayedCallFiresAfterItsScaledDelayAndCanBeCancelled) {
    auto e = openScene(buildDemoScene);
    auto* b = e->findObjectOfType<Blinker>();
    e->runFrames(29);
    EXPECT_EQ(b->blinks, 0);
    e->runFrames(2);
    EXPECT_EQ(b->blinks, 1);
    b->invoke("Blink", 1, 0.25);
    // The first repeat comes after 1 s, then one every 0.25 s: 1.0, 1.25 and 1.5 fall within 1.6
    // s, taking the count from 1 to 4.
    e->runSeconds(1.6);
    EXPECT_EQ(b->blinks, 4);
    EXPECT_TRUE(b->isInvoking("Blink"));
    b->cancelInvoke("Blink");
    e->runSeconds(1);
    EXPECT_EQ(b->blinks, 4);
}

TEST(Scheduler, UnknownOperationIsLoggedNotFatal) {
    auto e = openScene(buildDemoScene);
    auto* b = e->findObjectOfType<Blinker>();
    b->invoke("NoSuchThing", 0.1);
    e->runFrames(10);
    bool logged = false;
    for (auto& l : fb::Log::lines())
        logged |= l.find("NoSuchThing") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(Scheduler, SequenceWaitsScaledTimeAndFreezesAtTimeScaleZero) {
    auto e = openScene(buildDemoScene);
    auto* b = e->findObjectOfType<Blinker>();
    e->runSeconds(0.9);
    EXPECT_FALSE(b->lit);
    e->time().setTimeScale(0);
    e->runSeconds(5);
    EXPECT_FALSE(b->lit);
    e->time().setTimeScale(1);
    e->runSeconds(0.2);
    EXPECT_TRUE(b->lit);
    EXPECT_FALSE(e->findPath("Lamp")->activeSelf());
    e->runSeconds(1.1);
    // Scaled time stood still while the scale was 0: one second, a frame, one second.
    EXPECT_NEAR(b->finishedAt, 2.0 + 1.0 / 60, 0.02);
}

TEST(Scheduler, SequenceEndsWithItsObjectAndNeverResumesOnADeadOne) {
    auto e = openScene(buildDemoScene);
    auto* b = e->findObjectOfType<Blinker>();
    e->runSeconds(0.5);
    b->gameObject().setActive(false);
    e->runSeconds(3);
    // Switching the object back on must not revive the sequence. About half a second of its first
    // wait was left, so 3 s would be ample to light the board.
    b->gameObject().setActive(true);
    e->runSeconds(3);
    EXPECT_FALSE(b->lit);
    EXPECT_EQ(e->scheduler().sequenceCount(), 0u);

    auto e2 = openScene(buildDemoScene);
    auto* b2 = e2->findObjectOfType<Blinker>();
    e2->destroy(b2->gameObject());
    e2->runSeconds(3);
    EXPECT_EQ(e2->scheduler().sequenceCount(), 0u);
}

TEST(Scheduler, NestedSequenceConditionRealtimeAndEndOfFrame) {
    Seq* s = nullptr;
    auto e = openScene([&](Engine& en) { s = &en.create("S").addComponent<Seq>(); });
    // startSequence runs Main up to its first wait at once, so "begin" is there before any frame.
    s->startSequence(s->Main());
    EXPECT_EQ(s->steps, (std::vector<std::string>{"begin"}));
    e->runFrames(5);
    s->go = true;
    e->runFrames(1);
    EXPECT_EQ(s->steps, (std::vector<std::string>{"begin", "go", "child-in"}));
    e->time().setTimeScale(0.5f);
    // At half scale the child's 0.5 s wait takes 1 s of run time: 0.9 s gives only 0.45, and 0.2 s
    // more gives 0.55.
    e->runSeconds(0.9);
    EXPECT_EQ(s->steps.size(), 3u);
    e->runSeconds(0.2);
    EXPECT_EQ(s->steps.back(), "after-child");
    // WaitRealtime ignores the scale, so 1.1 s covers its full second; a scaled wait would still
    // be pending.
    e->runSeconds(1.1);
    EXPECT_EQ(s->steps.back(), "eof");
}
