/*
 * Turns the time since the level loaded into a bar width and a whole percentage.
 */
#include "shell/LoadingBar.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace shell {

float LoadingBar::progressAt(double seconds) const {
    // Zero, negative and NaN durations all count as full, which also avoids the division.
    if (!(duration > 0)) return 1;
    return static_cast<float>(std::clamp(seconds / duration, 0.0, 1.0));
}

void LoadingBar::update() {
    float p = progressAt(time().timeSinceLevelLoad());
    if (auto* f = fill.get()) {
        f->anchorMin = {0, 0};
        f->anchorMax = {p, 1};
    }
    // Rounded down, so 2.99 of 3 seconds still shows 99%.
    if (auto* t = percent.get()) t->setText(std::to_string(static_cast<int>(std::floor(p * 100))) + "%");
}

void LoadingBar::reflect(fb::Reflection& r) {
    r.field("fill", fill);
    r.field("percent", percent);
    r.field("duration", duration);
}

} // namespace shell
