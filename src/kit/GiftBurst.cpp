/*
 * Drives the scale, height and alpha of a burst from one clock, `t_`, which onEnable restarts and
 * update advances until it switches the object off.
 */
#include "kit/GiftBurst.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

namespace kit {

void GiftBurst::onEnable() {
    t_ = 0;
    apply();
}

void GiftBurst::update() {
    t_ += time().unscaledDeltaTime();
    if (t_ >= duration) {
        gameObject().setActive(false);
        return;
    }
    apply();
}

void GiftBurst::apply() {
    // A zero or negative duration counts as finished instead of being divided by.
    const float k = std::clamp(duration > 0 ? t_ / duration : 1.0f, 0.0f, 1.0f);
    // Pop with a small overshoot during the first third, then hold while fading.
    const float pop = std::min(1.0f, k * 3);
    const float back = 1.70158f;
    const float p = pop - 1;
    // The scale runs from 0.4 at pop 0, over a peak near 1.06, to 1 at pop 1.
    const float scale = 0.4f + 0.6f * (1 + (back + 1) * p * p * p + back * p * p);
    transform().setLocalScale({scale, scale, 1});
    transform().setLocalPosition({0, rise * k, 0});
    if (auto* g = gameObject().getComponent<fb::ui::CanvasGroup>())
        g->alpha = k < 0.55f ? 1 : 1 - (k - 0.55f) / 0.45f;
}

void GiftBurst::reflect(fb::Reflection& r) {
    r.field("duration", duration);
    r.field("rise", rise);
}

} // namespace kit
