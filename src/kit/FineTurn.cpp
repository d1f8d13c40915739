/*
 * Keeps a small whole-number aim offset and turns the directions of drag shots by it. addFineTurn
 * builds the text and the two buttons, whose presses call Turn by its reflected name; Turn clamps
 * the count and show() rewrites the text. The free functions reach the live control through
 * `instance` and fall back to no turn when it is empty.
 */
#include "kit/FineTurn.h"

#include "engine/render/Palette.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "kit/MenuKit.h"
#include "kit/SteadyAim.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace kit {

namespace pal = fb::palette;
namespace w = fb::ui::widgets;

fb::EngineLocal<FineTurn> FineTurn::instance;

void FineTurn::awake() {
    instance = this;
    show();
}

void FineTurn::Turn(int by) {
    // Widened first: a script may pass any int.
    steps = static_cast<int>(std::clamp<int64_t>(int64_t{steps} + by, -MaxSteps, MaxSteps));
    show();
}

void FineTurn::Reset() {
    steps = 0;
    show();
}

std::string FineTurn::label(int steps) {
    char buf[32];
    const double d = static_cast<double>(steps) * StepDegrees;
    // Zero has its own format because "%+.2f" would print a plus before it. Two steps give 2 *
    // 0.25 = "+0.50°", and -6 steps give "-1.50°".
    std::snprintf(buf, sizeof buf, steps == 0 ? "%.2f\u00B0" : "%+.2f\u00B0", d);
    return buf;
}

void FineTurn::show() {
    // Only a step changes the text, so the drawing is not asked to re-lay it every frame.
    if (auto* t = valueText.get()) t->setText(caption.empty() ? label(steps) : caption + " " + label(steps));
}

void FineTurn::reflect(fb::Reflection& r) {
    // addFineTurn binds the buttons to "Turn" by this string, so the two must be renamed together.
    r.op("Turn", this, &FineTurn::Turn);
    r.op("Reset", this, &FineTurn::Reset);
    r.field("steps", steps);
    r.field("valueText", valueText);
}

float fineTurnDegrees() {
    FineTurn* f = FineTurn::instance.get();
    return f ? f->degrees() : 0.0f;
}

fb::Vec2 fineTurned(fb::Vec2 v) {
    // The offset counts clockwise as positive, so it is negated for turned().
    return turned(v, -fineTurnDegrees());
}

fb::Vec3 fineTurned(fb::Vec3 v) {
    return turned(v, -fineTurnDegrees());
}

void resetFineTurn() {
    if (auto* f = FineTurn::instance.get()) f->Reset();
}

FineTurn& addFineTurn(fb::GameObject& parent, const FineTurnPlaces& at) {
    fb::GameObject& root = stretched(parent, "FineTurn");
    auto& back = w::panel(root, "Backing", at.anchor, at.value, at.valueSize + fb::Vec2{24, 12},
                          pal::withAlpha(fb::Color::hex(0x05101C), 0.8f));
    back.raycastTarget = false;
    // The first text is composed here too, since valueText and caption are set only after the
    // component has been added.
    auto& value = boldText(root, "Value",
                           at.caption.empty() ? FineTurn::label(0) : at.caption + " " + FineTurn::label(0),
                           at.anchor, at.value, at.valueSize, at.fontSize, pal::GoldLight);
    value.wrap = false;
    auto& turn = root.addComponent<FineTurn>();
    turn.valueText = &value;
    turn.caption = at.caption;
    // A button 110 high gets a glyph of size 66.
    const int glyph = static_cast<int>(at.buttonSize.y * 0.6f);
    auto& minus =
        button(root, "Minus", "\u2212", at.anchor, at.minus, at.buttonSize, w::ButtonStyle::Secondary, glyph);
    auto& plus =
        button(root, "Plus", "+", at.anchor, at.plus, at.buttonSize, w::ButtonStyle::Secondary, glyph);
    minus.onClick.addListener(clickSound);
    plus.onClick.addListener(clickSound);
    minus.onClick.addOp(turn, "Turn", nlohmann::json::array({-1}));
    plus.onClick.addOp(turn, "Turn", nlohmann::json::array({1}));
    return turn;
}

} // namespace kit
