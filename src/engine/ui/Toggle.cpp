/*
 * Flips a flag on a click, notifies listeners when it changes, and brings the check mark into line
 * once per frame.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"

namespace fb::ui {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    onValueChanged.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
}

void Toggle::click() {
    // click can be called directly, without the pointer routing's checks, so it makes its own.
    if (!isInteractable() || !isActiveAndEnabled()) return;
    setIsOn(!isOn_);
}

void Toggle::uiClick(const PointerEventData&) {
    click();
}

void Toggle::lateUpdate() {
    // Comparing with the object's real state also picks up changes made without notifying, and
    // avoids a setActive call on every frame.
    if (Graphic* g = graphic.get(); g && g->gameObject().activeSelf() != isOn_)
        g->gameObject().setActive(isOn_);
}

void Toggle::reflect(Reflection& r) {
    Selectable::reflect(r);
    r.field("isOn", isOn_);
    r.op(
        "SetIsOn",
        [this](const Reflection::Args& a) {
            if (!a.is_array() || a.size() != 1) throw std::invalid_argument("expects 1 argument(s)");
            setIsOn(Reflection::argAs<bool>(a[0]));
        },
        1);
}

} // namespace fb::ui
