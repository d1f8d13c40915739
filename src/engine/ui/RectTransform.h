#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec2.h"
#include "engine/render/Rect.h"

namespace fb::ui {

/// The anchored rectangle of a UI object, in canvas units (the canvas is 1080 x 1920 units on a
/// portrait screen; origin bottom-left, y up).
///
/// Layout: the anchors are fractions of the parent's rectangle. The object's size is the anchors'
/// span of the parent plus sizeDelta; its pivot sits at the anchor point (anchors lerped by the pivot)
/// plus anchoredPosition plus the transform's local position (so position tweens work on UI too).
/// The transform's local scale scales the rectangle, and everything below it, about the pivot.
/// Rotation is ignored. A UI object whose parent has no RectTransform lays out against the canvas.
class RectTransform : public Component {
    FB_COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    /// Anchored at one point of the parent (both anchors there), with a fixed size.
    void setAnchor(Vec2 anchor, Vec2 position, Vec2 size);
    /// Stretched over the parent with insets (left, bottom, right, top) in canvas units.
    void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    /// The rectangle in the parent's layout space before scale: (0,0) is the parent's min corner.
    Rect localRect(Vec2 parentSize) const;
    /// The rectangle in canvas units, scale applied (UiSystem computes it from the hierarchy).
    Rect canvasRect() const;
    /// The rectangle in screen pixels.
    Rect screenRect() const;
    /// The combined scale of this object and its UI ancestors.
    Vec2 canvasScale() const;
    /// The parent's RectTransform, if any.
    RectTransform* parentRect() const;

protected:
    void reflect(Reflection& r) override;
};

} // namespace fb::ui
