/*
 * Drives an Animator state machine on a UI panel inside a running scene. The fixture registers
 * clips and transitions while the scene is built; each test then sets triggers or flags, runs
 * frames, and reads back the state name and the animated scale, alpha or position. Conditions take
 * effect as the engine runs, so a test must step it before checking.
 */
#include "engine/ui/Animator.h"
#include "UiTestSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"

#include <gtest/gtest.h>

namespace fb::ui {
namespace {

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = fbtest::openScene([](Engine& e) {
            Canvas& c = widgets::canvas(e);
            GameObject& o =
                widgets::panel(c.gameObject(), "Result", {0.5f, 0.5f}, {0, 0}, {300, 300}).gameObject();
            auto& a = o.addComponent<Animator>();
            a.addState("Idle", Animator::Clip{});
            Animator::Clip win = Animator::popIn(0.5f);
            // Once the 0.5 s pop-in ends, Win moves to Glow without a trigger; the 0.6 s run in
            // the first test relies on this.
            win.next = "Glow";
            a.addState("Win", win);
            a.addState("Glow", Animator::pulse());
            Animator::Clip loss;
            loss.duration = 0.4f;
            loss.tracks.push_back({Animator::Property::Alpha, {1, 0, 0}, {0.3f, 0, 0}});
            a.addState("Loss", loss);
            Animator::Clip found;
            found.tracks.push_back({Animator::Property::Position, {0, 0, 0}, {0, 100, 0}});
            a.addState("Found", found);
            a.addTriggerTransition(Animator::AnyState, "Win", "Win");
            a.addTriggerTransition(Animator::AnyState, "Loss", "Loss");
            // This transition leaves from Idle only, unlike the two above, which fire from
            // whichever state is current.
            a.addBoolTransition("Idle", "IsMatched", true, "Found");
        });
        obj = engine->find("Result");
        anim = obj->getComponent<Animator>();
    }
    // Owns the scene; the two raw pointers below are borrowed from it and valid only while it
    // lives.
    std::unique_ptr<Engine> engine;
    GameObject* obj = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, TriggersPlayTheirClipThenMoveOn) {
    EXPECT_EQ(anim->currentState(), "Idle");
    anim->setTrigger("Win");
    engine->runFrames(1);
    EXPECT_EQ(anim->currentState(), "Win");
    EXPECT_FALSE(anim->triggerSet("Win")); // consumed
    EXPECT_LT(obj->transform().localScale().x, 1.0f);
    engine->runSeconds(0.6);
    EXPECT_EQ(anim->currentState(), "Glow");
}

TEST_F(AnimatorTest, FadeGoesThroughACanvasGroupAndFlagsSwitchStates) {
    anim->setTrigger("Loss");
    // The fade lasts 0.4 s, so by 0.5 s alpha has reached its end value and must stay at 0.3.
    engine->runSeconds(0.5);
    auto* g = obj->getComponent<CanvasGroup>();
    ASSERT_NE(g, nullptr);
    EXPECT_NEAR(g->alpha, 0.3f, 1e-4f);

    // Loss has no route to Found, so the test returns to Idle before raising the flag.
    anim->play("Idle");
    anim->setBool("IsMatched", true);
    engine->runSeconds(0.5);
    EXPECT_EQ(anim->currentState(), "Found");
    EXPECT_NEAR(obj->transform().localPosition().y, 100, 1e-3f);
    // The moved offset moves the laid-out rectangle too.
    EXPECT_NEAR(obj->getComponent<RectTransform>()->canvasRect().center().y, 1060, 1e-3f);
    // Unknown states are ignored.
    anim->play("Nope");
    EXPECT_EQ(anim->currentState(), "Found");
}

TEST_F(AnimatorTest, UnusedTriggerWaitsUntilReset) {
    // No transition names this trigger, so nothing consumes it and it stays set across frames.
    anim->setTrigger("Unused");
    engine->runFrames(3);
    EXPECT_TRUE(anim->triggerSet("Unused"));
    anim->resetTrigger("Unused");
    EXPECT_FALSE(anim->triggerSet("Unused"));
}

} // namespace
} // namespace fb::ui
