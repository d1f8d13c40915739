/*
 * Checks tweens in two ways: a runner attached to a scene object, stepped by running the engine
 * for set spans of time, and a bare Tween advanced by hand.
 */
#include "engine/tween/TweenRunner.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

TEST(Tween, MovesAnObjectOverScaledTimeAndReportsTheEnd) {
    fb::GameObject* obj = nullptr;
    auto e = fbtest::openScene([&](fb::Engine& en) { obj = &en.create("Banner"); });
    auto& runner = fb::TweenRunner::on(*obj);
    bool done = false;
    auto id = runner.moveLocal({6, 0, 0}, 1.0, fb::Tween::Ease::Linear, [&] { done = true; });
    e->runSeconds(0.5);
    // Linear motion over one second covers 6 units, so half a second gives 3; the 0.15 tolerance
    // allows 0.025 s of frame rounding.
    EXPECT_NEAR(obj->transform().localPosition().x, 3, 0.15);
    e->time().setTimeScale(0);
    e->runSeconds(2);
    EXPECT_NEAR(obj->transform().localPosition().x, 3, 0.15);
    e->time().setTimeScale(1);
    // The frozen two seconds add nothing, so scaled time totals 0.5 + 0.6 = 1.1 s, just past the
    // end.
    e->runSeconds(0.6);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(obj->transform().localPosition().x, 6);
    EXPECT_FALSE(runner.running(id));
}

TEST(Tween, PauseRewindStopAndPingPong) {
    fb::GameObject* obj = nullptr;
    auto e = fbtest::openScene([&](fb::Engine& en) { obj = &en.create("Logo"); });
    auto& runner = fb::TweenRunner::on(*obj);
    EXPECT_EQ(&runner, &fb::TweenRunner::on(*obj));
    auto id = runner.scaleTo({2, 2, 2}, 1.0, fb::Tween::Ease::Linear);
    e->runSeconds(0.5);
    runner.pause(id);
    float paused = obj->transform().localScale().x;
    e->runSeconds(0.5);
    EXPECT_FLOAT_EQ(obj->transform().localScale().x, paused);
    runner.rewind(id);
    EXPECT_FLOAT_EQ(obj->transform().localScale().x, 1);
    runner.stop(id);
    EXPECT_EQ(runner.count(), 0u);

    fb::Tween pp({0, 0, 0, 0}, {1, 0, 0, 0}, 1.0, fb::Tween::Ease::Linear, nullptr);
    pp.setPingPong(true);
    // Reaching the full duration must not finish a ping-pong tween, so advance still returns true.
    EXPECT_TRUE(pp.advance(1.0));
    EXPECT_TRUE(pp.advance(0.5));
    EXPECT_NEAR(pp.sample(0.5)[0], 0.5, 1e-5);
}
