/*
 * Keeps the press state and the interactable test shared by the pressable controls. Pointer down,
 * up, cancel and disabling all go through setPressed, which changes the flag and the object's
 * scale together. The UI's draw pass reads stateTint to colour the target graphic.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace fb::ui {

// pressed_ is left out, so a copy starts unpressed. A new field must be added to this list by
// hand.
Selectable::Selectable(const Selectable& o)
    : Component(o), PointerHandler(o), targetGraphic(o.targetGraphic), normalColor(o.normalColor),
      pressedColor(o.pressedColor), disabledColor(o.disabledColor), pressedScale(o.pressedScale),
      interactable_(o.interactable_) {}

void Selectable::awake() {
    if (!targetGraphic) targetGraphic = Ref<Graphic>(gameObject().getComponent<Graphic>());
}

void Selectable::onDisable() {
    setPressed(false);
}

bool Selectable::isInteractable() const {
    if (!interactable_ || !enabled()) return false;
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* g = o->getComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
    return true;
}

Color Selectable::stateTint() const {
    if (!isInteractable()) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Selectable::setPressed(bool p) {
    // Up, cancel and disable can follow one another for one press; without this test the scale
    // would be divided twice.
    if (p == pressed_) return;
    pressed_ = p;
    // The pressed look: a slight shrink about the pivot, undone exactly on release.
    Vec3 s = transform().localScale();
    // At 0.95 a scale of 2 becomes 1.9, then 2 again, provided pressedScale stays the same during
    // the press. Zero or less counts as 1, which avoids a division by zero.
    float k = pressedScale > 0 ? pressedScale : 1;
    transform().setLocalScale(p ? s * k : s / k);
}

void Selectable::uiPointerDown(const PointerEventData&) {
    setPressed(true);
}
void Selectable::uiPointerUp(const PointerEventData&, bool) {
    setPressed(false);
}
void Selectable::uiCancelPress() {
    setPressed(false);
}

void Selectable::reflect(Reflection& r) {
    r.field("interactable", interactable_);
}

} // namespace fb::ui
