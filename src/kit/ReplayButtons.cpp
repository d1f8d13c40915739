/*
 * Builds the replay controls of a match screen and links them to the engine's instant replay.
 * `addReplayButtons` makes a holder carrying the component and a child row with the two buttons;
 * `update` then shows or hides that row, and presses reach `Replay` and `Slow` through named
 * operations. The other two functions stand alone, one marking a band for the replay strip and one
 * making a button for the whole match.
 */
#include "kit/ReplayButtons.h"

#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/replay/InstantReplay.h"
#include "engine/replay/ReplayControls.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"

namespace kit {

namespace w = fb::ui::widgets;

void ReplayButtons::update() {
    fb::GameObject* r = row.get();
    if (!r) return;
    const bool show = fb::InstantReplay::shotAvailable(engine());
    // The row is switched rather than the component's own object, which has to stay active for
    // `update` to keep running and bring the buttons back.
    if (r->activeSelf() != show) r->setActive(show);
}

void ReplayButtons::Replay() {
    fb::InstantReplay::replayShot(engine(), 1);
}

void ReplayButtons::Slow() {
    fb::InstantReplay::replayShot(engine(), 0.25);
}

void ReplayButtons::reflect(fb::Reflection& r) {
    r.field("row", row);
    r.op("Replay", this, &ReplayButtons::Replay);
    r.op("Slow", this, &ReplayButtons::Slow);
}

ReplayButtons& addReplayButtons(fb::GameObject& canvas, fb::Vec2 anchor, fb::Vec2 pos, bool stacked) {
    fb::Engine& e = canvas.engine();
    fb::GameObject& holder = e.create("ReplayButtons", &canvas);
    auto& rt = holder.addComponent<fb::ui::RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = pos;
    rt.sizeDelta = stacked ? fb::Vec2{190, 160} : fb::Vec2{330, 70};
    auto& self = holder.addComponent<ReplayButtons>();
    fb::GameObject& row = e.create("Row", &holder);
    auto& rrt = row.addComponent<fb::ui::RectTransform>();
    rrt.anchorMin = {0, 0};
    rrt.anchorMax = {1, 1};
    rrt.sizeDelta = {0, 0};
    // Stacked, two buttons 70 tall in a holder of 160 leave a gap of 20. Side by side, widths 190
    // and 130 in 330 leave 10. Resize the holder along with them.
    auto& replay =
        stacked
            ? w::button(row, "Replay", "REPLAY", {0.5f, 1}, {0, -35}, {190, 70}, w::ButtonStyle::Secondary)
            : w::button(row, "Replay", "REPLAY", {0, 0.5f}, {95, 0}, {190, 70}, w::ButtonStyle::Secondary);
    // The operation is found by its text name, so this string must match the one registered in
    // `reflect`.
    replay.onClick.addOp(self, "Replay");
    auto& slow = stacked
                     ? w::button(row, "Slow", "SLOW", {0.5f, 0}, {0, 35}, {150, 70}, w::ButtonStyle::Plain)
                     : w::button(row, "Slow", "SLOW", {1, 0.5f}, {-65, 0}, {130, 70}, w::ButtonStyle::Plain);
    slow.onClick.addOp(self, "Slow");
    for (auto* b : {&replay, &slow})
        if (auto* t = b->gameObject().findChild("Text"))
            if (auto* text = t->getComponent<fb::ui::Text>()) text->fontSize = 34;
    row.setActive(false);
    self.row = &row;
    return self;
}

void markReplayStripBand(fb::GameObject& canvas, bool fromTop, float centreY, float height) {
    FB_ASSERT(height >= fb::ReplayControls::LeastHeight,
              "markReplayStripBand: a band thinner than ReplayControls::LeastHeight; give it more room");
    fb::GameObject& band = canvas.engine().create(fb::ReplayControls::BandName, &canvas);
    auto& rt = band.addComponent<fb::ui::RectTransform>();
    const float y = fromTop ? 1.0f : 0.0f;
    rt.anchorMin = {0, y};
    rt.anchorMax = {1, y};
    // `centreY` is a distance into the screen, while y grows upwards: 300 from the top becomes
    // -300, and 300 from the bottom stays 300.
    rt.anchoredPosition = {0, fromTop ? -centreY : centreY};
    rt.sizeDelta = {0, height};
}

fb::ui::Button& watchMatchButton(fb::GameObject& parent, fb::Vec2 anchor, fb::Vec2 pos, fb::Vec2 size) {
    auto& b =
        w::button(parent, "WatchMatch", "WATCH THE MATCH", anchor, pos, size, w::ButtonStyle::Secondary);
    fb::Engine* e = &parent.engine();
    // The listener keeps a plain pointer to the engine, which must outlive the button.
    b.onClick.addListener([e] { fb::InstantReplay::watchMatch(*e); });
    return b;
}

} // namespace kit
