#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace fb::ui {

/// Base of the pressable controls. While pressed the target graphic takes pressedColor and the object
/// shrinks to pressedScale (the pressed look); when not interactable it takes disabledColor. The colours
/// multiply the graphic's own colour. A control that is not interactable (or sits under a canvas group
/// that is not) ignores the pointer.
///
/// Set the flag with setInteractable(bool); a data member named interactable cannot coexist with
/// Clickable::interactable().
class Selectable : public Component, public PointerHandler {
public:
    /// The control's own interactable flag (Button, Toggle and InputField also answer it for Clickable).
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    /// The graphic tinted by the state (by default the Graphic on the same object).
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};
    float pressedScale = 0.95f;

    Selectable() = default;
    Selectable(const Selectable& o);

    void awake() override;
    void onDisable() override;

    bool pressed() const { return pressed_; }
    /// The tint the UI applies to the target graphic now.
    Color stateTint() const;
    /// interactable, enabled and allowed by every enclosing canvas group.
    bool isInteractable() const;

    bool handlesPress() const override { return true; }
    bool acceptsPointer() const override { return isInteractable(); }
    void uiPointerDown(const PointerEventData&) override;
    void uiPointerUp(const PointerEventData&, bool inside) override;
    void uiCancelPress() override;

protected:
    void reflect(Reflection& r) override;
    void setPressed(bool p);

private:
    bool pressed_ = false;
    bool interactable_ = true;
};

} // namespace fb::ui
