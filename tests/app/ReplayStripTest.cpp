// Where an instant replay's strip stands on each match screen: over nothing the player reads.
#include "app/BuildList.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Rect.h"
#include "engine/replay/ReplayControls.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// Whether `o` is part of a button (its label): buttons do nothing while a replay plays.
bool onAButton(const fb::GameObject& o) {
    for (const fb::GameObject* up = &o; up; up = up->parent())
        if (up->getComponent<fb::ui::Button>()) return true;
    return false;
}

// On every match screen, on phones of the design's shape, a tall one and a tablet, the strip's band
// covers no text the match shows (the score board, the names, the title, the hole, the timer).
TEST(ReplayStrip, CoversNoTextAMatchScreenShows) {
    const char* matches[] = {"MatchAI", "MatchLocal", "Game-qz", "Penalty-qz", "Game"};
    for (const fb::Vec2 screen :
         {fb::Vec2{1080, 1920}, fb::Vec2{540, 960}, fb::Vec2{1080, 2400}, fb::Vec2{1536, 2048}}) {
        for (const auto& m : matches) {
            const std::string what = std::string(m) + " at " + std::to_string(static_cast<int>(screen.x)) +
                                     " x " + std::to_string(static_cast<int>(screen.y));
            auto e = fbtest::makeEngine();
            registerScenes(*e);
            e->device().overrideNetwork(true);
            e->device().setScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
            e->openScene(e->sceneIndex(m));
            e->runFrames(120);
            ASSERT_NE(e->find(fb::ReplayControls::BandName), nullptr) << what << ": the band is marked";
            fb::ReplayControls strip;
            strip.build(*e, 1, true);
            e->runFrames(1);
            fb::GameObject* bar = e->findPath("ReplayControls/Bar");
            ASSERT_NE(bar, nullptr);
            const fb::Rect band = bar->getComponent<fb::ui::RectTransform>()->screenRect();
            EXPECT_GT(band.w, 0) << what;
            e->forEachObject([&](fb::GameObject& o) {
                auto* text = o.getComponent<fb::ui::Text>();
                auto* rt = o.getComponent<fb::ui::RectTransform>();
                if (!text || !rt || !o.activeInHierarchy() || text->text.empty() || onAButton(o)) return;
                if (o.path().rfind("ReplayControls/", 0) == 0) return;
                const fb::Rect r = rt->screenRect();
                const fb::Rect over = fb::Rect::intersect(r, band);
                EXPECT_TRUE(over.w <= 1 || over.h <= 1)
                    << what << ": the strip covers \"" << text->text << "\" at " << o.path();
            });
        }
    }
}

} // namespace
