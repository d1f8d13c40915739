#pragma once
#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/math/Vec2.h"

namespace course {

/// Fits the course camera to the screen's shape, at start and whenever the screen size changes: the
/// hole (`holeSize` world units round the world origin, its rails included) shows whole and as large as
/// it can between the display's top band (turn line, strokes, buttons) and bottom band (power bar),
/// given in units of the 1080 x 1920 reference canvas, and centred across the screen. A tall 20:9
/// phone therefore sees the whole width with room above and below; a wide screen sees the whole height.
/// A missing camera is skipped.
class CourseCamera : public fb::Component {
    FB_COMPONENT(CourseCamera)
public:
    fb::Ref<fb::Camera> camera;
    fb::Vec2 holeSize{6.5f, 9.4f};
    float topBand = 375;
    float bottomBand = 170;

    void start() override;
    void lateUpdate() override;
    /// Sets the camera's size and height for the current screen.
    void Fit();

protected:
    void reflect(fb::Reflection& r) override;

private:
    int fittedWidth_ = 0;
    int fittedHeight_ = 0;
};

} // namespace course
