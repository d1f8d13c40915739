/*
 * Turns a screen point given by anchor and canvas offset into a place in front of the camera, and
 * matches the object's size to the canvas, once per late update.
 */
#include "soccer/match/ScreenPin.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/device/DeviceServices.h"

#include <cmath>

namespace soccer {

void ScreenPin::lateUpdate() {
    pin();
}

void ScreenPin::pin() {
    fb::Camera* cam = fb::Camera::main(engine());
    if (!canvas || !cam || cam->orthographic) return;
    const float w = static_cast<float>(device().screenWidth());
    const float h = static_cast<float>(device().screenHeight());
    if (w <= 0 || h <= 0) return;
    const float scale = canvas->scaleFactor();
    // Pixels become view coordinates from -1 to 1: with no offset, anchor 1 gives 1 (the right
    // edge) and anchor 0.5 gives 0 (the middle).
    const float nx = (anchor.x * w + offset.x * scale) / w * 2 - 1;
    const float ny = (anchor.y * h + offset.y * scale) / h * 2 - 1;
    // Dividing by 360 halves the angle as well as turning degrees into radians, so t is half the
    // view's height at distance 1.
    const float t = std::tan(cam->fieldOfView * 3.14159265358979f / 360.0f);
    transform().setLocalPosition({nx * t * cam->aspect() * depth, ny * t * depth, depth});
    // A reference unit is 1/1920 of the reference screen's height; here it is `scale` pixels of `h`.
    const float k = scale * canvas->referenceResolution.y / h;
    transform().setLocalScale({k, k, 1});
}

void ScreenPin::reflect(fb::Reflection& r) {
    r.field("anchor", anchor);
    r.field("offset", offset);
    r.field("depth", depth);
}

} // namespace soccer
