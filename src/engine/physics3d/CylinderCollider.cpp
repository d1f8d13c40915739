/*
 * Checks a cylinder's scaled size and builds the Bullet shape for its axis, both from the same
 * half extents.
 */
#include "engine/physics3d/CylinderCollider.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace fb {

namespace {
btVector3 halfExtents(std::pair<float, float> scaledHalf, int axis) {
    auto [r, halfHeight] = scaledHalf;
    // Radius 0.5 and half height 1 along axis 1 give (0.5, 1, 0.5).
    btVector3 e(r, r, r);
    e[axis] = halfHeight;
    return e;
}
} // namespace

std::string CylinderCollider::sizeProblem(Vec3 scale) const {
    btVector3 e = halfExtents(scaled(scale, 0.5f), direction_);
    // Zero, negative and NaN extents fail here too. (direction_ + 1) % 3 picks an axis across the
    // cylinder, where the radius sits.
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(e[i]) || e[i] <= 1e-4f)
            return "radius " + std::to_string(e[(direction_ + 1) % 3]) + ", height " +
                   std::to_string(2 * e[direction_]) + " after scale";
    return {};
}

std::unique_ptr<btCollisionShape> CylinderCollider::makeShape(Vec3 scale) const {
    btVector3 e = halfExtents(scaled(scale, 0.5f), direction_);
    if (direction_ == 0) return std::make_unique<btCylinderShapeX>(e);
    if (direction_ == 2) return std::make_unique<btCylinderShapeZ>(e);
    return std::make_unique<btCylinderShape>(e);
}

} // namespace fb
