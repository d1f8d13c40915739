#pragma once
#include "engine/core/Clickable.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace fb::ui {

/// A pressable button: a tap (press and release over it, no drag) runs onClick. The scenario driver's
/// {"click": path} and tests press it through Clickable::click, which runs onClick only while the
/// button is interactable (its flag and every enclosing canvas group) and active.
class Button : public Selectable, public Clickable {
    FB_COMPONENT(Button)
public:
    UiEvent onClick;

    bool interactable() const override { return Selectable::interactable(); }
    void click() override;
    void uiClick(const PointerEventData&) override;

protected:
    void reflect(Reflection& r) override;
};

} // namespace fb::ui
