/*
 * Converts between world space, the view and pixels of the device screen for one camera. Both
 * conversions go through coordinates from -1 to 1 with zero at the screen's centre, and scale by
 * the half-height of the view: fixed for an orthographic camera, growing with depth for a
 * perspective one. The picking ray is built from the screen-to-world conversion, so the two agree.
 * Nothing is cached; each call reads the transform and screen size afresh.
 */
#include "engine/core/Camera.h"

#include "engine/core/Engine.h"

namespace fb {

Camera* Camera::main(Engine& engine) {
    return engine.mainCamera();
}

float Camera::aspect() const {
    auto& d = device();
    // A screen without height counts as square, which keeps the projection finite.
    return d.screenHeight() > 0 ? static_cast<float>(d.screenWidth()) / static_cast<float>(d.screenHeight())
                                : 1.0f;
}

Mat4 Camera::viewMatrix() const {
    // Our cameras look along +Z; the projection convention looks along -Z, hence the flip.
    Mat4 camToWorld = Mat4::translation(transform().position()) * Mat4::rotation(transform().rotation());
    return Mat4::scaling({1, 1, -1}) * camToWorld.inverse();
}

Mat4 Camera::projectionMatrix() const {
    float a = aspect();
    if (orthographic)
        return Mat4::ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                           nearClipPlane, farClipPlane);
    return Mat4::perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Vec3 Camera::screenToWorldPoint(const Vec3& screen) const {
    auto& d = device();
    // Pixels to -1..1: on a screen 800 wide, x = 600 gives 0.5, halfway from the centre to the
    // right edge.
    float nx = screen.x / static_cast<float>(d.screenWidth()) * 2 - 1;
    float ny = screen.y / static_cast<float>(d.screenHeight()) * 2 - 1;
    Vec3 camPos = transform().position();
    Quat rot = transform().rotation();
    if (orthographic) {
        float a = aspect();
        Vec3 local{nx * orthographicSize * a, ny * orthographicSize, screen.z};
        return camPos + rot * local;
    }
    // Degrees times pi/360 is half the angle in radians: a field of view of 60 gives tan(30°),
    // about 0.577, so at depth 10 the top edge lies 5.77 units up.
    float t = std::tan(fieldOfView * 3.14159265358979f / 360.0f);
    Vec3 local{nx * t * aspect() * screen.z, ny * t * screen.z, screen.z};
    return camPos + rot * local;
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    auto& d = device();
    Vec3 local = transform().rotation().inverse() * (world - transform().position());
    float nx, ny;
    if (orthographic) {
        nx = local.x / (orthographicSize * aspect());
        ny = local.y / orthographicSize;
    } else {
        float t = std::tan(fieldOfView * 3.14159265358979f / 360.0f);
        // A point level with the camera would divide by zero; the tiny depth stands in for the
        // division only, and the returned z stays 0.
        float z = local.z != 0 ? local.z : 1e-6f;
        nx = local.x / (z * t * aspect());
        ny = local.y / (z * t);
    }
    return {(nx + 1) * 0.5f * static_cast<float>(d.screenWidth()),
            (ny + 1) * 0.5f * static_cast<float>(d.screenHeight()), local.z};
}

Ray Camera::screenPointToRay(Vec2 screen) const {
    if (orthographic) {
        Vec3 o = screenToWorldPoint({screen.x, screen.y, nearClipPlane});
        return {o, transform().forward().normalized()};
    }
    // Depth 1 is arbitrary: another positive depth gives the same direction once normalised.
    Vec3 p = screenToWorldPoint({screen.x, screen.y, 1});
    Vec3 o = transform().position();
    return {o, (p - o).normalized()};
}

void Camera::reflect(Reflection& r) {
    r.field("orthographic", orthographic);
    r.field("orthographicSize", orthographicSize);
    r.field("fieldOfView", fieldOfView);
}

} // namespace fb
