#include "engine/physics3d/CylinderCollider.h"

#include "engine/core/PhysicsShared.h"
#include "engine/physics3d/AxialShape.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace fb {

void CylinderCollider::setRadius(float r) {
    if (!PhysicsShared::accept(who(), "radius", r, radius_, false)) return;
    radius_ = r;
    shapeChanged();
}

void CylinderCollider::setHeight(float h) {
    if (!PhysicsShared::accept(who(), "height", h, height_, false)) return;
    height_ = h;
    shapeChanged();
}

void CylinderCollider::setDirection(int axis) {
    if (!AxialShape::acceptDirection(who(), axis)) return;
    direction_ = axis;
    shapeChanged();
}

namespace {
btVector3 halfExtents(float radius, float height, int axis, Vec3 scale) {
    auto [r, halfHeight] = AxialShape::scaled(radius, height * 0.5f, axis, scale);
    btVector3 e(r, r, r);
    e[axis] = halfHeight;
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
