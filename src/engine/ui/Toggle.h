#pragma once
#include "engine/core/Clickable.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace fb::ui {

/// An on/off switch: a tap flips isOn and runs onValueChanged with the new value. `graphic` (the
/// check mark) is shown while on.
class Toggle : public Selectable, public Clickable {
    FB_COMPONENT(Toggle)
public:
    Ref<Graphic> graphic;
    ValueEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    /// Sets the value; runs onValueChanged when it changes.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    bool interactable() const override { return Selectable::interactable(); }
    void click() override;
    void uiClick(const PointerEventData&) override;
    void lateUpdate() override;

protected:
    void reflect(Reflection& r) override;

private:
    bool isOn_ = true;
};

} // namespace fb::ui
