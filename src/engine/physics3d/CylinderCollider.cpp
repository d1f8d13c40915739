#include "engine/physics3d/CylinderCollider.h"

#include "engine/log/Log.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace fb {

void CylinderCollider::setRadius(float r) {
    if (!std::isfinite(r) || r <= 0) {
        Log::warn(who() + ": radius " + std::to_string(r) + " rejected (must be above zero); keeping " +
                  std::to_string(radius_));
        return;
    }
    radius_ = r;
    shapeChanged();
}

void CylinderCollider::setHeight(float h) {
    if (!std::isfinite(h) || h <= 0) {
        Log::warn(who() + ": height " + std::to_string(h) + " rejected (must be above zero); keeping " +
                  std::to_string(height_));
        return;
    }
    height_ = h;
    shapeChanged();
}

void CylinderCollider::setDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::warn(who() + ": direction " + std::to_string(axis) + " rejected (0 = x, 1 = y, 2 = z)");
        return;
    }
    direction_ = axis;
    shapeChanged();
}

namespace {
btVector3 halfExtents(float radius, float height, int axis, Vec3 scale) {
    float s[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    float r = radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    btVector3 e(r, r, r);
    e[axis] = height * 0.5f * s[axis];
    return e;
}
} // namespace

std::string CylinderCollider::sizeProblem(Vec3 scale) const {
    btVector3 e = halfExtents(radius_, height_, direction_, scale);
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(e[i]) || e[i] <= 1e-4f)
            return "radius " + std::to_string(e[(direction_ + 1) % 3]) + ", height " +
                   std::to_string(2 * e[direction_]) + " after scale";
    return {};
}

std::unique_ptr<btCollisionShape> CylinderCollider::makeShape(Vec3 scale) const {
    btVector3 e = halfExtents(radius_, height_, direction_, scale);
    if (direction_ == 0) return std::make_unique<btCylinderShapeX>(e);
    if (direction_ == 2) return std::make_unique<btCylinderShapeZ>(e);
    return std::make_unique<btCylinderShape>(e);
}

void CylinderCollider::reflect(Reflection& r) {
    Collider3D::reflect(r);
    r.field("radius", radius_);
    r.field("height", height_);
    r.field("direction", direction_);
}

} // namespace fb
