#pragma once
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace fb::ui {

/// A scroll view: dragging moves `content` inside `viewport` (this object's rectangle when unset; it
/// also clips what is drawn). When the finger lifts with inertia on, the content keeps its velocity
/// and slows by decelerationRate per second (0.135: it keeps 13.5 % of its speed after one second);
/// Clamped movement stops it at the ends, Elastic lets it overshoot and springs back.
///
/// velocity is in canvas units per second of content movement (a fling to the left is negative x).
/// horizontalNormalizedPosition is 0 with the content's left edge at the viewport's left edge and 1
/// with its right edge at the viewport's right edge.
///
/// onBeginDrag, onDrag (every drag step) and onEndDrag fire for the carousel code; onValueChanged on
/// every change of position. Time is unscaled, so scroll views work while the game is paused.
class ScrollRect : public Component, public PointerHandler {
    FB_COMPONENT(ScrollRect)
public:
    enum class Movement { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = false;
    Movement movementType = Movement::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Vec2 velocity{0, 0};

    UiEvent onBeginDrag;
    UiEvent onDrag;
    UiEvent onEndDrag;
    ValueEvent<float> onValueChanged;

    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float t);
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float t);
    bool dragging() const { return dragging_; }
    void stopMovement() { velocity = {0, 0}; }

    bool handlesDrag() const override { return true; }
    bool acceptsPointer() const override;
    void uiBeginDrag(const PointerEventData& e) override;
    void uiDrag(const PointerEventData& e) override;
    void uiEndDrag(const PointerEventData& e) override;
    void lateUpdate() override;
    void onDisable() override;

    /// Steps inertia and elasticity by `dt` unscaled seconds (lateUpdate calls it with the frame time).
    void stepMovement(float dt);

protected:
    void reflect(Reflection& r) override;

private:
    RectTransform* viewRect() const;
    /// How far the content lies outside its allowed range (canvas units, per axis).
    Vec2 overshoot() const;
    void moveContent(Vec2 delta);
    bool dragging_ = false;
    bool dragMoved_ = false; ///< a drag step came since the last movement step
    float lastNormalized_ = -1;
};

} // namespace fb::ui
