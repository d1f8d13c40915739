#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace fb {

struct Ray {
    Vec3 origin;
    Vec3 direction; ///< unit length
    Vec3 at(float t) const { return origin + direction * t; }
};

/// A camera. It looks along its object's forward (+Z) with +Y up and +X to the right of the screen.
/// Orthographic cameras show `orthographicSize` world units from the centre to the top edge; perspective
/// cameras have a vertical `fieldOfView` in degrees. Screen points are pixels of the device screen with the
/// origin at the bottom-left (the same space as Input), so headless runs turn pointer positions into world
/// positions exactly as the window does.
class Camera : public Component {
    FB_COMPONENT(Camera)
public:
    bool orthographic = true;
    float orthographicSize = 5;
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor = Color::hex(0x1b2a3a);
    bool clearColor = true; ///< clear the screen before drawing (the lowest-depth camera does)
    int depth = 0;          ///< cameras draw in increasing depth

    /// The camera tagged "MainCamera" (active), else the first active camera, or nullptr. Remembered by the
    /// engine until a camera comes, goes, is enabled or disabled, or an object's activity or tag changes.
    static Camera* main(Engine& engine);

    float aspect() const;
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

    /// Screen (x, y pixels; z = distance in front of the camera along its forward) to world.
    Vec3 screenToWorldPoint(const Vec3& screen) const;
    /// World to screen (x, y pixels; z = distance in front of the camera).
    Vec3 worldToScreenPoint(const Vec3& world) const;
    /// The ray from the camera through a screen point (for an orthographic camera: parallel rays).
    Ray screenPointToRay(Vec2 screen) const;

protected:
    void reflect(Reflection& r) override;
};

} // namespace fb
