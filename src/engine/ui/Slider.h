#pragma once
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace fb::ui {

/// A horizontal slider from minValue (left) to maxValue (right), 0 to 1 by default. Pressing on it jumps
/// the value to the pointer and dragging follows it, over the track (the object's rectangle, or
/// `track` when set, less the handle's half width at each end). The fill's right anchor and the handle's
/// anchors follow the value. onValueChanged runs on every change of value.
class Slider : public Selectable {
    FB_COMPONENT(Slider)
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Ref<RectTransform> track;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    ValueEvent<float> onValueChanged;

    /// Sliders do not shrink when pressed (the track must stay where the finger is).
    Slider() { pressedScale = 1; }
    Slider(const Slider&) = default;

    float value() const { return value_; }
    /// Clamps (and rounds for wholeNumbers); runs onValueChanged when the value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    /// 0..1 position of the value between min and max.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    bool handlesDrag() const override { return true; }
    bool dragStartsAtOnce() const override { return true; }
    void uiPointerDown(const PointerEventData& e) override;
    void uiDrag(const PointerEventData& e) override;
    void lateUpdate() override;

protected:
    void reflect(Reflection& r) override;

private:
    void setFromScreen(Vec2 screen);
    float clampValue(float v) const;
    float value_ = 0;
};

} // namespace fb::ui
