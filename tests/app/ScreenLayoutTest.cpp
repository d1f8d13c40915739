#include "app/BuildList.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/device/DeviceServices.h"
#include "engine/render/Fonts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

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

/// Checks each text and button that shows now; `what` names the screen in failures.
void checkShown(fb::Engine& e, const std::string& what, int w, int h) {
    e.forEachObject([&](fb::GameObject& o) {
        if (auto* button = o.getComponent<fb::ui::Button>();
            button && o.activeInHierarchy() && !scrolled(o)) {
            if (auto* brt = o.getComponent<fb::ui::RectTransform>()) {
                const fb::Rect b = brt->screenRect();
                if (b.w > 0 && b.h > 0) {
                    EXPECT_TRUE(b.x >= -1 && b.y >= -1 && b.x + b.w <= w + 1 && b.y + b.h <= h + 1)
                        << what << ": the button " << pathOf(o) << " at " << b.x << ", " << b.y << " (" << b.w
                        << " x " << b.h << ") leaves the screen";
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
        // Growing or shrinking (a pop-in under way): judged once it stands at its own size.
        const fb::Vec2 k = rt->canvasScale();
        if (std::fabs(k.x - 1) > 0.01f || std::fabs(k.y - 1) > 0.01f) return;
        const fb::Vec2 m =
            fb::Fonts::measure(text->text, text->drawnStyle(r, canvas->scaleFactor()), text->wrapWidth(r));
        EXPECT_TRUE(m.x <= r.w + 2 && m.y <= r.h + 2)
            << what << ": \"" << text->text << "\" at " << pathOf(o) << " is " << m.x << " x " << m.y
            << " in a box of " << r.w << " x " << r.h;
    });
}

/// Opens every scene of the build list on a `w` x `h` screen and checks each text and button it shows, at
/// rest; then again with each panel the scene keeps hidden on its canvases shown in turn (the menus' pages
/// and dialogs, the result panels).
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
        checkShown(*e, e->sceneName(i), w, h);
        std::vector<fb::Ref<fb::GameObject>> hidden;
        e->forEachObject([&](fb::GameObject& o) {
            if (!o.activeSelf() && o.parent() && o.parent()->getComponent<fb::ui::Canvas>())
                hidden.emplace_back(&o);
        });
        for (const auto& panel : hidden) {
            if (!panel || e->activeScene()->buildIndex() != i) continue;
            panel->setActive(true);
            e->runFrames(60);
            if (panel) checkShown(*e, e->sceneName(i) + " with " + panel->name() + " shown", w, h);
            if (panel) panel->setActive(false);
        }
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
