#include "UiTestSupport.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Fonts.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fb::ui {
namespace {

using fbtest::Counter;

/// A carousel: a 1000-unit viewport over 4000 units of content holding four cards with buttons.
class ScrollTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = fbtest::openScene([](Engine& e) {
            e.create("Logic").addComponent<Counter>();
            Canvas& c = widgets::canvas(e);
            ScrollRect& sv =
                widgets::scrollView(c.gameObject(), "Carousel", {0.5f, 0.5f}, {0, 0}, {1000, 600}, 4000);
            for (int i = 0; i < 4; ++i)
                widgets::button(sv.content->gameObject(), "Card" + std::to_string(i), "GO", {0, 0.5f},
                                {500.0f + 1000.0f * static_cast<float>(i), 0}, {600, 400});
        });
        sv = engine->find("Carousel")->getComponent<ScrollRect>();
        counter = engine->find("Logic")->getComponent<Counter>();
        engine->find("Canvas/Carousel/Content/Card0")->getComponent<Button>()->onClick.addOp(*counter, "Hit");
    }
    std::unique_ptr<Engine> engine;
    ScrollRect* sv = nullptr;
    Counter* counter = nullptr;
};

TEST_F(ScrollTest, NormalizedPositionMapsTheContentRange) {
    EXPECT_FLOAT_EQ(sv->horizontalNormalizedPosition(), 0);
    sv->setHorizontalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(sv->content->canvasRect().xMax(),
                    sv->gameObject().getComponent<RectTransform>()->canvasRect().xMax());
    sv->setHorizontalNormalizedPosition(1.0f / 3);
    EXPECT_NEAR(sv->horizontalNormalizedPosition(), 1.0f / 3, 1e-5f);
    EXPECT_NEAR(sv->content->anchoredPosition.x, -1000, 1e-3f);
}

TEST_F(ScrollTest, DragMovesContentFiresCallbacksAndCancelsTheCardsClick) {
    int begin = 0, dragSteps = 0, end = 0;
    Vec2 velocityAtEnd;
    sv->onBeginDrag.addListener([&] { ++begin; });
    sv->onDrag.addListener([&] { ++dragSteps; });
    sv->onEndDrag.addListener([&] {
        ++end;
        velocityAtEnd = sv->velocity;
    });
    sv->inertia = false;
    Vec2 start = fbtest::centreOf(*engine->find("Canvas/Carousel/Content/Card0"));
    fbtest::drag(*engine, start, start - Vec2{300, 0}, 10);
    EXPECT_EQ(begin, 1);
    EXPECT_GE(dragSteps, 9);
    EXPECT_EQ(end, 1);
    EXPECT_LT(velocityAtEnd.x, -1000); // a fling to the left has negative speed
    EXPECT_NEAR(sv->content->anchoredPosition.x, -300, 1e-3f);
    EXPECT_NEAR(sv->horizontalNormalizedPosition(), 0.1f, 1e-4f);
    EXPECT_EQ(counter->hits, 0); // the card under the finger was not clicked
    // A small movement under the threshold is still a tap.
    Vec2 card = fbtest::centreOf(*engine->find("Canvas/Carousel/Content/Card0"));
    fbtest::drag(*engine, card, card + Vec2{4, 0}, 2);
    EXPECT_EQ(counter->hits, 1);
}

TEST_F(ScrollTest, InertiaCarriesTheFlingAndSlowsDown) {
    sv->setHorizontalNormalizedPosition(0.5f);
    Vec2 c{540, 960};
    fbtest::drag(*engine, c, c - Vec2{200, 0}, 4);
    float afterRelease = sv->content->anchoredPosition.x;
    float v0 = sv->velocity.x;
    ASSERT_LT(v0, 0);
    engine->runFrames(10);
    EXPECT_LT(sv->content->anchoredPosition.x, afterRelease); // still moving left
    EXPECT_GT(sv->velocity.x, v0);                            // slower
    engine->runSeconds(5);
    EXPECT_FLOAT_EQ(sv->velocity.x, 0);
}

TEST_F(ScrollTest, ElasticEndsSpringBackAndClampedEndsHold) {
    Vec2 c{540, 960};
    fbtest::drag(*engine, c, c + Vec2{300, 0}, 6); // pull past the left end
    EXPECT_GT(sv->content->anchoredPosition.x, 0);
    engine->runSeconds(2);
    EXPECT_NEAR(sv->content->anchoredPosition.x, 0, 1);
    sv->movementType = ScrollRect::Movement::Clamped;
    fbtest::drag(*engine, c, c + Vec2{300, 0}, 6);
    EXPECT_NEAR(sv->content->anchoredPosition.x, 0, 1e-3f);
}

TEST(RadialFillTest, PolygonAndContainmentAgree) {
    // Half a radial fill from the top, clockwise: the right half of the square.
    EXPECT_TRUE(Image::radialFillContains({0.9f, 0.5f}, 0.5f, 2, true));
    EXPECT_FALSE(Image::radialFillContains({0.1f, 0.5f}, 0.5f, 2, true));
    EXPECT_TRUE(Image::radialFillContains({0.1f, 0.5f}, 0.5f, 2, false));
    // A quarter from the top clockwise covers the upper right only.
    EXPECT_TRUE(Image::radialFillContains({0.8f, 0.8f}, 0.25f, 2, true));
    EXPECT_FALSE(Image::radialFillContains({0.8f, 0.2f}, 0.25f, 2, true));
    EXPECT_FALSE(Image::radialFillContains({0.5f, 0.5f}, 0, 2, true));
    EXPECT_TRUE(Image::radialFillContains({0.01f, 0.01f}, 1, 2, true));
    EXPECT_TRUE(Image::radialFillPolygon(0, 2, true).empty());
    // The sweep is by angle: the fan ends at amount x 360 degrees from the start, and at each eighth of a
    // turn (the square's corners and edge midpoints) its area equals the amount.
    const float starts[4] = {-90, 0, 90, 180};
    for (float a : {0.1f, 0.125f, 0.25f, 0.4f, 0.5f, 0.66f, 0.875f, 1.0f})
        for (int origin = 0; origin < 4; ++origin) {
            bool cw = origin % 2 == 0;
            auto p = Image::radialFillPolygon(a, origin, cw);
            ASSERT_GE(p.size(), 3u);
            Vec2 end = p.back() - p[0];
            float endDeg = std::atan2(end.y, end.x) * 180 / 3.14159265f;
            float swept = std::fmod((endDeg - starts[origin]) * (cw ? -1.0f : 1.0f) + 720.0f, 360.0f);
            if (a >= 1) swept = swept < 1 ? 360 : swept;
            EXPECT_NEAR(swept, a * 360, 1e-2f) << "amount " << a << " origin " << origin;
            float area = 0;
            for (size_t i = 1; i + 1 < p.size(); ++i) {
                Vec2 u = p[i] - p[0], v = p[i + 1] - p[0];
                area += std::abs(u.x * v.y - u.y * v.x) * 0.5f;
                EXPECT_TRUE(Image::radialFillContains((p[0] + p[i] + p[i + 1]) / 3.0f, a, origin, cw));
            }
            float eighths = a * 8;
            if (std::abs(eighths - std::round(eighths)) < 1e-5f) {
                EXPECT_NEAR(area, a, 1e-4f) << "amount " << a;
            }
        }
}

TEST(UiDrawTest, DrawListFollowsHierarchyFillsAndClips) {
    auto e = fbtest::openScene([](Engine& en) {
        Canvas& c = widgets::canvas(en);
        Image& back = widgets::panel(c.gameObject(), "Back", {0.5f, 0.5f}, {0, 0}, {400, 400});
        Image& ring = widgets::image(back.gameObject(), "Ring", widgets::ringSprite(), {0.5f, 0.5f}, {0, 0},
                                     {200, 200});
        ring.type = Image::Type::Filled;
        ring.fillAmount = 0.25f;
        ScrollRect& sv = widgets::scrollView(c.gameObject(), "View", {0.5f, 0.2f}, {0, 0}, {300, 100}, 900);
        widgets::image(sv.content->gameObject(), "Item", widgets::whiteSprite(), {0, 0.5f}, {450, 0},
                       {900, 80});
    });
    DrawList2D list;
    e->system<UiSystem>().buildDrawList(list);
    ASSERT_GE(list.batches().size(), 3u);
    EXPECT_FALSE(list.batches().front().clipped);
    EXPECT_TRUE(list.batches().back().clipped);
    EXPECT_FLOAT_EQ(list.batches().back().clip.w, 300);
    // Fading through a canvas group reaches every vertex below.
    e->find("Back")->addComponent<CanvasGroup>().alpha = 0.5f;
    list.clear();
    e->system<UiSystem>().buildDrawList(list);
    EXPECT_FLOAT_EQ(list.vertices().front().color.a, 0.5f);
}

// An element scaled to nothing (a pop-in before it starts) lays its children out as nothing at its pivot,
// never as NaN, and as before once it grows.
TEST(UiLayoutTest, ChildrenOfAnElementScaledToNothingAreEmptyAtItsPivot) {
    auto e = fbtest::openScene([](Engine& en) {
        Canvas& c = widgets::canvas(en);
        Image& badge = widgets::panel(c.gameObject(), "Badge", {0.5f, 0.5f}, {100, 50}, {300, 300});
        widgets::text(badge.gameObject(), "Label", "Hello", {0.5f, 0}, {0, 40}, {200, 60}, 30);
        badge.gameObject().transform().setLocalScale({0, 0, 1});
    });
    auto* label = e->find("Canvas/Badge/Label")->getComponent<RectTransform>();
    auto* badge = e->find("Canvas/Badge")->getComponent<RectTransform>();
    const Rect r = label->canvasRect(), b = badge->canvasRect();
    EXPECT_EQ(r.w, 0);
    EXPECT_EQ(r.h, 0);
    EXPECT_FLOAT_EQ(r.x, b.x);
    EXPECT_FLOAT_EQ(r.y, b.y);
    e->find("Canvas/Badge")->transform().setLocalScale({1, 1, 1});
    const Rect grown = label->canvasRect(), whole = badge->canvasRect();
    EXPECT_FLOAT_EQ(grown.w, 200);
    EXPECT_FLOAT_EQ(grown.x, whole.x + 50);
    EXPECT_FLOAT_EQ(grown.y, whole.y + 10);
}

// A text's tagged runs are drawn in canvas units like the rest of it: at any screen scale a digit sized
// by a tag to the text's own size stands as tall as the plain one.
TEST(UiLayoutTest, TagSizesFollowTheCanvasScale) {
    Text plain, tagged;
    plain.fontSize = tagged.fontSize = 30;
    plain.text = "0";
    tagged.text = "<size=30>0</size>";
    const Rect box{0, 0, 400, 100};
    for (float ppu : {0.5f, 1.0f, 1.5f}) {
        SCOPED_TRACE(ppu);
        const Vec2 a = Fonts::measure(plain.text, plain.drawnStyle(box, ppu));
        const Vec2 b = Fonts::measure(tagged.text, tagged.drawnStyle(box, ppu));
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(a.x, b.x);
    }
}

} // namespace
} // namespace fb::ui
