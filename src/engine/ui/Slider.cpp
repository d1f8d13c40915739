/*
 * Turns pointer positions into a value and the value into anchors. A press or drag runs through
 * setFromScreen and setNormalizedValue to setValue, which clamps, compares and notifies. The fill
 * and handle move only in lateUpdate, which reads the value afresh, so a change made without
 * notifying shows too.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace fb::ui {

float Slider::clampValue(float v) const {
    // std::clamp needs its bounds in order, so reversed limits are sorted first. NaN and
    // infinities become the lower bound.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
    v = clampValue(v);
    // Compared after clamping, so dragging on past an end does not notify again.
    if (v == value_) return;
    value_ = v;
    onValueChanged.invoke(v);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero. Reversed limits work: from 10 to 0, a value of 7.5 gives
    // -2.5 / -10 = 0.25.
    return maxValue == minValue ? 0 : std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
    setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::setFromScreen(Vec2 screen) {
    // The handle travels over its parent (the slide area) when there is one, else over the slider.
    RectTransform* area = track.get();
    if (!area && handleRect && handleRect->parentRect()) area = handleRect->parentRect();
    if (!area) area = gameObject().getComponent<RectTransform>();
    if (!area) return;
    Rect r = area->screenRect();
    if (r.w <= 0) return;
    // On an area starting at x 100 and 200 wide, a touch at 150 gives 0.25; touches outside are
    // clamped to the ends.
    setNormalizedValue((screen.x - r.x) / r.w);
}

void Slider::uiPointerDown(const PointerEventData& e) {
    Selectable::uiPointerDown(e);
    setFromScreen(e.position);
}

void Slider::uiDrag(const PointerEventData& e) {
    setFromScreen(e.position);
}

void Slider::lateUpdate() {
    float t = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        f->anchorMin.x = 0;
        f->anchorMax.x = t;
    }
    if (RectTransform* h = handleRect.get()) h->anchorMin.x = h->anchorMax.x = t;
}

void Slider::reflect(Reflection& r) {
    Selectable::reflect(r);
    r.field("value", value_);
    r.op(
        "SetValue",
        [this](const Reflection::Args& a) {
            if (!a.is_array() || a.size() != 1) throw std::invalid_argument("expects 1 argument(s)");
            setValue(Reflection::argAs<float>(a[0]));
        },
        1);
}

} // namespace fb::ui
