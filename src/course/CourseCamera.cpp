#include "course/CourseCamera.h"

#include "engine/core/GameObject.h"
#include "engine/device/DeviceServices.h"

#include <algorithm>

namespace course {

void CourseCamera::start() {
    Fit();
}

void CourseCamera::lateUpdate() {
    if (device().screenWidth() != fittedWidth_ || device().screenHeight() != fittedHeight_) Fit();
}

void CourseCamera::Fit() {
    fb::Camera* cam = camera.get();
    if (!cam) return;
    fittedWidth_ = device().screenWidth();
    fittedHeight_ = device().screenHeight();
    // The device keeps the screen at a pixel or more; the canvas scales its 1080 x 1920 reference to fit.
    const float w = static_cast<float>(std::max(fittedWidth_, 1));
    const float h = static_cast<float>(std::max(fittedHeight_, 1));
    const float canvasScale = std::min(w / 1080.0f, h / 1920.0f);
    const float bottom = bottomBand * canvasScale;
    const float room = std::max(1.0f, h - (topBand + bottomBand) * canvasScale);
    // World units a pixel: the larger of what the height between the bands and the width ask for.
    const float unit = std::max(holeSize.y / room, holeSize.x / w);
    cam->orthographicSize = h * unit / 2;
    // The hole's centre, the world origin, sits in the middle of the room between the bands.
    fb::Vec3 at = cam->transform().position();
    at.x = 0;
    at.y = (h / 2 - (bottom + room / 2)) * unit;
    cam->transform().setPosition(at);
}

void CourseCamera::reflect(fb::Reflection& r) {
    r.op("Fit", this, &CourseCamera::Fit);
    r.field("camera", camera);
    r.field("holeSize", holeSize);
    r.field("topBand", topBand);
    r.field("bottomBand", bottomBand);
}

} // namespace course
