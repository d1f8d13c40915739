#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Canvas.h"

namespace soccer {

/// Keeps a 3D object that is a child of the main camera (a scene button) on one spot of the match
/// display whatever the screen's shape: every frame it stands `depth` in front of the camera under the
/// screen point `anchor` (0..1 of the screen, origin bottom-left) moved by `offset` canvas units of
/// `canvas`, and is scaled with that canvas, so that it keeps its place beside the canvas's panels.
/// Its size is built for the 1080 x 1920 reference screen, where the scale is 1.
///
/// Hazard: the object's parent must be the camera; without `canvas` the object is left where it is.
class ScreenPin : public fb::Component {
    FB_COMPONENT(ScreenPin)
public:
    fb::Ref<fb::ui::Canvas> canvas;
    fb::Vec2 anchor{1, 1};
    fb::Vec2 offset{};
    float depth = 31;

    void lateUpdate() override;
    /// The place and scale for the screen as it is now.
    void pin();

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace soccer
