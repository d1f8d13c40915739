/*
 * Checks that binding a widget event to an operation name the Counter lacks ends the process while
 * the scene is being built. A table pairs each event with a function that makes the widget and
 * binds it; buildMenu runs one entry inside a scene builder, and the death test goes through the
 * table expecting the same message each time.
 */
#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widgets.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace fb::ui {
namespace {

using fbtest::Counter;

/// Binds one kind of UI event, on a widget made for it, to the Counter's operation `op`.
using Bind = std::function<void(Counter&, const std::string& op)>;

// One table row: the label printed when an expectation fails, and the function that does the
// binding.
struct Case {
    const char* event;
    Bind bind;
};

const std::vector<Case>& events() {
    // Built on first use and kept until the program ends, so the returned reference stays valid.
    static const std::vector<Case> cases = {
        {"button click",
         [](Counter& c, const std::string& op) {
             Canvas& canvas = widgets::canvas(c.engine());
             widgets::button(canvas.gameObject(), "Play", "PLAY", {0.5f, 0.5f}, {0, 0}, {500, 160})
                 .onClick.addOp(c, op);
         }},
        {"slider change",
         [](Counter& c, const std::string& op) {
             Canvas& canvas = widgets::canvas(c.engine());
             widgets::slider(canvas.gameObject(), "Volume", {0.5f, 0.5f}, {0, 0}, {600, 60})
                 .onValueChanged.addOp(c, op);
         }},
        {"toggle change",
         [](Counter& c, const std::string& op) {
             Canvas& canvas = widgets::canvas(c.engine());
             widgets::toggle(canvas.gameObject(), "Sound", "Sound", {0.5f, 0.5f}, {0, 0}, {400, 80})
                 .onValueChanged.addOp(c, op);
         }},
        {"end of a drag",
         [](Counter& c, const std::string& op) {
             Canvas& canvas = widgets::canvas(c.engine());
             widgets::scrollView(canvas.gameObject(), "Carousel", {0.5f, 0.5f}, {0, 0}, {1000, 600}, 4000)
                 .onEndDrag.addOp(c, op);
         }},
    };
    return cases;
}

/// Opens a scene whose builder makes a Counter and binds the case's event to it.
std::unique_ptr<Engine> buildMenu(const Case& c, const std::string& op) {
    // Capturing by reference is fine here because the builder uses both arguments before openScene
    // returns.
    return fbtest::openScene([&](Engine& e) { c.bind(e.create("Logic").addComponent<Counter>(), op); });
}

TEST(UiBindingDeathTest, AnUnknownOperationNameFailsWhileTheSceneIsBuiltNamingTheClassAndTheFix) {
    // The threadsafe style starts the test binary afresh for each death check instead of
    // continuing from a bare fork, which matters if other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The dots around NoSuchOp in the pattern are regex wildcards, so they match whichever quote
    // character the message uses.
    for (const Case& c : events())
        EXPECT_DEATH(buildMenu(c, "NoSuchOp"),
                     "Counter has no operation .NoSuchOp. to bind; fix the name, or "
                     "show the operation in Counter::reflect with r.op")
            << c.event;
}

} // namespace
} // namespace fb::ui
