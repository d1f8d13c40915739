#include "app/BuildList.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/DeviceServices.h"
#include "engine/render/Fonts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// The path of an object from its scene root.
std::string pathOf(const fb::GameObject& o) {
    std::string p = o.name();
    for (const fb::GameObject* up = o.parent(); up; up = up->parent())
        p = up->name() + "/" + p;
    return p;
}

/// Whether `o` lies in a scroll view's content (off the screen until scrolled to).
bool scrolled(const fb::GameObject& o) {
    for (const fb::GameObject* up = o.parent(); up; up = up->parent())
        if (up->getComponent<fb::ui::ScrollRect>()) return true;
    return false;
}

/// Opens every scene of the build list on a `w` x `h` screen and checks each text and button it shows, at
/// rest.
void checkEveryScreenAt(int w, int h) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    auto e = fbtest::makeEngine();
    registerScenes(*e);
    e->device().overrideNetwork(true);
    e->device().setScreenSize(w, h);
    for (const char* key : {"FirstTime", "FisrtPlay", "SoccerTutorialSeen"})
        e->profile().setInt(key, 1);
    for (int i = 0; i < e->sceneCount(); ++i) {
        e->openScene(i);
        e->runFrames(120);
        e->forEachObject([&](fb::GameObject& o) {
            if (auto* button = o.getComponent<fb::ui::Button>();
                button && o.activeInHierarchy() && !scrolled(o)) {
                if (auto* brt = o.getComponent<fb::ui::RectTransform>()) {
                    const fb::Rect b = brt->screenRect();
                    if (b.w > 0 && b.h > 0) {
                        EXPECT_TRUE(b.x >= -1 && b.y >= -1 && b.x + b.w <= w + 1 && b.y + b.h <= h + 1)
                            << e->sceneName(i) << ": the button " << pathOf(o) << " at " << b.x << ", " << b.y
                            << " (" << b.w << " x " << b.h << ") leaves the screen";
                    }
                }
            }
            auto* text = o.getComponent<fb::ui::Text>();
            auto* rt = o.getComponent<fb::ui::RectTransform>();
            if (!text || !rt || !o.activeInHierarchy() || text->text.empty()) return;
            fb::ui::Canvas* canvas = nullptr;
            for (const fb::GameObject* up = &o; up && !canvas; up = up->parent())
                canvas = up->getComponent<fb::ui::Canvas>();
            if (!canvas) return;
            const fb::Rect r = rt->screenRect();
            if (!(r.w > 0 && r.h > 0)) return; // scaled to nothing: not showing
            const fb::Vec2 m = fb::Fonts::measure(text->text, text->drawnStyle(r, canvas->scaleFactor()),
                                                  text->wrapWidth(r));
            EXPECT_TRUE(m.x <= r.w + 2 && m.y <= r.h + 2)
                << e->sceneName(i) << ": \"" << text->text << "\" at " << pathOf(o) << " is " << m.x << " x "
                << m.y << " in a box of " << r.w << " x " << r.h;
        });
    }
}

// Every text a screen shows fits its box at its size, as the text is drawn (a label wider or taller than
// its box runs over its card or button), and every button it shows lies on the screen. On phones of the
// design's shape (large and small), a tall one and a tablet.
TEST(ScreenLayout, EveryTextFitsItsBoxAndEveryButtonIsOnTheScreen) {
    for (const fb::Vec2 screen : {fb::Vec2{1080, 1920}, fb::Vec2{1080, 2400}, fb::Vec2{720, 1280},
                                  fb::Vec2{540, 960}, fb::Vec2{1536, 2048}})
        checkEveryScreenAt(static_cast<int>(screen.x), static_cast<int>(screen.y));
}

} // namespace
