// The back key on a screen: the listed panel drawn on top is the one it closes, a held panel or a button
// that cannot be pressed leaves everything as it is, and with no listed panel showing it presses the
// screen's own back button.
#include "services/BackStack.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace w = fb::ui::widgets;

/// A canvas with two panels (the second drawn over the first), a dialog inside the first, a held panel
/// and a screen button; each of the three closes through its own button, which writes its name to `log`.
struct Screen {
    std::vector<std::string> log;
    fb::GameObject *first = nullptr, *dialog = nullptr, *second = nullptr, *held = nullptr;
    fb::ui::Button* secondClose = nullptr;
};

void build(fb::Engine& e, Screen& s) {
    auto& canvas = w::canvas(e).gameObject();
    auto& back = canvas.addComponent<services::BackStack>();
    auto panel = [&](fb::GameObject& parent, const std::string& name) -> fb::GameObject& {
        auto& o = w::fullScreen(parent, name, fb::Color::clear()).gameObject();
        auto& b = w::button(o, "Close", "X", {0.5f, 0.5f}, {0, 0}, {100, 100});
        b.onClick.addListener([&s, name, &o] {
            s.log.push_back(name);
            o.setActive(false);
        });
        back.closeWith(o, b);
        return o;
    };
    auto& home = w::button(canvas, "Home", "HOME", {0.5f, 0.5f}, {0, 0}, {100, 100});
    home.onClick.addListener([&s] { s.log.push_back("home"); });
    back.whenNothingShows = &home;
    s.first = &panel(canvas, "first");
    s.dialog = &panel(*s.first, "dialog");
    s.second = &panel(canvas, "second");
    s.secondClose = s.second->findChild("Close")->getComponent<fb::ui::Button>();
    s.held = &w::fullScreen(canvas, "held", fb::Color::clear()).gameObject();
    back.hold(*s.held);
}

TEST(BackStack, TheKeyClosesWhatIsDrawnOnTopOneAPress) {
    Screen s;
    auto e = fbtest::openScene([&s](fb::Engine& en) { build(en, s); });
    auto escape = [&] {
        e->input().keyEvent(fb::Key::Escape, true);
        e->runFrames(1);
        e->input().keyEvent(fb::Key::Escape, false);
        e->runFrames(1);
    };
    s.held->setActive(false);
    const struct {
        const char* what;
        bool first, dialog, second, held, secondPressable;
        std::vector<std::string> log;
    } table[] = {
        {"the second panel is drawn over the first", true, true, true, false, true, {"second"}},
        {"a dialog inside a panel comes before it", true, true, false, false, true, {"dialog"}},
        {"a held panel on top holds the key", true, true, true, true, true, {}},
        {"a button that cannot be pressed is not", false, false, true, false, false, {}},
        {"with nothing listed showing, the screen's button", false, false, false, false, true, {"home"}},
    };
    for (const auto& c : table) {
        s.first->setActive(c.first);
        s.dialog->setActive(c.dialog);
        s.second->setActive(c.second);
        s.held->setActive(c.held);
        s.secondClose->setInteractable(c.secondPressable);
        s.log.clear();
        escape();
        EXPECT_EQ(s.log, c.log) << c.what;
    }
}

} // namespace
