#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec2.h"

namespace fb::ui {

/// The root of a UI tree, drawn over the world in screen space. The canvas is scaled so that the
/// reference resolution (1080 x 1920, portrait) fits the screen: scaleFactor = min(screen w / 1080,
/// screen h / 1920), and the canvas is screen / scaleFactor units large (at least the reference in both
/// directions). Canvases draw, and take the pointer, in increasing sortingOrder (later ones on top).
///
/// Adding a Canvas adds a RectTransform to its object if there is none; it also brings up the UiSystem,
/// so UI works headless, driven by Input alone.
class Canvas : public Component {
    FB_COMPONENT(Canvas)
public:
    Vec2 referenceResolution{1080, 1920};
    int sortingOrder = 0;

    void awake() override;
    /// Screen pixels per canvas unit.
    float scaleFactor() const;
    /// Canvas size in canvas units.
    Vec2 size() const;

protected:
    void reflect(Reflection& r) override;
};

} // namespace fb::ui
