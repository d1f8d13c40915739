/*
 * Turns a held pointer into a point on the play plane, keeps it in `newPosition` and moves the
 * object there.
 */
#include "soccer/match/FingerMarker.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Physics3D.h"

#include <cmath>

namespace soccer {

void FingerMarker::update() {
    if (!input().mouseButton(0)) return;
    fb::Camera* cam = fb::Camera::main(engine());
    if (!cam) return;
    fb::Ray ray = cam->screenPointToRay(input().mousePosition());
    if (!fb::Physics3D::raycast(engine(), ray, fb::Physics3D::NoLimit, false)) return;
    // A ray almost parallel to the plane would make the division below blow up.
    if (std::fabs(ray.direction.z) < 1e-6f) return;
    // From origin Z -10 with direction Z 0.5 and `planeZ` -0.5, t is 9.5 / 0.5 = 19.
    float t = (planeZ - ray.origin.z) / ray.direction.z;
    newPosition = ray.at(t);
    transform().setPosition(newPosition);
}

void FingerMarker::reflect(fb::Reflection& r) {
    r.field("newPosition", newPosition);
    r.field("planeZ", planeZ);
}

} // namespace soccer
