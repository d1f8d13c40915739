#include "engine/physics3d/CapsuleCollider.h"

#include "engine/core/PhysicsShared.h"
#include "engine/physics3d/AxialShape.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace fb {

void CapsuleCollider::setRadius(float r) {
    if (!PhysicsShared::accept(who(), "radius", r, radius_, false)) return;
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    if (!PhysicsShared::accept(who(), "height", h, height_, true)) return;
    height_ = h;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    if (!AxialShape::acceptDirection(who(), axis)) return;
    direction_ = axis;
    shapeChanged();
}

std::string CapsuleCollider::sizeProblem(Vec3 scale) const {
    auto [r, h] = AxialShape::scaled(radius_, height_, direction_, scale);
    if (!std::isfinite(r) || !std::isfinite(h) || r <= 1e-4f)
        return "radius " + std::to_string(r) + " after scale";
    return {};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(Vec3 scale) const {
    auto [r, h] = AxialShape::scaled(radius_, height_, direction_, scale);
    float straight = std::max(0.0f, h - 2 * r);
    if (direction_ == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
    if (direction_ == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
    return std::make_unique<btCapsuleShape>(r, straight);
}

void CapsuleCollider::reflect(Reflection& r) {
    Collider3D::reflect(r);
    r.field("radius", radius_);
    r.field("height", height_);
    r.field("direction", direction_);
}

} // namespace fb
