#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Rect.h"

namespace fb::ui {

/// Base of the UI components that draw (Image, Text). A graphic with raycastTarget set catches the
/// pointer over its rectangle (and so blocks what is below it, the world included). Drawing and hit
/// testing follow the hierarchy: later siblings and children are on top.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    Graphic() = default;
    Graphic(const Graphic&) = default;

    /// Appends this graphic's triangles for a rectangle in screen pixels; `tint` carries the pressed or
    /// disabled look of a button and the alpha of enclosing canvas groups. Called by the UiSystem.
    virtual void populate(DrawList2D& out, const Rect& screen, Color tint, float pixelsPerUnit) = 0;

protected:
    void reflect(Reflection& r) override;
};

} // namespace fb::ui
