/*
 * Runs UI input end to end on a headless engine: a test sends pointer, text or key events to the
 * engine's input, runs a frame so that the UI acts on them, then reads widget state and the calls
 * counted by a bound Counter. The fixture builds a fresh menu for each of its tests, and the
 * expected points and edges follow from its fixed layout. The canvas-order test builds its own
 * scene and asks the UI system directly what lies under a point. Checks made after an event depend
 * on that frame having run, while rectangle and hit queries are also made straight after a change,
 * with no frame between.
 */
#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"

#include <gtest/gtest.h>

namespace fb::ui {
namespace {

using fbtest::Counter;

/// A menu: a panel with a button, a slider, a toggle, a text field, and a counter to bind to.
class UiInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = fbtest::openScene([](Engine& e) {
            e.create("Logic").addComponent<Counter>();
            Canvas& c = widgets::canvas(e);
            // On the 1080 x 1920 canvas the panel is centred at (540, 960), so it spans x 90 to
            // 990 and y 260 to 1660. The raw points tapped in the tests rely on these edges.
            Image& panel = widgets::panel(c.gameObject(), "Panel", {0.5f, 0.5f}, {0, 0}, {900, 1400});
            GameObject& p = panel.gameObject();
            // The offset is from the panel's centre: the button's centre is (540, 1360) and it
            // spans x 290 to 790 and y 1280 to 1440.
            widgets::button(p, "Play", "PLAY", {0.5f, 0.5f}, {0, 400}, {500, 160});
            widgets::slider(p, "Volume", {0.5f, 0.5f}, {0, 100}, {600, 60}, 0.5f);
            widgets::toggle(p, "Sound", "Sound", {0.5f, 0.5f}, {0, -100}, {400, 80}, true);
            widgets::inputField(p, "Name", "Your name", {0.5f, 0.5f}, {0, -300}, {600, 120});
        });
        counter = engine->find("Logic")->getComponent<Counter>();
        play = engine->find("Play")->getComponent<Button>();
        // The operation is found by name, so the string must match the one that Counter registers
        // in reflect().
        play->onClick.addOp(*counter, "Hit");
    }
    std::unique_ptr<Engine> engine;
    Counter* counter = nullptr;
    Button* play = nullptr;
};

TEST_F(UiInputTest, LayoutPlacesAnchoredRectsOnTheCanvas) {
    auto* rt = engine->find("Play")->getComponent<RectTransform>();
    Rect r = rt->canvasRect();
    // The anchor is the middle of the canvas, x 540; half the button's width of 500 comes off it,
    // so the left edge is 290.
    EXPECT_FLOAT_EQ(r.x, 540 - 250);
    EXPECT_FLOAT_EQ(r.y, 960 + 400 - 80);
    EXPECT_FLOAT_EQ(r.w, 500);
    // Stretched children fill their parent less the insets; the parent's scale carries down.
    engine->find("Panel")->transform().setLocalScale({0.5f, 0.5f, 1});
    Rect half = rt->canvasRect();
    // The panel's scale of 0.5 shrinks both the size and the offset: 500 becomes 250, and the 400
    // above the centre becomes 200. No frame runs in between, so the rectangle has to be worked
    // out from the current transforms.
    EXPECT_FLOAT_EQ(half.w, 250);
    EXPECT_FLOAT_EQ(half.center().y, 960 + 200);
    // A wider screen: the canvas stays 1920 tall and grows wider.
    engine->find("Panel")->transform().setLocalScale({1, 1, 1});
    engine->device().setScreenSize(2000, 1920);
    // At 2000 x 1920 the height still matches the canvas, so one unit stays one pixel and the
    // middle moves from 540 to 1000.
    EXPECT_FLOAT_EQ(rt->canvasRect().center().x, 1000);
}

TEST_F(UiInputTest, TapOnButtonRunsItsBoundOperationAndTheWorldNeverSeesIt) {
    fbtest::tap(*engine, fbtest::centreOf(*engine->find("Play")));
    EXPECT_EQ(counter->hits, 1);
    // A tap on the panel but off the button: the UI takes it (no click, but over UI).
    engine->input().pointerDown({540, 1600});
    engine->runFrames(1);
    // The point (540, 1600) is inside the panel, whose top is 1660, but above the button, whose
    // top is 1440.
    EXPECT_TRUE(engine->pointerOverUi());
    engine->input().pointerUp({540, 1600});
    engine->runFrames(1);
    EXPECT_EQ(counter->hits, 1);
    // Outside every graphic, the pointer is the world's.
    engine->input().pointerDown({10, 10});
    engine->runFrames(1);
    // x 10 lies left of the panel's edge at 90, and the canvas itself does not count as a graphic.
    EXPECT_FALSE(engine->pointerOverUi());
    engine->input().pointerUp({10, 10});
    engine->runFrames(1);
}

TEST(UiCanvases, ThePressGoesToTheTopCanvasWhereverItStandsInTheTree) {
    // Canvases under plain objects, among many objects that are no UI, made before and after the scene
    // opened: the one with the highest sorting order takes the press, the later of two equal ones, and a
    // canvas that is off or on an inactive object takes nothing.
    GameObject* deep = nullptr;
    auto e = fbtest::openScene([&](Engine& en) {
        // The plain objects come before the canvas in creation order, so finding it cannot depend
        // on it being among the first objects.
        for (int i = 0; i < 200; ++i)
            en.create("Prop" + std::to_string(i));
        deep = &en.create("Holder", &en.create("World"));
        widgets::fullScreen(widgets::canvas(en, "Low", 0).gameObject(), "LowCard", Color::white());
    });
    // Adds a canvas with a full-screen card to the open scene and returns the card, not the
    // canvas. Callers reach the canvas through parent(), which is where it has to be disabled or
    // deactivated.
    auto put = [&](const std::string& name, int order, GameObject* under) {
        Canvas& c = widgets::canvas(*e, name, order);
        if (under) c.gameObject().setParent(under, false);
        return &widgets::fullScreen(c.gameObject(), name + "Card", Color::white()).gameObject();
    };
    UiSystem& ui = e->system<UiSystem>();
    // Names the card hit at the middle of the screen. Each card fills the screen, so sorting order
    // alone decides. No frame is run before asking, so a canvas just added, moved or switched off
    // must already count.
    auto top = [&] {
        Graphic* g = ui.hitTest({540, 960}).graphic;
        return g ? g->gameObject().name() : std::string("none");
    };
    EXPECT_EQ(top(), "LowCard");
    put("High", 5, deep);
    EXPECT_EQ(top(), "HighCard");
    put("Equal", 5, nullptr);
    EXPECT_EQ(top(), "EqualCard") << "the later of two equal orders";
    // Order 9 would beat the two canvases at 5, so the answer stays EqualCard only if the disabled
    // and the inactive canvas are both passed over.
    GameObject* off = put("Off", 9, nullptr);
    off->parent()->getComponent<Canvas>()->setEnabled(false);
    GameObject* hidden = put("Hidden", 9, deep);
    hidden->parent()->setActive(false);
    EXPECT_EQ(top(), "EqualCard");
    e->destroy(*e->find("Equal"));
    EXPECT_EQ(top(), "HighCard");
    // Once active again, the canvas wins by its order of 9 although it sits deep in the tree.
    hidden->parent()->setActive(true);
    EXPECT_EQ(top(), "HiddenCard");
}

TEST_F(UiInputTest, PressedLookAndReleaseOutsideDoesNotClick) {
    Vec2 c = fbtest::centreOf(*engine->find("Play"));
    engine->input().pointerDown(c);
    engine->runFrames(1);
    EXPECT_TRUE(play->pressed());
    EXPECT_FLOAT_EQ(play->transform().localScale().x, 0.95f);
    // Only y changes: 200 is below the button's lower edge at 1280 and below the panel too, so the
    // release happens off the button that took the press.
    engine->input().pointerMove({c.x, 200});
    engine->runFrames(1);
    engine->input().pointerUp({c.x, 200});
    engine->runFrames(1);
    EXPECT_FALSE(play->pressed());
    EXPECT_FLOAT_EQ(play->transform().localScale().x, 1.0f);
    EXPECT_EQ(counter->hits, 0);
}

TEST_F(UiInputTest, NonInteractableButtonsIgnoreTapsAndClicks) {
    play->setInteractable(false);
    fbtest::tap(*engine, fbtest::centreOf(*engine->find("Play")));
    // A direct click() has to obey the flag as well, not just taps that arrive through the
    // pointer.
    play->click();
    EXPECT_EQ(counter->hits, 0);
    // Read through the base type, so the answer is the one that code holding any Clickable gets.
    EXPECT_FALSE(static_cast<Clickable*>(play)->interactable());
    // The button's own flag is restored first, so that the group on its parent is the only thing
    // left to block the next tap.
    play->setInteractable(true);
    engine->find("Panel")->addComponent<CanvasGroup>().interactable = false;
    fbtest::tap(*engine, fbtest::centreOf(*engine->find("Play")));
    EXPECT_EQ(counter->hits, 0);
    // A hidden panel's button is not there at all.
    engine->find("Panel")->getComponent<CanvasGroup>()->interactable = true;
    engine->find("Panel")->setActive(false);
    // The point is the button's centre. A null result means that the panel behind it is gone from
    // the raycast too.
    EXPECT_EQ(engine->system<UiSystem>().raycast({540, 1360}), nullptr);
}

TEST_F(UiInputTest, BindingsPassFixedArgumentsAndSkipMissingTargets) {
    play->onClick.removeAllListeners();
    // The 7 is stored with the binding, since a click carries no value of its own to pass on.
    play->onClick.addOp(*counter, "HitWith", {7});
    int fn = 0;
    play->onClick.addListener([&] { ++fn; });
    play->click();
    EXPECT_EQ(counter->lastArg, 7);
    EXPECT_EQ(fn, 1);
    // The bound operation loses its target here, yet the next click must still reach the listener.
    // The fixture's counter pointer is not to be read after this.
    engine->destroy(*engine->find("Logic"));
    play->click();
    EXPECT_EQ(fn, 2);
}

TEST_F(UiInputTest, SliderFollowsTheDragAndReportsChanges) {
    auto* s = engine->find("Volume")->getComponent<Slider>();
    s->onValueChanged.addOp(*counter, "SetVolume");
    std::vector<float> seen;
    s->onValueChanged.addListener([&](const float& v) { seen.push_back(v); });
    // The handle's parent is the track it moves along, so a fraction of this rectangle's width is
    // the slider's value. The drag starts at 0.5, the initial value, and its four steps aim at
    // 0.6, 0.7, 0.8 and 0.9.
    Rect r = s->handleRect->parentRect()->screenRect();
    fbtest::drag(*engine, {r.x + r.w * 0.5f, r.center().y}, {r.x + r.w * 0.9f, r.center().y}, 4);
    EXPECT_NEAR(s->value(), 0.9f, 1e-4f);
    EXPECT_NEAR(counter->lastValue, 0.9f, 1e-4f);
    EXPECT_GE(seen.size(), 3u);
    // Past the end clamps; the handle and fill follow.
    fbtest::drag(*engine, {r.center().x, r.center().y}, {r.x - 200, r.center().y}, 2);
    // The drag ends 200 pixels left of the track, which would be a negative value without the
    // clamp.
    EXPECT_FLOAT_EQ(s->value(), 0.0f);
    EXPECT_FLOAT_EQ(s->handleRect->anchorMin.x, 0.0f);
    EXPECT_FLOAT_EQ(s->fillRect->anchorMax.x, 0.0f);
    // Not interactable: no change.
    s->setInteractable(false);
    // A tap at the middle would set 0.5 if the slider still took input.
    fbtest::tap(*engine, r.center());
    EXPECT_FLOAT_EQ(s->value(), 0.0f);
}

TEST_F(UiInputTest, ToggleFlipsAndShowsItsMark) {
    auto* t = engine->find("Sound")->getComponent<Toggle>();
    // Starts as true so that a false afterwards proves the listener ran; the toggle itself begins
    // switched on.
    bool last = true;
    t->onValueChanged.addListener([&](const bool& v) { last = v; });
    fbtest::tap(*engine, fbtest::centreOf(*engine->find("Sound")));
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(last);
    EXPECT_FALSE(t->graphic->gameObject().activeSelf());
    t->click();
    engine->runFrames(1);
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(t->graphic->gameObject().activeSelf());
}

TEST_F(UiInputTest, TextFieldTakesTypedTextWhileFocused) {
    auto* f = engine->find("Name")->getComponent<InputField>();
    f->characterLimit = 6;
    std::string ended;
    f->onEndEdit.addListener([&](const std::string& s) { ended = s; });
    // Nothing has focus yet, so this text must be dropped and not kept for the field that is
    // focused later.
    engine->input().typeText("ignored");
    engine->runFrames(1);
    EXPECT_EQ(f->text(), "");
    fbtest::tap(*engine, fbtest::centreOf(*engine->find("Name")));
    EXPECT_TRUE(f->focused());
    // The last character is one letter in two bytes. The Backspace below must remove both, as
    // taking one byte would leave broken UTF-8.
    engine->input().typeText("Ann\xC3\xA9");
    engine->runFrames(1);
    EXPECT_EQ(f->text(), "Ann\xC3\xA9");
    engine->input().keyEvent(Key::Backspace, true);
    engine->runFrames(1);
    engine->input().keyEvent(Key::Backspace, false);
    engine->runFrames(1);
    EXPECT_EQ(f->text(), "Ann"); // a whole UTF-8 character went
    // Three characters are already there, so only the first three of these six fit.
    engine->input().typeText("abcdef");
    engine->runFrames(1);
    EXPECT_EQ(f->text(), "Annabc"); // limit of 6 characters
    EXPECT_EQ(f->textComponent->text, "Annabc");
    EXPECT_FALSE(f->placeholder->gameObject().activeSelf());
    // A press elsewhere ends the edit.
    fbtest::tap(*engine, {540, 1500});
    // The tapped point (540, 1500) is on the panel above the button, so focus ends without another
    // control being used.
    EXPECT_FALSE(f->focused());
    EXPECT_EQ(ended, "Annabc");
}

TEST_F(UiInputTest, TextShowsInDumps) {
    auto* label = engine->find("Canvas/Panel/Play/Text")->getComponent<Text>();
    // Stops the test on null, because the next line dereferences the pointer.
    ASSERT_NE(label->displayText(), nullptr);
    EXPECT_EQ(*label->displayText(), "PLAY");
}

} // namespace
} // namespace fb::ui
