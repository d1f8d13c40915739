/*
 * Routes pointer taps, the Press op and direct calls through click(), where one guard decides
 * whether onClick runs.
 */
#include "engine/ui/Button.h"

namespace fb::ui {

void Button::click() {
    if (!isInteractable() || !isActiveAndEnabled()) return;
    onClick.invoke();
}

void Button::uiClick(const PointerEventData&) {
    click();
}

void Button::reflect(Reflection& r) {
    Selectable::reflect(r);
    r.op("Press", [this](const Reflection::Args&) { click(); });
}

} // namespace fb::ui
