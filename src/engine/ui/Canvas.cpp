/*
 * Makes sure a canvas object has a RectTransform and a running UiSystem, and derives its scale and
 * size from the device's current screen on each call.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace fb::ui {

void Canvas::awake() {
    if (!gameObject().getComponent<RectTransform>()) gameObject().addComponent<RectTransform>();
    engine().system<UiSystem>();
}

float Canvas::scaleFactor() const {
    auto& d = device();
    // The floor of 1 keeps a zero reference from dividing by zero. A 540 x 1200 screen gives
    // min(0.5, 0.625) = 0.5, so size() is 1080 x 2400.
    float s = std::min(static_cast<float>(d.screenWidth()) / std::max(1.0f, referenceResolution.x),
                       static_cast<float>(d.screenHeight()) / std::max(1.0f, referenceResolution.y));
    // A screen of zero size falls back to 1, because size() divides by this.
    return s > 0 ? s : 1;
}

Vec2 Canvas::size() const {
    auto& d = device();
    float s = scaleFactor();
    return {static_cast<float>(d.screenWidth()) / s, static_cast<float>(d.screenHeight()) / s};
}

void Canvas::reflect(Reflection& r) {
    r.field("sortingOrder", sortingOrder);
}

} // namespace fb::ui
