// How much of the screen the menu's UI paints per frame, counted from the draw list the renderer
// would draw: the area of every triangle, clipped to the screen and to its batch's clip, over the
// screen's area. On a software GL the fill is the frame, so layers hidden under an opaque card must not
// be drawn.
#include "engine/core/Engine.h"
#include "engine/device/DeviceServices.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "scenes/ShellScenes.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using fb::Vec2;

/// Area of a triangle clipped to a rectangle (Sutherland-Hodgman over the four edges).
float clippedArea(Vec2 a, Vec2 b, Vec2 c, const fb::Rect& r) {
    std::vector<Vec2> poly{a, b, c};
    auto clip = [&poly](auto inside, auto cross) {
        std::vector<Vec2> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
            bool pi = inside(p), qi = inside(q);
            if (pi) out.push_back(p);
            if (pi != qi) out.push_back(cross(p, q));
        }
        poly = std::move(out);
    };
    auto atX = [](float x) {
        return [x](Vec2 p, Vec2 q) { return Vec2{x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)}; };
    };
    auto atY = [](float y) {
        return [y](Vec2 p, Vec2 q) { return Vec2{p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y}; };
    };
    clip([&](Vec2 p) { return p.x >= r.x; }, atX(r.x));
    clip([&](Vec2 p) { return p.x <= r.xMax(); }, atX(r.xMax()));
    clip([&](Vec2 p) { return p.y >= r.y; }, atY(r.y));
    clip([&](Vec2 p) { return p.y <= r.yMax(); }, atY(r.yMax()));
    float twice = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        twice += p.x * q.y - q.x * p.y;
    }
    return std::abs(twice) * 0.5f;
}

/// Screens of fill of one UI frame.
float screensOfFill(fb::Engine& e) {
    fb::DrawList2D list;
    e.system<fb::ui::UiSystem>().buildDrawList(list);
    fb::Rect screen{0, 0, static_cast<float>(e.device().screenWidth()),
                    static_cast<float>(e.device().screenHeight())};
    float area = 0;
    const auto& v = list.vertices();
    const auto& idx = list.indices();
    for (const auto& b : list.batches()) {
        fb::Rect r = b.clipped ? fb::Rect::intersect(screen, b.clip) : screen;
        for (uint32_t k = b.firstIndex; k + 2 < b.firstIndex + b.indexCount; k += 3)
            area += clippedArea(v[idx[k]].pos, v[idx[k + 1]].pos, v[idx[k + 2]].pos, r);
    }
    return area / (screen.w * screen.h);
}

TEST(ScreensOfFill, CountsWhatIsDrawnOnTheScreenOnly) {
    auto e = fbtest::makeEngine();
    e->addScene("Fill", [](fb::Engine& en) {
        auto& canvas = fb::ui::widgets::canvas(en).gameObject();
        fb::ui::widgets::fullScreen(canvas, "Back", fb::Color::white());
        // Stretched from the middle of the screen to half a screen beyond its right edge.
        // Translucent, so that it hides nothing of the layer under it.
        auto& half = fb::ui::widgets::fullScreen(canvas, "HalfOff", fb::Color{1, 1, 1, 0.5f});
        auto* rt = half.gameObject().getComponent<fb::ui::RectTransform>();
        rt->anchorMin = {0.5f, 0};
        rt->anchorMax = {1.5f, 1};
        // Not drawn at all: fully transparent.
        fb::ui::widgets::fullScreen(canvas, "Clear", fb::Color::clear());
    });
    e->openScene(0);
    e->runFrames(1);
    EXPECT_NEAR(screensOfFill(*e), 1.5f, 0.01f);
}

struct MenuFill : ::testing::Test {
    std::unique_ptr<fb::Engine> e = fbtest::makeEngine();
    void SetUp() override {
        e->addScene("Splash", scenes::buildSplash);
        e->addScene("MainMenu", scenes::buildMainMenu);
        e->profile().setInt("FirstTime", 1);
        e->profile().setInt("FisrtPlay", 1);
        e->profile().setInt("Coins", 1000);
        e->profile().setString("OnlinePlayer1Name", "Guest_0123");
        e->openScene(1);
        e->runFrames(60);
    }
};

// The menu's figures, recorded in the test's output. The search panel's opaque card hides the menu
// under it, so the UI leaves that part out: the panel over the menu costs at most three screens.
TEST_F(MenuFill, TheSearchPanelOverTheMenuPaysForAtMostThreeScreens) {
    float menu = screensOfFill(*e);
    e->findPath("Canvas/GlobalMatchPanel")->setActive(true);
    e->runFrames(60);
    float search = screensOfFill(*e);
    RecordProperty("menu_screens", std::to_string(menu));
    RecordProperty("search_panel_screens", std::to_string(search));
    std::printf("fill: menu %.2f screens, the search panel over it %.2f screens\n", menu, search);
    EXPECT_LE(search, 3.0f);
}

} // namespace
