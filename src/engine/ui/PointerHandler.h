#pragma once
#include "engine/math/Vec2.h"

namespace fb::ui {

/// One pointer event as the UI sees it. Positions are screen pixels (origin bottom-left).
struct PointerEventData {
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta; ///< movement since the previous event of this press
    float unscaledDeltaTime = 0;
};

/// What a UI control answers to (mixed into Button, Toggle, Slider, InputField, ScrollRect). The
/// UiSystem finds, from the topmost graphic under a press, the nearest object up the hierarchy with a
/// press handler and the nearest with a drag handler. A drag handler that does not start at once (a
/// scroll view) takes over after the pointer moves a few pixels, cancelling the press (no click).
class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    virtual bool handlesPress() const { return false; }
    virtual void uiPointerDown(const PointerEventData&) {}
    /// The press ended; `inside` when the pointer is still over the pressed object.
    virtual void uiPointerUp(const PointerEventData&, bool /*inside*/) {}
    /// A press and release over the same object with no drag in between.
    virtual void uiClick(const PointerEventData&) {}
    /// A drag took the press over.
    virtual void uiCancelPress() {}

    virtual bool handlesDrag() const { return false; }
    /// True for controls that follow the pointer from the press (a slider).
    virtual bool dragStartsAtOnce() const { return false; }
    virtual void uiBeginDrag(const PointerEventData&) {}
    virtual void uiDrag(const PointerEventData&) {}
    virtual void uiEndDrag(const PointerEventData&) {}

    /// Whether the control takes the pointer now (interactable, enabled, canvas groups allow it).
    virtual bool acceptsPointer() const { return true; }
};

} // namespace fb::ui
