#pragma once
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace fb::ui {

/// A UI picture: a sprite (or a plain colour when there is none) over the object's rectangle, tinted by
/// `color`. Sliced sprites keep their borders. Filled images show a part of the picture:
/// Horizontal fills from the left (or the right when fillOrigin is 1); Radial360 sweeps around the
/// centre starting at the top (fillOrigin 2, default; 0 bottom, 1 right, 3 left), clockwise unless
/// fillClockwise is off: the timer rings.
class Image : public Graphic {
    FB_COMPONENT(Image)
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// 0..1 (values outside are clamped when drawn).
    float fillAmount = 1;
    int fillOrigin = 2;
    bool fillClockwise = true;
    /// Keep the sprite's aspect ratio inside the rectangle (Simple images).
    bool preserveAspect = false;

    void populate(DrawList2D& out, const Rect& screen, Color tint, float pixelsPerUnit) override;

    /// The polygon (in 0..1 coordinates of the rectangle, y up) that a Radial360 fill shows, as a fan
    /// around (0.5, 0.5): empty at amount 0, the whole square at 1. Exposed for tests and custom drawing.
    static std::vector<Vec2> radialFillPolygon(float amount, int origin, bool clockwise);
    /// Whether a point (0..1, y up) of the rectangle is shown by a Radial360 fill.
    static bool radialFillContains(Vec2 p, float amount, int origin, bool clockwise);

protected:
    void reflect(Reflection& r) override;
};

} // namespace fb::ui
